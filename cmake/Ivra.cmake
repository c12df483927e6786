# Helpers shared by every folder: warnings as errors for our code, sanitizers,
# and one way to declare libraries, programs, tests and benchmarks.

set(IVRA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough -Werror)

if(IVRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer builds: Qt's mutexes tell it about their locks from their
# inline code, so the locks of our code are seen.
if(IVRA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The sanitizer build also serves the fuzz targets (one build for both; see
# ivra_fuzz below).
if(IVRA_FUZZ AND NOT IVRA_SANITIZE)
  message(FATAL_ERROR "IVRA_FUZZ needs IVRA_SANITIZE (and clang)")
endif()

function(ivra_target_defaults target)
  target_compile_options(${target} PRIVATE ${IVRA_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS
                             QT_USE_QSTRINGBUILDER)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# The widget side: a target that links one of these modules, or a library of
# ours that does, is a widget target. With IVRA_WIDGETS off none of them is
# built, so the logic libraries and their tests build without Qt Widgets.
set(IVRA_WIDGET_MODULES Qt6::Widgets Qt6::PrintSupport Qt6::Multimedia)

# Sets out_var to TRUE when the links name a widget module or a widget target
# declared before.
function(ivra_links_widgets out_var)
  get_property(widget_targets GLOBAL PROPERTY IVRA_WIDGET_TARGETS)
  set(result FALSE)
  foreach(link IN LISTS ARGN)
    if(link IN_LIST IVRA_WIDGET_MODULES OR link IN_LIST widget_targets)
      set(result TRUE)
    endif()
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# Records a widget target and, with the widgets off, leaves the function that
# declares it (a macro, so that return() leaves the caller).
macro(ivra_leave_if_widgets_off name is_widget)
  if(${is_widget})
    set_property(GLOBAL APPEND PROPERTY IVRA_WIDGET_TARGETS ${name})
    if(NOT IVRA_WIDGETS)
      return()
    endif()
  endif()
endmacro()

# Precompiled headers for a build that ccache does not serve (CI from a clean
# folder, or no ccache): the Qt headers most files include, the widget ones for
# widget targets, and GoogleTest for tests. Off where ccache serves the build:
# a precompiled header is part of what ccache compares, and it differs from
# one build folder to the next, so the folders would no longer share objects.
if(IVRA_CCACHE AND NOT DEFINED ENV{CCACHE_DISABLE})
  set(ivra_pch_default OFF)
else()
  set(ivra_pch_default ON)
endif()
option(IVRA_PCH "Precompile the headers most files of a target include" ${ivra_pch_default})

# ivra_precompile(name KIND) with KIND a list of "widgets" and "test".
function(ivra_precompile name kind)
  if(NOT IVRA_PCH)
    return()
  endif()
  set(headers <QString> <QStringList> <QList> <QObject> <QByteArray> <array> <functional> <memory> <vector>)
  if("widgets" IN_LIST kind)
    list(APPEND headers <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
         <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPushButton> <QRadioButton> <QTimer>
         <QWidget>)
  endif()
  if("test" IN_LIST kind)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Lets ccache cache the compiles that use it within one folder.
    target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

# ivra_library(name [SHARED] [PAINTS] SOURCES ... LINKS ...)
# A library on the widget side names a widget module in its own LINKS. Any
# other library is a logic library: it links QtCore only (plus QtNetwork and
# QtSerialPort where it talks to instruments), or QtGui as well when it says
# PAINTS. ivra_check_layers holds them to it.
function(ivra_library name)
  cmake_parse_arguments(A "SHARED;PAINTS" "" "SOURCES;LINKS" ${ARGN})
  set(widgets FALSE)
  foreach(link IN LISTS A_LINKS)
    if(link IN_LIST IVRA_WIDGET_MODULES)
      set(widgets TRUE)
    endif()
  endforeach()
  ivra_leave_if_widgets_off(${name} widgets)
  if(NOT widgets)
    set_property(GLOBAL APPEND PROPERTY IVRA_LOGIC_LIBRARIES ${name})
  endif()
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  ivra_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${A_LINKS})
  set_target_properties(${name} PROPERTIES IVRA_PAINTS "${A_PAINTS}")
  ivra_links_widgets(on_widgets ${A_LINKS})
  if(on_widgets)
    ivra_precompile(${name} widgets)
  else()
    ivra_precompile(${name} "")
  endif()
endfunction()

# ivra_program(name SOURCES ... LINKS ...)
function(ivra_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  ivra_links_widgets(widgets ${A_LINKS})
  ivra_leave_if_widgets_off(${name} widgets)
  add_executable(${name} ${A_SOURCES})
  ivra_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
endfunction()

# ivra_test(name LABEL unit|gui|sim SOURCES ... LINKS ... [DEPENDS ...])
# Each test program is its own executable linking only what it tests; DEPENDS
# names targets it needs built beside it (IvraOpt, the program). Widget tests
# (label gui) are left out with the widgets.
function(ivra_test name)
  cmake_parse_arguments(A "" "LABEL;TIMEOUT" "SOURCES;LINKS;DEPENDS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  ivra_links_widgets(widgets ${A_LINKS})
  if(A_LABEL STREQUAL "gui")
    set(widgets TRUE)
  endif()
  ivra_leave_if_widgets_off(${name} widgets)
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
  if(widgets)
    ivra_precompile(${name} "widgets;test")
  else()
    ivra_precompile(${name} test)
  endif()
  target_compile_definitions(${name} PRIVATE
    IVRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    IVRA_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    IVRA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen" "LANG=C.UTF-8" "LC_ALL=C.UTF-8")
  if(IVRA_SANITIZE)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
         "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT}
                       ENVIRONMENT "${env}")
endfunction()

# libFuzzer's coverage counts our functions, not the inline code of the
# system's headers (cmake/fuzz-coverage.txt).
set(IVRA_FUZZ_COVERAGE -fsanitize-coverage-allowlist=${PROJECT_SOURCE_DIR}/cmake/fuzz-coverage.txt)

# Instruments our libraries among the given targets, and the libraries they
# link, for libFuzzer's coverage. They are optimised (-O1, as the sanitizers
# and libFuzzer advise): unoptimised, every inline function of Qt's headers is
# a call of its own, which makes a fuzz run several times slower.
function(ivra_instrument_for_fuzzing)
  foreach(lib IN LISTS ARGN)
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(imported ${lib} IMPORTED)
    get_target_property(type ${lib} TYPE)
    get_target_property(done ${lib} IVRA_FUZZ_INSTRUMENTED)
    if(imported OR NOT type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$" OR done)
      continue()
    endif()
    set_target_properties(${lib} PROPERTIES IVRA_FUZZ_INSTRUMENTED TRUE)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${IVRA_FUZZ_COVERAGE} -O1)
    get_target_property(links ${lib} LINK_LIBRARIES)
    if(links)
      ivra_instrument_for_fuzzing(${links})
    endif()
  endforeach()
endfunction()

# ivra_fuzz(name SOURCES ... LINKS ...)
# A libFuzzer target of the sanitizer build (IVRA_FUZZ; scripts/fuzz runs it).
# Only the libraries it reaches are instrumented for coverage, so that the rest
# of the build compiles as quickly as without fuzzing.
function(ivra_fuzz name)
  if(NOT IVRA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  ivra_target_defaults(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${IVRA_FUZZ_COVERAGE})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  ivra_instrument_for_fuzzing(${A_LINKS})
endfunction()

# ivra_bench(name SOURCES ... LINKS ...)
function(ivra_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  ivra_links_widgets(widgets ${A_LINKS})
  ivra_leave_if_widgets_off(${name} widgets)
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

# Every target a target links, directly or through other targets.
function(ivra_collect_links target out_var)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(link IN LISTS links)
      # Qt's and CMake's link-only wrappers name the target inside.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^\\$<" OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# The direction of the layers: a logic library reaches no widget module and no
# widget library, and QtGui only when it paints. Called once every folder has
# been added.
function(ivra_check_layers)
  get_property(logic GLOBAL PROPERTY IVRA_LOGIC_LIBRARIES)
  get_property(widget_targets GLOBAL PROPERTY IVRA_WIDGET_TARGETS)
  foreach(lib IN LISTS logic)
    ivra_collect_links(${lib} links)
    foreach(link IN LISTS links)
      if(link IN_LIST IVRA_WIDGET_MODULES OR link IN_LIST widget_targets)
        message(FATAL_ERROR "${lib} links ${link}: a library on the widget side names "
                            "Qt6::Widgets in its own LINKS, and logic libraries link no widgets")
      endif()
    endforeach()
    get_target_property(paints ${lib} IVRA_PAINTS)
    if(NOT paints AND "Qt6::Gui" IN_LIST links)
      message(FATAL_ERROR "${lib} reaches Qt6::Gui: logic libraries link QtCore only "
                          "(declare it PAINTS if it paints)")
    endif()
  endforeach()
endfunction()
