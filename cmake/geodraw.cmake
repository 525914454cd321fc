# geodraw_core_library(NAME SOURCES ... [DEPS ...])
# A library of the core or the shell: plain C++, never Qt.
function(geodraw_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(GEODRAW_FUZZ)
    # The fuzzers are guided by the coverage of the readers they feed, which live here:
    # without it they would see only their own few lines and mutate blind.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  foreach(dep ${ARG_DEPS})
    # A library of a folder that holds no code yet is simply left out.
    target_link_libraries(${name} PUBLIC $<TARGET_NAME_IF_EXISTS:${dep}>)
  endforeach()
endfunction()

# geodraw_test(NAME SOURCES ... [LIBS ...] [QT])
# A GoogleTest executable. QT marks tests that use Qt: they carry the label "qt", run on
# the offscreen platform, and in the sanitizer build read the LeakSanitizer
# suppressions of tests/lsan_qt.supp (leaks of the libraries below Qt, never ours).
# Every test gets the source and resource folders.
function(geodraw_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GEODRAW_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GEODRAW_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources"
    GEODRAW_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    GEODRAW_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_QT)
    # One value a property: gtest_discover_tests flattens a list-valued property.
    set(lsan)
    if(GEODRAW_SANITIZE)
      set(lsan ENVIRONMENT_MODIFICATION
          "LSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/tests/lsan_qt.supp:print_suppressions=0")
    endif()
    gtest_discover_tests(${name} PROPERTIES LABELS qt ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lsan}
                         DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# geodraw_folder_tests(DIR): every tests/DIR/test_*.cpp becomes the executable
# DIR_test_NAME linked with geo_DIR (and what it links). Files test_qt_*.cpp also link
# Qt and the window library geo_app when it exists, and carry the label qt.
function(geodraw_folder_tests dir)
  file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support_*.cpp)
  foreach(src ${TEST_SOURCES})
    get_filename_component(stem ${src} NAME_WE)
    set(libs geo_${dir})
    if(NOT TARGET geo_${dir})
      set(libs)
    endif()
    if(stem MATCHES "^test_qt_")
      if(TARGET geo_app)
        list(APPEND libs geo_app)
      endif()
      list(APPEND libs Qt6::Widgets Qt6::Gui Qt6::Core)
      geodraw_test(${dir}_${stem} SOURCES ${src} ${TEST_SUPPORT} LIBS ${libs} QT)
    else()
      geodraw_test(${dir}_${stem} SOURCES ${src} ${TEST_SUPPORT} LIBS ${libs})
    endif()
  endforeach()
endfunction()

# geodraw_core_libraries(VAR): the core and shell libraries that exist, in link order.
function(geodraw_core_libraries var)
  set(libs)
  foreach(lib geo_shell geo_classify geo_import geo_norms geo_minerals geo_ps geo_render geo_calc geo_plot geo_data geo_geochem geo_chem geo_base)
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${var} ${libs} PARENT_SCOPE)
endfunction()

# geodraw_layer_check(LAYERS dir... WINDOW_LAYERS dir...)
# Writes the graph of the targets of src/ (each with its folder and the libraries it
# links) to library_graph.cmake in the build folder,
# and adds the test build_layers, which reads it with cmake/check_layers.cmake: no
# library links one of a later folder, the graph has no cycle, no target outside
# WINDOW_LAYERS links Qt, directly or through another library, and no source includes a
# header of a later folder. The tests build_layers_refuses_* run the same check on
# broken graphs of tests/fixtures.
function(geodraw_layer_check)
  cmake_parse_arguments(ARG "" "" "LAYERS;WINDOW_LAYERS" ${ARGN})
  set(content "set(LAYERS ${ARG_LAYERS})\nset(WINDOW_LAYERS ${ARG_WINDOW_LAYERS})\n")
  string(APPEND content "set(SOURCE_DIR ${CMAKE_SOURCE_DIR}/src)\nset(TARGETS)\n")
  foreach(dir ${ARG_LAYERS})
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/src/${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
        # The libraries of the core name theirs as $<TARGET_NAME_IF_EXISTS:...>: each
        # becomes the name when the target exists and nothing otherwise.
        get_target_property(links ${target} LINK_LIBRARIES)
        set(resolved)
        foreach(link ${links})
          if(link MATCHES "^\\$<TARGET_NAME_IF_EXISTS:([^>]+)>$")
            if(TARGET ${CMAKE_MATCH_1})
              list(APPEND resolved ${CMAKE_MATCH_1})
            endif()
          elseif(link)
            list(APPEND resolved ${link})
          endif()
        endforeach()
        string(APPEND content "list(APPEND TARGETS ${target})\nset(FOLDER_${target} ${dir})\n")
        string(APPEND content "set(LINKS_${target} \"${resolved}\")\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/library_graph.cmake "${content}")
  add_test(NAME build_layers
           COMMAND ${CMAKE_COMMAND} -DGRAPH=${CMAKE_BINARY_DIR}/library_graph.cmake
                   -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
  # The check itself must catch each fault: on a graph with one, it passes only when it
  # reports that fault.
  set(expected_cycle "has a cycle .*: geo_a geo_b$")
  set(expected_upward "geo_low \\(low\\) links geo_high of the later folder high")
  set(expected_qt "geo_core \\(core\\) links Qt through geo_middle: Qt6::Core")
  set(expected_include "low/uses_high.h includes a header of the later folder high")
  foreach(broken cycle upward qt include)
    add_test(NAME build_layers_refuses_${broken}
             COMMAND ${CMAKE_COMMAND} -DGRAPH=${CMAKE_SOURCE_DIR}/tests/fixtures/layers_${broken}.cmake
                     "-DEXPECT=${expected_${broken}}" -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
  endforeach()
endfunction()
