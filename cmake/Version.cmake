# The game's version (the project's) and the git revision it was built from, for --version and the log's first
# line. The revision is read again at every build; the source is rewritten only when it changed.
set(SHOPKEEPER_VERSION_SOURCE "${CMAKE_BINARY_DIR}/generated/GameVersion.cpp")
add_custom_target(shopkeeper_version
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${SHOPKEEPER_VERSION_SOURCE}
          -DVERSION=${PROJECT_VERSION} -P "${CMAKE_SOURCE_DIR}/cmake/WriteVersion.cmake"
  BYPRODUCTS "${SHOPKEEPER_VERSION_SOURCE}"
  COMMENT "" VERBATIM)
target_sources(shopkeeper PRIVATE "${SHOPKEEPER_VERSION_SOURCE}")
add_dependencies(shopkeeper shopkeeper_version)
target_include_directories(shopkeeper PRIVATE app)
target_compile_definitions(shopkeeper_tests PRIVATE SHOPKEEPER_VERSION="${PROJECT_VERSION}"
                                                    SHOPKEEPER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
