# add_all_subdirectories(): add every direct child folder that has a CMakeLists.txt,
# so a new library or test folder needs no edit of its parent.
macro(add_all_subdirectories)
    file(GLOB _ovra_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT _ovra_children)
    foreach(_ovra_child ${_ovra_children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_ovra_child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_ovra_child}/CMakeLists.txt)
            add_subdirectory(${_ovra_child})
        endif()
    endforeach()
endmacro()

# add_unit_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [ENV VAR=value ...])
# One GoogleTest executable, registered with CTest. UI tests run on Qt's offscreen platform.
function(add_unit_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} test_fixtures GTest::gtest_main GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OVRA_SOURCE_DIR=${CMAKE_SOURCE_DIR};OVRA_BUILD_DIR=${CMAKE_BINARY_DIR};${T_ENV}"
        TIMEOUT 300)
endfunction()

# add_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program in bench/. The tests run it once for a
# moment, with OVRA_BENCH_QUICK set (bench/common/QuickRun.h: its small sizes), so that a benchmark that
# fails or crashes fails the tests; no timing is judged there.
function(add_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OVRA_BENCH_QUICK=1;OVRA_SOURCE_DIR=${CMAKE_SOURCE_DIR};OVRA_BUILD_DIR=${CMAKE_BINARY_DIR}"
        TIMEOUT 120)
endfunction()

# add_unit_tests_in_folder(LIBS ...): one test program per *Test.cpp of this folder, each linked with LIBS.
# Folders whose tests share their libraries use it, so a new test file needs no CMake edit.
function(add_unit_tests_in_folder)
    cmake_parse_arguments(F "" "" "LIBS;ENV" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    foreach(_test ${_tests})
        get_filename_component(_name ${_test} NAME_WE)
        add_unit_test(${_name} SOURCES ${_test} LIBS ${F_LIBS} ENV ${F_ENV})
    endforeach()
endfunction()
