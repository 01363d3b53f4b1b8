# kolven_check_listed(parent folder...): fails the configuration when a
# sub-folder of `parent` has a CMakeLists.txt but is not in the list, so that
# a new folder is never left out of the build without anyone noticing.
function(kolven_check_listed parent)
  file(GLOB _lists RELATIVE ${parent} ${parent}/*/CMakeLists.txt)
  foreach(_list IN LISTS _lists)
    get_filename_component(_folder ${_list} DIRECTORY)
    if(NOT _folder IN_LIST ARGN)
      message(FATAL_ERROR "${parent}/${_folder} has a CMakeLists.txt but is not listed "
                          "beside the other folders of ${parent}")
    endif()
  endforeach()
endfunction()

# kolven_add_subdirectories(folder...): adds the listed sub-folders of the
# current folder, in that order, and checks that none is missing.
function(kolven_add_subdirectories)
  foreach(_folder IN LISTS ARGN)
    add_subdirectory(${_folder})
  endforeach()
  kolven_check_listed(${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
endfunction()
