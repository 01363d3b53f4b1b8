# The folders of src/ import one another one way: a folder includes only
# folders of a lower layer, so no two of them need each other and each can be
# read, built and tested on top of the ones below it.
#
#   cmake -DSOURCE_DIR=<src folder> -P folderimports.cmake
#
# Fails naming every include that goes sideways or up, and every folder that
# has no layer yet.

# Lowest first; folders of one layer do not include one another.
set(_layers
  "clock leakcheck"
  "link model"
  "controller pipeline scene"
  "remote"
  "app")

set(_layer 0)
foreach(_names IN LISTS _layers)
  separate_arguments(_names UNIX_COMMAND "${_names}")
  foreach(_folder IN LISTS _names)
    set(_layer_of_${_folder} ${_layer})
  endforeach()
  math(EXPR _layer "${_layer} + 1")
endforeach()

set(_faults "")
file(GLOB _folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(_folder IN LISTS _folders)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${_folder}")
    continue()
  endif()
  if(NOT DEFINED _layer_of_${_folder})
    string(APPEND _faults "src/${_folder}/ has no layer in tests/folderimports.cmake\n")
    continue()
  endif()
  file(GLOB_RECURSE _files "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.cpp")
  foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(_include IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z]+)/.*" "\\1" _target "${_include}")
      if(_target STREQUAL _folder)
        continue()
      endif()
      if(NOT DEFINED _layer_of_${_target})
        continue() # not one of our folders
      endif()
      if(NOT _layer_of_${_target} LESS _layer_of_${_folder})
        file(RELATIVE_PATH _shown "${SOURCE_DIR}/.." "${_file}")
        string(APPEND _faults "${_shown}: ${_folder} includes ${_target}: ${_include}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_faults)
  message(FATAL_ERROR "Imports against the folders' layers:\n${_faults}")
endif()
