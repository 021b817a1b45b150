# The layers, enforced by the build.
#
# Every top-level source folder is reachable only through an include root of its own: a
# directory in the build tree holding one link, named like the folder, to the folder. A
# library is given the roots of the folders it may use and no others, so that
#   #include "engine/routine_scheduler.h"
# in a file of levels/ stops the build with "No such file or directory". The libraries
# link only the layers they may use; a root travels with its library (PUBLIC), so a layer
# sees what the layers it uses show it.
#
# The layer check (tests/layers) compiles a probe for each layer with exactly that
# layer's roots and links: a header the layer may use must compile, one it may not must
# fail for want of the file.

set(CP_ROOMS_DIR ${CMAKE_BINARY_DIR}/rooms)

# The include root of a source folder: <build>/rooms/<folder>, holding <folder> -> the
# folder. Made once; a stale link (a moved source tree) is replaced.
function(cp_room folder out)
  set(root ${CP_ROOMS_DIR}/${folder})
  set(link ${root}/${folder})
  set(target ${CMAKE_SOURCE_DIR}/${folder})
  if(NOT IS_DIRECTORY ${target})
    message(FATAL_ERROR "cp_room: no source folder ${folder}")
  endif()
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(NOT current STREQUAL target)
      file(REMOVE ${link})
    endif()
  endif()
  if(NOT EXISTS ${link})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${target} ${link} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Source files of folders (recursively), less those matching EXCLUDE.
function(cp_layer_sources out)
  cmake_parse_arguments(S "" "EXCLUDE" "FOLDERS" ${ARGN})
  set(all)
  foreach(dir IN LISTS S_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  if(S_EXCLUDE)
    list(FILTER all EXCLUDE REGEX "${S_EXCLUDE}")
  endif()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# cp_layer(<target> FOLDER <folder> [SOURCES_EXCLUDE <regex>] [SEES <folder>...]
#          [USES <target>...] [PRIVATE_USES <target>...])
#
# A static library of the .cpp files under FOLDER. Its sources see FOLDER's root
# (and so do the layers that use it), the roots of the SEES folders (privately), and
# what the USES targets show. PRIVATE_USES are implementation libraries (third-party
# libraries, mostly) whose headers the layer may include but does not pass on.
function(cp_layer target)
  cmake_parse_arguments(L "" "FOLDER;SOURCES_EXCLUDE" "SEES;USES;PRIVATE_USES" ${ARGN})
  cp_layer_sources(src FOLDERS ${L_FOLDER} EXCLUDE "${L_SOURCES_EXCLUDE}")
  add_library(${target} STATIC ${src})
  cp_room(${L_FOLDER} own)
  set(private_rooms)
  foreach(f IN LISTS L_SEES)
    cp_room(${f} r)
    list(APPEND private_rooms ${r})
  endforeach()
  target_include_directories(${target} PUBLIC ${own} PRIVATE ${private_rooms})
  target_link_libraries(${target} PUBLIC ${L_USES} PRIVATE ${L_PRIVATE_USES})
  # What a probe of this layer needs to see exactly what the layer's sources see.
  set_target_properties(${target} PROPERTIES
    CP_LAYER_ROOMS "${own};${private_rooms}"
    CP_LAYER_LINKS "${L_USES};${L_PRIVATE_USES}")
endfunction()

# A header-only layer: the folder's root and the layers it uses, nothing to compile.
function(cp_header_layer target)
  cmake_parse_arguments(L "" "FOLDER" "USES;LINK_ONLY" ${ARGN})
  add_library(${target} INTERFACE)
  cp_room(${L_FOLDER} own)
  target_include_directories(${target} INTERFACE ${own})
  set(link_only)
  foreach(t IN LISTS L_LINK_ONLY)
    list(APPEND link_only $<LINK_ONLY:${t}>)
  endforeach()
  target_link_libraries(${target} INTERFACE ${L_USES} ${link_only})
  set_target_properties(${target} PROPERTIES CP_LAYER_ROOMS "${own}" CP_LAYER_LINKS "${L_USES}")
endfunction()

# cp_layer_probe(<layer target> MAY <header> MAY_NOT <header>...)
#
# Registers probes for the layer check: one that must compile (the layer may include
# MAY) and one per MAY_NOT header that must fail because the layer cannot see it.
# Probes are built only by the check, never by the default build.
set_property(GLOBAL PROPERTY CP_LAYER_PROBES "")
function(cp_layer_probe layer)
  cmake_parse_arguments(P "" "MAY" "MAY_NOT" ${ARGN})
  get_target_property(rooms ${layer} CP_LAYER_ROOMS)
  get_target_property(links ${layer} CP_LAYER_LINKS)
  set(i 0)
  foreach(header IN LISTS P_MAY P_MAY_NOT)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${header})
      message(FATAL_ERROR "cp_layer_probe: ${header} does not exist, so a failing include of it proves nothing")
    endif()
    if(header STREQUAL P_MAY)
      set(expect may)
    else()
      set(expect may_not)
    endif()
    set(probe layerprobe_${layer}_${i})
    math(EXPR i "${i} + 1")
    add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/layers/probe.cpp)
    target_include_directories(${probe} PRIVATE ${rooms})
    target_link_libraries(${probe} PRIVATE ${links})
    target_compile_definitions(${probe} PRIVATE "CP_PROBE_HEADER=\"${header}\"")
    set_property(GLOBAL APPEND PROPERTY CP_LAYER_PROBES "${probe}|${layer}|${expect}|${header}")
  endforeach()
endfunction()
