# The balance report (--report FILE.svg): it reads every game folder and the bot, so it stands above them.
file(GLOB REPORT_SOURCES CONFIGURE_DEPENDS src/report/*.cpp)
add_library(report STATIC ${REPORT_SOURCES})
target_compile_options(report PRIVATE ${WARNINGS})
target_link_libraries(report PUBLIC game)
target_link_libraries(shopkeeper PRIVATE report)
target_link_libraries(shopkeeper_bench PRIVATE report)
# The tests read the report back as XML.
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
target_link_libraries(shopkeeper_tests PRIVATE report PkgConfig::LIBXML2)
