# Layering check, run at configure time once every tavo_library() is declared.
#
# A library may include headers of itself and of the tavo_* libraries reachable
# through its DEPS (transitively). Every .cpp/.h of each library folder (the
# files its non-recursive glob picked up) is scanned for `#include "dir/.../X.h"`
# (or <dir/.../X.h>); the longest leading path that is a library folder names
# the library included ("platform/grid/X.h" is platform/grid, "platform/X.h"
# is platform). An include of a library outside the allowed set stops the
# configuration. Includes without a folder and those of folders that are no
# library (Qt, system) are not checked. The executable (src/app) and the tests
# are not checked.
#
# The folders show the layers too: a library inside another library's folder
# ("platform/grid" inside "platform") must use that library, and may reach the
# windows' core (tavo_core) only when that library does. A window library in a
# data folder, or a library below the windows in a window folder, stops the
# configuration.
#
# Being configure-time code, it runs on every configure: after `cmake`, and
# when the build re-configures (a CMakeLists change, or a source file added or
# removed through the CONFIGURE_DEPENDS globs). Editing an existing file alone
# does not re-configure.
#
# -DTAVO_CHECK_LAYERS=OFF skips the check.

function(_tavo_layers_library_of path out)
  # Longest folder prefix of the include path that is a library folder
  # (the folder-to-library map is set by tavo_check_layers).
  get_filename_component(dir "${path}" DIRECTORY)
  while(dir)
    if(DEFINED _tavo_layer_lib_of_${dir})
      set(${out} "${_tavo_layer_lib_of_${dir}}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(_tavo_layers_include_lines file out)
  # "<line>|<path>|<include as written>" for each folder-qualified include.
  file(READ "${file}" content)
  # Only include lines matter: neutralise the list separators, brackets and
  # escapes (a line continuation would otherwise join two lines).
  string(REPLACE "\\" "_" content "${content}")
  string(REPLACE ";" "_" content "${content}")
  string(REPLACE "[" "_" content "${content}")
  string(REPLACE "]" "_" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(result "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"]([^>\"]*/[^>\"]*)[>\"])")
      list(APPEND result "${number}|${CMAKE_MATCH_2}|${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(tavo_check_layers)
  get_property(libraries GLOBAL PROPERTY TAVO_LIBRARIES)

  foreach(lib IN LISTS libraries)
    get_target_property(folder ${lib} TAVO_FOLDER)
    set(_tavo_layer_lib_of_${folder} ${lib})
  endforeach()

  # Allowed set of each library: itself plus the transitive closure of its
  # tavo_* DEPS (Qt and other outside targets play no part).
  foreach(lib IN LISTS libraries)
    set(allowed "")
    set(pending ${lib})
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST allowed)
        continue()
      endif()
      list(APPEND allowed ${current})
      get_target_property(deps ${current} TAVO_DEPS)
      if(deps)
        foreach(dep IN LISTS deps)
          if(dep MATCHES "^tavo_" AND dep IN_LIST libraries AND NOT dep IN_LIST allowed)
            list(APPEND pending ${dep})
          endif()
        endforeach()
      endif()
    endwhile()
    set(_tavo_layer_allowed_${lib} ${allowed})
  endforeach()

  # Folders show the layers: a library inside another library's folder uses
  # it, and is a window library (it reaches the windows' core) only when that
  # one is.
  set(misplaced "")
  foreach(lib IN LISTS libraries)
    get_target_property(folder ${lib} TAVO_FOLDER)
    get_filename_component(outer "${folder}" DIRECTORY)
    if(NOT outer)
      continue()
    endif()
    _tavo_layers_library_of("${outer}/X.h" parent)
    if(NOT parent)
      continue()
    endif()
    if(NOT parent IN_LIST _tavo_layer_allowed_${lib})
      string(APPEND misplaced "  src/${folder} (${lib}) is inside the folder of ${parent} but does not use it\n")
    elseif("tavo_core" IN_LIST _tavo_layer_allowed_${lib} AND NOT "tavo_core" IN_LIST _tavo_layer_allowed_${parent})
      string(APPEND misplaced "  src/${folder} (${lib}) is a window library inside the folder of ${parent}, which is not\n")
    endif()
  endforeach()
  if(misplaced)
    message(FATAL_ERROR
      "Library folders that do not show their layer:\n"
      "${misplaced}"
      "Give the library a folder of its own (see docs/architecture.md). "
      "-DTAVO_CHECK_LAYERS=OFF skips this check.")
  endif()

  set(violations "")
  foreach(lib IN LISTS libraries)
    get_target_property(folder ${lib} TAVO_FOLDER)
    set(dir "${PROJECT_SOURCE_DIR}/src/${folder}")
    get_target_property(sources ${lib} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      get_filename_component(source_dir "${source}" DIRECTORY)
      if(NOT source_dir STREQUAL dir)
        continue()
      endif()
      # Fast pass: only the folder-qualified includes, read natively.
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*/")
      set(offending "")
      foreach(line IN LISTS includes)
        if(line MATCHES "[<\"]([^>\"]*)[>\"]")
          _tavo_layers_library_of("${CMAKE_MATCH_1}" used)
          if(used AND NOT used IN_LIST _tavo_layer_allowed_${lib})
            list(APPEND offending "${CMAKE_MATCH_1}")
          endif()
        endif()
      endforeach()
      if(NOT offending)
        continue()
      endif()
      # Slow pass, for offending files only: line numbers.
      _tavo_layers_include_lines("${source}" numbered)
      file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${source}")
      foreach(entry IN LISTS numbered)
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 number)
        list(GET fields 1 path)
        list(GET fields 2 written)
        if(path IN_LIST offending)
          _tavo_layers_library_of("${path}" used)
          string(APPEND violations
            "  ${shown}:${number} includes ${written} (library ${lib} may not use library ${used})\n")
        endif()
      endforeach()
    endforeach()
  endforeach()

  if(violations)
    message(FATAL_ERROR
      "Layering violations: a library includes a header of a library outside its DEPS.\n"
      "${violations}"
      "Move the code to the right layer, or (if the layering permits it) add the library "
      "to the DEPS in src/CMakeLists.txt. -DTAVO_CHECK_LAYERS=OFF skips this check.")
  endif()
endfunction()

if(TAVO_CHECK_LAYERS)
  tavo_check_layers()
endif()
