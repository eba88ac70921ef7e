# Install rules and the Debian package (cpack -G DEB). The game looks for its content at
# <prefix>/share/shopkeeper/content, beside <prefix>/bin, so the folders are fixed rather than GNUInstallDirs'.
set(SHOPKEEPER_APP_ID "org.shopkeeper.Shopkeeper")
set(SHOPKEEPER_RELEASE_DATE 2027-01-03)  # of the release named by the project version

install(TARGETS shopkeeper RUNTIME DESTINATION bin)
install(DIRECTORY content/ DESTINATION share/shopkeeper/content)
install(FILES dist/${SHOPKEEPER_APP_ID}.desktop DESTINATION share/applications)
configure_file(dist/${SHOPKEEPER_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${SHOPKEEPER_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${SHOPKEEPER_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES LICENSE DESTINATION share/doc/shopkeeper RENAME copyright)

# The icon, painted by the game's own sprite painter at the desktop's sizes.
if(SHOPKEEPER_WINDOW)
  add_executable(shopkeeper_paint_icon tools/icon/PaintIcon.cpp)
  target_compile_options(shopkeeper_paint_icon PRIVATE ${WARNINGS})
  target_link_libraries(shopkeeper_paint_icon PRIVATE frontend)
  set(icons "")
  foreach(size 64 128 256)
    list(APPEND icons ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${SHOPKEEPER_APP_ID}.png)
  endforeach()
  add_custom_command(OUTPUT ${icons}
    COMMAND shopkeeper_paint_icon ${CMAKE_BINARY_DIR}/icons ${SHOPKEEPER_APP_ID}
    DEPENDS shopkeeper_paint_icon VERBATIM)
  add_custom_target(shopkeeper_icons ALL DEPENDS ${icons})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION share/icons/hicolor)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shopkeeper)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Shopkeeper developers")
set(CPACK_PACKAGE_CONTACT "The Shopkeeper developers <shopkeeper@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle-arcade game: run an electronics store and grow it")
set(CPACK_PACKAGE_DESCRIPTION "Shopkeeper is a single-player 3D idle-arcade game. Pick up phones, tablets, laptops,
monitors and televisions, hand them to waiting customers, collect their money and spend it on new store areas,
counters, decorations, waiters and product kinds.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from the linked executable (dpkg-shlibdeps); the fonts are opened by path and OpenGL is
# loaded by SDL at run time, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-wqy-microhei, fonts-dejavu-core")
include(CPack)
