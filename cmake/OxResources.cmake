# Resource scripts, compiled by tools/rc (oxrc) into C++ sources whose data
# registers itself under the module handle of the binary that holds it.
#
# ox_resource_objects(NAME script.rc [EXECUTABLE])
#   An object library NAME with the compiled script. EXECUTABLE registers the data
#   as the running executable's (module handle null), as the host's string table.
# ox_use_resources(TARGET NAME)
#   Puts the objects into TARGET, or, for a static or interface library, into every
#   executable and shared library that links it (each registers its own copy under
#   its own handle, so lookups work in a test and in the loaded library alike).
# ox_add_resources(TARGET script.rc [EXECUTABLE])
#   Both in one step; the object library is TARGET_resources.

function(ox_resource_objects name script)
  cmake_parse_arguments(A "EXECUTABLE" "" "" ${ARGN})
  get_filename_component(abs ${script} ABSOLUTE)
  get_filename_component(stem ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_${stem}_rc.cpp)
  set(flags "")
  if(A_EXECUTABLE)
    list(APPEND flags --executable)
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND oxrc -I ${PROJECT_SOURCE_DIR} ${flags} -o ${out} -d ${out}.d ${abs}
    DEPENDS oxrc ${abs}
    DEPFILE ${out}.d
    COMMENT "Compiling resource script ${script}"
    VERBATIM)
  add_library(${name} OBJECT ${out})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC oxplatform)
endfunction()

function(ox_use_resources target name)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${name}> ${name})
  else()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${name}>)
    add_dependencies(${target} ${name})
  endif()
endfunction()

function(ox_add_resources target script)
  ox_resource_objects(${target}_resources ${script} ${ARGN})
  ox_use_resources(${target} ${target}_resources)
endfunction()
