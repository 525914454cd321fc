# cmake -DGRAPH=library_graph.cmake [-DEXPECT=regex] -P check_layers.cmake
#
# Checks the graph of the targets of src/ that geodraw_layer_check (geodraw.cmake) wrote:
#   - a target links no library of a folder later in LAYERS (the layers are one-way);
#   - the graph of the project's targets has no cycle;
#   - no target of a folder outside WINDOW_LAYERS links Qt, directly or through any
#     library it links;
#   - when the graph gives SOURCE_DIR, no file of a folder includes a header of a later
#     folder.
# Without EXPECT it fails with every fault found. With EXPECT (a regular expression) it
# passes only when one of the faults it reports matches: its own tests give it broken
# graphs and check that it names their fault.
cmake_minimum_required(VERSION 3.25)
if(NOT GRAPH)
  message(FATAL_ERROR "check_layers: GRAPH is not set")
endif()
include(${GRAPH})

set(faults)

# Links of a target to the targets of the project, and all it links.
function(project_links target out)
  set(result)
  foreach(dep ${LINKS_${target}})
    if(dep IN_LIST TARGETS)
      list(APPEND result ${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# 1. One-way layers.
foreach(target ${TARGETS})
  list(FIND LAYERS ${FOLDER_${target}} own)
  project_links(${target} deps)
  foreach(dep ${deps})
    list(FIND LAYERS ${FOLDER_${dep}} theirs)
    if(theirs GREATER own)
      list(APPEND faults "${target} (${FOLDER_${target}}) links ${dep} of the later folder ${FOLDER_${dep}}")
    endif()
  endforeach()
endforeach()

# 2. No cycle: take away, round after round, the targets whose links are all taken away
# already; whatever cannot be taken away lies on a cycle or links one.
set(left ${TARGETS})
set(progress TRUE)
while(progress)
  set(progress FALSE)
  set(next)
  foreach(target ${left})
    project_links(${target} deps)
    set(free TRUE)
    foreach(dep ${deps})
      if(dep IN_LIST left)
        set(free FALSE)
      endif()
    endforeach()
    if(free)
      set(progress TRUE)
    else()
      list(APPEND next ${target})
    endif()
  endforeach()
  set(left ${next})
endwhile()
if(left)
  string(REPLACE ";" " " names "${left}")
  list(APPEND faults "the graph has a cycle (these targets lie on it or link it): ${names}")
endif()

# 3. No Qt below the windows: everything a target links, followed through the project's
# libraries.
foreach(target ${TARGETS})
  if(FOLDER_${target} IN_LIST WINDOW_LAYERS)
    continue()
  endif()
  set(seen)
  set(queue ${target})
  set(via "")
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    foreach(dep ${LINKS_${current}})
      if(dep MATCHES "Qt[0-9]*(::|Core|Gui|Widgets)")
        if(current STREQUAL target)
          list(APPEND faults "${target} (${FOLDER_${target}}) links Qt: ${dep}")
        else()
          list(APPEND faults "${target} (${FOLDER_${target}}) links Qt through ${current}: ${dep}")
        endif()
      elseif(dep IN_LIST TARGETS)
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
endforeach()

# 4. The sources follow the layers too: a file of src/DIR includes only headers of DIR
# and of the folders before it (every folder sees every header of src/, so a link check
# alone would let a header-only use upwards pass).
if(DEFINED SOURCE_DIR)
  foreach(dir ${LAYERS})
    list(FIND LAYERS ${dir} own)
    file(GLOB files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
    foreach(file ${files})
      get_filename_component(name ${file} NAME)
      file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
      foreach(line ${includes})
        string(REGEX MATCH "^#include \"([a-z_]+)/" matched "${line}")
        list(FIND LAYERS ${CMAKE_MATCH_1} theirs)
        if(theirs GREATER own)
          list(APPEND faults "${dir}/${name} includes a header of the later folder ${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endif()

list(REMOVE_DUPLICATES faults)
if(DEFINED EXPECT)
  foreach(fault ${faults})
    message(STATUS "fault found: ${fault}")
    if(fault MATCHES "${EXPECT}")
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "check_layers: no fault matching \"${EXPECT}\" was found")
endif()
if(faults)
  foreach(fault ${faults})
    message(SEND_ERROR "layer check: ${fault}")
  endforeach()
  message(FATAL_ERROR "layer check: ${GRAPH} breaks the layers")
endif()
list(LENGTH TARGETS n)
string(REPLACE ";" " and " windows "${WINDOW_LAYERS}")
message(STATUS "layer check: ${n} targets in one-way layers, no cycle, no Qt below ${windows}")
