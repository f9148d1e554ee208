# One static library per source folder. Sources are globbed (not recursive), so
# adding a file to a folder needs no change here.
#   tavo_library(<folder relative to src> DEPS <targets...>)
# The target is named tavo_<folder with / replaced by _>.
function(tavo_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "tavo_${folder}")
  set(dir "${PROJECT_SOURCE_DIR}/src/${folder}")
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.qrc")
  # A program's main() is not part of its folder's library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources} "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # Folder and DEPS as declared, for the layering check (cmake/CheckLayers.cmake).
  set_target_properties(${name} PROPERTIES TAVO_FOLDER "${folder}" TAVO_DEPS "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY TAVO_LIBRARIES ${name})
endfunction()
