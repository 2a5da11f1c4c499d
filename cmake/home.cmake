# All that a user needs, laid out as a VORNIK_HOME: in the build folder by the target `home`, and under any prefix by
# `cmake --install`. Neither holds an absolute path, and their only links are the library's relative version links, so
# either may be moved.

file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} include/*.h)
list(TRANSFORM headers PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE originals)
list(TRANSFORM headers PREPEND ${PROJECT_BINARY_DIR}/ OUTPUT_VARIABLE copies)

# A header that is gone takes its copy with it.
file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/include)
add_custom_command(
  OUTPUT ${copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${originals} ${PROJECT_BINARY_DIR}/include
  DEPENDS ${originals}
  COMMENT "Copying the public headers")

add_custom_target(home ALL DEPENDS ${copies})
add_dependencies(home vornik vornikhost vornik_jar nls_data)

install(TARGETS vornik EXPORT Vornik LIBRARY DESTINATION lib INCLUDES DESTINATION include)
install(TARGETS vornikhost LIBRARY DESTINATION lib)
install(FILES ${VORNIK_JAR} DESTINATION lib)
install(FILES ${originals} DESTINATION include)
install(DIRECTORY ${PROJECT_BINARY_DIR}/nls/data DESTINATION nls)
install(FILES LICENSE DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/nls/lxecalji.nlb tools/nlsdata/UNICODE-LICENSE.txt DESTINATION nls)

include(CMakePackageConfigHelpers)
write_basic_package_version_file(package/VornikConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/VornikConfigVersion.cmake DESTINATION lib/cmake/Vornik)
install(EXPORT Vornik NAMESPACE Vornik:: FILE VornikConfig.cmake DESTINATION lib/cmake/Vornik)

configure_file(cmake/vornik.pc.in package/vornik.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/vornik.pc DESTINATION lib/pkgconfig)
