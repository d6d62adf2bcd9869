# Each subsystem folder is one static library made of every .cpp in it
# (sub-folders included), so adding a source file needs no CMake edit. An
# optional second argument is a pattern of paths built elsewhere.
function(sorvex_library name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARGC GREATER 1)
    list(FILTER _sources EXCLUDE REGEX "${ARGV1}")
  endif()
  if(NOT _sources)
    # A subsystem not written yet is still a static library, so the links
    # between subsystems stay the same as it grows.
    set(_sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${_sources} "// no sources yet\n")
  endif()
  # A subsystem links only the ones below it (its CMakeLists says which),
  # so one pass of the linker over them in that order finds everything.
  add_library(${name} STATIC ${_sources})
endfunction()

# The data files that sit next to the program (message file, layout, icons,
# templates, help) are copied into the program folder on every build. An
# optional second argument is a pattern of paths to leave out (files that
# are built into data rather than copied).
function(sorvex_copy_data target)
  file(GLOB_RECURSE _data CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(FILTER _data EXCLUDE REGEX "CMakeLists\\.txt$")
  if(ARGC GREATER 1)
    list(FILTER _data EXCLUDE REGEX "${ARGV1}")
  endif()
  set(_outputs)
  foreach(_f ${_data})
    file(RELATIVE_PATH _rel ${CMAKE_CURRENT_SOURCE_DIR} ${_f})
    set(_out ${SORVEX_PROGRAM_DIR}/${_rel})
    add_custom_command(OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_f} ${_out}
      DEPENDS ${_f} VERBATIM)
    list(APPEND _outputs ${_out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${_outputs})
endfunction()
