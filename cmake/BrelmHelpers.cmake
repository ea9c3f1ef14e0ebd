# brelm_engine_module(NAME name SOURCES ... DEPS ...)
# One static library per engine folder; its public header sits at engine/<folder>/.
function(brelm_engine_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${BRELM_SOURCE_ROOT})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# Tests read the build's settings with the tutorials off: a new player's first steps would
# cover every screen the tests drive. The tutorial tests switch them on themselves.
set(BRELM_TEST_SETTINGS ${CMAKE_BINARY_DIR}/test_settings.json)
file(READ ${CMAKE_CURRENT_LIST_DIR}/../config/settings.json _brelm_settings)
string(JSON _brelm_settings SET "${_brelm_settings}" guide "{\"enabled\": false}")
file(WRITE ${BRELM_TEST_SETTINGS} "${_brelm_settings}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../config/settings.json)

# brelm_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest binary registered with CTest; tests run headless from the build folder.
function(brelm_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${BRELM_SOURCE_ROOT})
  target_compile_definitions(${T_NAME} PRIVATE
    BRELM_TEST_DATA_DIR="${BRELM_SOURCE_ROOT}/tests/data"
    BRELM_ASSET_ROOT="${BRELM_ASSET_ROOT}"
    BRELM_SOURCE_ROOT="${BRELM_SOURCE_ROOT}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;BRELM_SETTINGS=${BRELM_TEST_SETTINGS}"
    LABELS "${T_LABELS}")
endfunction()

# brelm_add_bench(NAME name SOURCES ... LIBS ...)
function(brelm_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${B_NAME} PRIVATE ${BRELM_SOURCE_ROOT})
  target_compile_definitions(${B_NAME} PRIVATE BRELM_ASSET_ROOT="${BRELM_ASSET_ROOT}" BRELM_SOURCE_ROOT="${BRELM_SOURCE_ROOT}")
endfunction()
