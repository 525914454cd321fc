# geodraw_core_library(NAME SOURCES ... [DEPS ...])
# A library of the core or the shell: plain C++, never Qt.
function(geodraw_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep ${ARG_DEPS})
    # A library of a folder that holds no code yet is simply left out.
    target_link_libraries(${name} PUBLIC $<TARGET_NAME_IF_EXISTS:${dep}>)
  endforeach()
endfunction()

# geodraw_test(NAME SOURCES ... [LIBS ...] [QT])
# A GoogleTest executable. QT marks tests that use Qt: they carry the label "qt" and
# are left out of the sanitizer run. Every test gets the source and resource folders.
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
    gtest_discover_tests(${name} PROPERTIES LABELS qt ENVIRONMENT "QT_QPA_PLATFORM=offscreen" DISCOVERY_TIMEOUT 60)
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
  foreach(lib geo_shell geo_classify geo_minerals geo_ps geo_render geo_plot geo_data geo_chem)
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${var} ${libs} PARENT_SCOPE)
endfunction()
