# The JDK: its compiler, its virtual machine, and the headers of that same JDK. Nothing links against it.

find_package(Java 17 REQUIRED COMPONENTS Runtime Development)
if(NOT JAVA_HOME)
  file(REAL_PATH ${Java_JAVAC_EXECUTABLE} javac)
  cmake_path(GET javac PARENT_PATH java_bin)
  cmake_path(GET java_bin PARENT_PATH JAVA_HOME)
endif()
find_package(JNI REQUIRED OPTIONAL_COMPONENTS JVM)

include(UseJava)
set(CMAKE_JAVA_COMPILE_FLAGS --release 17 -encoding UTF-8 -Xlint:all -Werror)

# How the tests and the benchmarks start a virtual machine with the agent.
set(VORNIK_JAVA ${Java_JAVA_EXECUTABLE} -agentpath:${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/libvornikhost.so)
set(VORNIK_JAR ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/vornik.jar)
