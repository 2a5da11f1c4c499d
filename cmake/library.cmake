# libvornik.so. Each source folder adds its own files to this target.

add_library(vornik SHARED)
vornik_make_freestanding(vornik)
# The name that programs record, libvornik.so.1, changes with the major version, as the package's version does.
set_target_properties(vornik PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
# The public headers are C11 (or C++17): programs that link the library are compiled so.
target_compile_features(vornik INTERFACE c_std_11)

# Calls inside the library bind directly, except those of the wrappers that a host may replace and the one
# that finds the master copy of the signal service.
# Variables do not: a host that uses one holds the only true copy of it.
target_compile_options(vornik PRIVATE -fno-semantic-interposition)
target_link_options(vornik PRIVATE
  LINKER:-Bsymbolic-functions
  LINKER:--dynamic-list-data
  LINKER:--export-dynamic-symbol=ssMem*
  LINKER:--export-dynamic-symbol=ssOsw*
  LINKER:--export-dynamic-symbol=sslssGetMasterFunc)

if(VORNIK_FUZZ)
  target_compile_options(vornik PRIVATE -fsanitize=fuzzer-no-link)
endif()
