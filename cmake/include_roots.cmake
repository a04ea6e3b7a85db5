# Include roots that hold only what a target may include.
#
# Every library and program of src/ is compiled from a mirror of its folders in the build tree:
# one symbolic link per file under <build>/roots/<root>/, at the file's path below src/ (files of
# resources/ under resources/). That root is the only include folder the target exports, so a
# target finds its own headers and, through the libraries it links, those of the layers below,
# and nothing else: for guidance, "app/core.h" is in none of its roots, and "../app/core.h",
# looked up beside a source or header in the mirror, is not there either. Both are compile
# errors. The links are made when CMake runs (again whenever a folder gains or loses a file).
set(VOLMIRA_ROOTS ${CMAKE_BINARY_DIR}/roots)

# The path of a file of src/ or resources/ in the mirror: relative to src/, or to the source tree.
function(volmira_root_path file out)
  file(RELATIVE_PATH rel ${VOLMIRA_ROOT}/src ${file})
  if(rel MATCHES "^\\.\\./")
    file(RELATIVE_PATH rel ${VOLMIRA_ROOT} ${file})
  endif()
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

# volmira_root(ROOT FOLDER...): the root ROOT mirrors the headers and sources of the folders
# (relative to the source tree, not their subfolders); links of files that went are removed.
function(volmira_root root)
  set(dir ${VOLMIRA_ROOTS}/${root})
  set(links)
  foreach(folder IN LISTS ARGN)
    file(GLOB files CONFIGURE_DEPENDS ${VOLMIRA_ROOT}/${folder}/*.h ${VOLMIRA_ROOT}/${folder}/*.cpp)
    foreach(f IN LISTS files)
      volmira_root_path(${f} rel)
      set(link ${dir}/${rel})
      list(APPEND links ${link})
      if(IS_SYMLINK ${link})
        file(READ_SYMLINK ${link} target)
        if(target STREQUAL f)
          continue()
        endif()
        file(REMOVE ${link})
      endif()
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${f} ${link} SYMBOLIC)
    endforeach()
  endforeach()
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${dir}/*)
  foreach(p IN LISTS present)
    if(NOT p IN_LIST links)
      file(REMOVE ${p})
    endif()
  endforeach()
endfunction()

# volmira_in_root(ROOT OUT FILE...): the files' paths in the mirror of ROOT.
function(volmira_in_root root out)
  set(mirrored)
  foreach(f IN LISTS ARGN)
    volmira_root_path(${f} rel)
    list(APPEND mirrored ${VOLMIRA_ROOTS}/${root}/${rel})
  endforeach()
  set(${out} ${mirrored} PARENT_SCOPE)
endfunction()
