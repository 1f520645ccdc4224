# Helpers shared by the test, fuzz and benchmark folders.

# Most of a source's compile time here goes to parsing Qt's, GoogleTest's and the standard
# library's headers, the same ones in every source of a target: a target with several
# sources parses them once, into a precompiled header.
#   kestrel_precompile(TARGET [QT] [TEST])
set(kestrel_std_headers <algorithm> <functional> <memory> <string> <vector>)
set(kestrel_qt_headers <QtCore/QPointer> <QtCore/QTimer> <QtGui/QAction> <QtGui/QImage> <QtGui/QPainter>
  <QtWidgets/QApplication> <QtWidgets/QMenu> <QtWidgets/QWidget>)
set(kestrel_test_headers <gtest/gtest.h> <gmock/gmock.h> <QtTest/QTest>)
function(kestrel_precompile target)
  cmake_parse_arguments(P "QT;TEST;ALWAYS" "" "" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources count)
  # For one or two sources, a header of their own costs about what it saves.
  if(NOT KESTREL_PCH OR (count LESS 3 AND NOT P_ALWAYS))
    return()
  endif()
  set(headers ${kestrel_std_headers})
  if(P_QT)
    list(APPEND headers ${kestrel_qt_headers})
  endif()
  if(P_TEST)
    list(APPEND headers ${kestrel_test_headers})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The Qt-based unit test programs all parse the same headers, with the same flags: they
# share the precompiled header of their common helpers, built once, whatever their number
# of sources.
function(kestrel_share_test_header target)
  if(KESTREL_PCH)
    target_precompile_headers(${target} REUSE_FROM kestrel_test_support)
  endif()
endfunction()

# In the release build the tests' own code is compiled without the
# optimiser: what they test, the toolkit and the program's classes, is compiled as it
# ships, and the optimiser spent two thirds of that build's time on the tests' code, which
# only calls it. (Fortified headers need the optimiser, so they go too.)
set(kestrel_test_code_options "$<$<CONFIG:Release>:-O0;-U_FORTIFY_SOURCE>")

# A GoogleTest program run by CTest. Qt-based tests run on the offscreen platform.
#   kestrel_add_unit_test(NAME SOURCES a.cpp b.cpp LIBS lib... [ENV VAR=value...])
function(kestrel_add_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # One batch for all of a test program's sources, in a unity build: each batch instantiates
  # GoogleTest's and Qt's templates anew.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(kestrel_test_support IN_LIST T_LIBS)
    kestrel_share_test_header(${name})
  else()
    target_compile_options(${name} PRIVATE ${kestrel_test_code_options})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # A unit test keeps a core busy: it counts as two of the slots that scripts/test gives
  # ctest, twice as many as there are cores, so that waiting end-to-end tests fill the rest.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}"
    LABELS unit PROCESSORS 2)
endfunction()

# A libFuzzer target, built only with KESTREL_FUZZ (clang). CTest runs it for a short
# while on a copy of its seed corpus and fails on any crash or sanitizer report.
#   kestrel_add_fuzzer(NAME SOURCES ... LIBS ... CORPUS dir [SECONDS n])
function(kestrel_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT KESTREL_FUZZ)
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 20)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            sh -c "rm -rf '${work}' && cp -r '${F_CORPUS}' '${work}' && exec '$<TARGET_FILE:${name}>' -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 '${work}'")
  # Busy all the while, as a unit test is; started early, as one of the longer tests.
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300 PROCESSORS 2 COST ${F_SECONDS})
endfunction()

# Compiles resource files into TARGET; each registers under its file name.
#   kestrel_embed_resources(TARGET file...)
function(kestrel_embed_resources target)
  foreach(input ${ARGN})
    get_filename_component(name ${input} NAME)
    string(MAKE_C_IDENTIFIER "${name}" ident)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/res_${ident}.cpp)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name}
              -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
      DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
      VERBATIM)
    target_sources(${target} PRIVATE ${output})
  endforeach()
endfunction()
