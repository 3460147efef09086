# Shared build settings and the two helpers every layer uses.

# Warnings and sanitizers for the project's own targets (not for third-party code).
add_library(n640_options INTERFACE)
target_compile_options(n640_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wimplicit-fallthrough)
if(ENABLE_WERROR)
  target_compile_options(n640_options INTERFACE -Werror)
endif()
if(ENABLE_SANITIZERS AND ENABLE_TSAN)
  message(FATAL_ERROR "ENABLE_SANITIZERS and ENABLE_TSAN cannot be combined")
endif()
if(ENABLE_SANITIZERS)
  target_compile_options(n640_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(n640_options INTERFACE -fsanitize=address,undefined)
endif()
if(ENABLE_TSAN)
  target_compile_options(n640_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(n640_options INTERFACE -fsanitize=thread)
endif()

# n640_layer(<name> [SOURCES ...] [DEPS ...] [PRIVATE_DEPS ...])
# Creates the library n640_<name>. Headers are included from the repository root,
# for example #include "record/record_codec.h".
function(n640_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(target n640_${name})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE n640_options ${ARG_PRIVATE_DEPS})
    # Sanitizer flags must reach everything that links the layer.
    if(ENABLE_SANITIZERS OR ENABLE_TSAN)
      target_link_libraries(${target} PUBLIC n640_options)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Compile options for the tests' own sources only (not the code under test), after the build
# type's: the test command builds them with "-O1;-g1", which halves its build time.
set(N640_TEST_COMPILE_OPTIONS "" CACHE STRING "Extra compile options for test sources")

# n640_test_main(<name> SOURCES ... DEPS ...)
# A test main shared by several test programs, compiled once (an object library).
function(n640_test_main name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gtest PRIVATE n640_options)
  target_compile_options(${name} PRIVATE ${N640_TEST_COMPILE_OPTIONS})
endfunction()

# The user's state folder ($XDG_STATE_HOME) of tests that are no test program of ours (every
# test program sets a temporary one itself: tests/support/test_user_folders.cpp).
set(N640_TEST_STATE_HOME ${CMAKE_BINARY_DIR}/test-state)

# n640_test(<name> SOURCES ... [DEPS ...] [LABELS ...] [VARIANTS "<suffix> VAR=value" ...])
# One GoogleTest executable, <name>_tests, registered with CTest. With VARIANTS, every test of
# it is registered once per variant, named with the suffix (Suite.Test/dark) and run with the
# variable set, for what a process reads once at its start (GTK_THEME=Adwaita:dark).
function(n640_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS;VARIANTS" ${ARGN})
  set(target ${name}_tests)
  add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_user_folders.cpp)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} n640_options GTest::gmock GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${N640_TEST_COMPILE_OPTIONS})
  set(labels ${name} ${ARG_LABELS})
  # Window tests get an X display of their own, so that tests running in parallel never share
  # the pointer, the keyboard focus or the screen they take pictures of.
  if("gui" IN_LIST ARG_LABELS)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/tests/support/run-with-display)
  endif()
  set(environment "N640_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(NOT ARG_VARIANTS)
    set(ARG_VARIANTS " ")  # one registration, no suffix, nothing more set
  endif()
  set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${label_file} "")
  set(index 0)
  foreach(variant IN LISTS ARG_VARIANTS)
    string(STRIP "${variant}" variant)
    set(suffix "")
    set(variables "")
    if(variant)
      string(REGEX MATCH "^([^ ]+) +(.+)$" matched "${variant}")
      if(NOT matched)
        message(FATAL_ERROR "n640_test(${name}): a variant is \"<suffix> VAR=value\": ${variant}")
      endif()
      set(suffix "/${CMAKE_MATCH_1}")
      set(variables ";${CMAKE_MATCH_2}")
    endif()
    math(EXPR index "${index} + 1")
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      TEST_SUFFIX "${suffix}"
      TEST_LIST ${target}_TESTS_${index}
      PROPERTIES ENVIRONMENT "${environment}")
    # The labels (and a variant's variables) are set once the tests are known: a list passed
    # through the discovery's PROPERTIES is split into separate arguments, which shifts every
    # property after it.
    file(APPEND ${label_file}
      "if(${target}_TESTS_${index})\n"
      "  set_tests_properties(\${${target}_TESTS_${index}} PROPERTIES LABELS \"${labels}\"\n"
      "    ENVIRONMENT \"${environment}${variables}\")\n"
      "endif()\n")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
endfunction()
