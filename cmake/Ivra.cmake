# Helpers shared by every folder: warnings as errors for our code, sanitizers,
# and one way to declare libraries, programs, tests and benchmarks.

set(IVRA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough -Werror)

if(IVRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing builds instrument every library for libFuzzer and the sanitizers; the
# fuzz targets themselves add -fsanitize=fuzzer.
if(IVRA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(ivra_target_defaults target)
  target_compile_options(${target} PRIVATE ${IVRA_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS
                             QT_USE_QSTRINGBUILDER)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# ivra_library(name SOURCES ... LINKS ...)
function(ivra_library name)
  cmake_parse_arguments(A "SHARED" "" "SOURCES;LINKS" ${ARGN})
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  ivra_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${A_LINKS})
endfunction()

# ivra_program(name SOURCES ... LINKS ...)
function(ivra_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  ivra_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
endfunction()

# ivra_test(name LABEL unit|gui|sim SOURCES ... LINKS ...)
# Each test program is its own executable linking only what it tests.
function(ivra_test name)
  cmake_parse_arguments(A "" "LABEL;TIMEOUT" "SOURCES;LINKS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_executable(${name} ${A_SOURCES})
  if(A_LABEL STREQUAL "gui")
    # Widget tests get a QApplication (offscreen) instead of a QCoreApplication.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GuiApp.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  ivra_target_defaults(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LINKS} GTest::gtest GTest::gmock ivra_testsupport)
  target_compile_definitions(${name} PRIVATE
    IVRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    IVRA_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    IVRA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen" "LANG=C.UTF-8" "LC_ALL=C.UTF-8")
  set_tests_properties(${name} PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT}
                       ENVIRONMENT "${env}")
endfunction()

# ivra_bench(name SOURCES ... LINKS ...)
function(ivra_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  ivra_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name
# order, so that subsystems can be added without touching a shared list.
function(ivra_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
