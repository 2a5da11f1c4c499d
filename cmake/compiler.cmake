# What every target of the project is compiled with, and where it lands. The build folder is a ready VORNIK_HOME.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_C_STANDARD 11)
set(CMAKE_C_FLAGS_RELEASE -O2)
set(CMAKE_CXX_FLAGS_RELEASE -O2)

set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(-Wall -Wextra -Wshadow -Wno-missing-field-initializers -Werror -ffp-contract=off)
include_directories(${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)

if(VORNIK_SANITIZE)
  add_compile_options(-fsanitize=${VORNIK_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=${VORNIK_SANITIZE})
endif()

if(VORNIK_FUZZ)
  # The warnings that count are those of GCC, which builds what ships.
  add_compile_options(-w)
endif()

# Makes a shared library that lives in somebody else's process: it exports C names only and needs no C++ runtime.
function(vornik_make_freestanding target)
  set(exports ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti -fno-threadsafe-statics)
  target_link_options(${target} PRIVATE LINKER:--version-script=${exports} LINKER:--as-needed)
  if(NOT VORNIK_SANITIZE)
    target_link_options(${target} PRIVATE -nodefaultlibs LINKER:--no-undefined)
    target_link_libraries(${target} PRIVATE m c gcc)
  endif()
endfunction()
