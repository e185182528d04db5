# Helpers shared by every folder. Sources are globbed per folder so that a new
# file needs no edit here; each folder states only what it links.

find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

# ox_library(NAME [SHARED] [DIRS dir...] [LIBS lib...])
# Builds every .cpp under DIRS (default: the current folder, recursively).
# With no sources yet the target is an interface library, so dependants link.
function(ox_library name)
  cmake_parse_arguments(A "SHARED" "" "DIRS;LIBS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs "")
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  if(srcs)
    if(A_SHARED)
      add_library(${name} SHARED ${srcs})
    else()
      add_library(${name} STATIC ${srcs})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

# ox_test(NAME [DIRS dir...] LIBS lib...): one GoogleTest executable from the
# .cpp files of the current folder, each test registered with CTest.
function(ox_test name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs "")
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest GTest::gtest_main Threads::Threads)
  if(TARGET oxtestsupport)  # resets the stand-ins after every test
    target_link_libraries(${name} PRIVATE oxtestsupport)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# ox_loadable_library(NAME SOURCES src... [LIBS lib...] [OUTPUT_NAME name])
# A library that LoadLibraryW loads as lib<name>.so: hidden symbols (only what is
# marked for export is seen) and no unique symbols, so that unloading really
# unloads.
function(ox_loadable_library name)
  cmake_parse_arguments(A "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -fno-gnu-unique)
  endif()
  # Nothing of the static libraries it holds is exported either.
  target_link_options(${name} PRIVATE "LINKER:--exclude-libs,ALL")
  set_target_properties(${name} PROPERTIES PREFIX "lib" SUFFIX ".so")
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/OxResources.cmake)
