# The header, the library, a CMake package and a pkg-config file, all of which can be moved together.
include(CMakePackageConfigHelpers)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zelvm)

install(FILES include/zelvm.h TYPE INCLUDE)
install(TARGETS zelvm EXPORT zelvm)
install(EXPORT zelvm NAMESPACE zelvm:: FILE zelvmConfig.cmake DESTINATION ${package_dir})

write_basic_package_version_file(zelvmConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zelvmConfigVersion.cmake DESTINATION ${package_dir})

file(RELATIVE_PATH include_from_lib ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/zelvm.pc.in zelvm.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zelvm.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
