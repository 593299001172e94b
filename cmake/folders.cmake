# Include paths that follow the dependency graph. Every header is included by its path from the
# repository's top ("config/paths.h"), but the top itself is on no target's include path: each
# folder is reachable through a root of its own under the build tree, holding only a link to that
# folder. A target gets a folder's root by linking one of the folder's libraries, so including a
# header of a folder the target does not depend on fails to build.
#
# expose_folder(target folder): target and whatever links it may include "<folder>/...".
function(expose_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/folder-roots/${folder})
  if(NOT IS_SYMLINK ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# folder_library(name [sources...]): a static library of the current folder's sources (an
# interface library when there are none) that exposes the current folder.
function(folder_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  expose_folder(${name} ${folder})
endfunction()
