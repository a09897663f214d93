# Shared build settings for our own targets.

function(blockyard_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(BLOCKYARD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Engine and game libraries are shared: static registration of components must never be dropped
# by the linker, and a library that is linked must stay linked.
add_link_options(LINKER:--no-as-needed)

if(BLOCKYARD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Tests that play whole levels through the game binary: the time one run may take (seconds),
# and the test's own limit. A sanitizer build plays many times slower (140 s to several minutes
# for a 120 s match on a busy machine), so its limits are scaled; they catch hangs, not speed.
set(BLOCKYARD_SLOW_FACTOR 1)
if(BLOCKYARD_SANITIZE)
  set(BLOCKYARD_SLOW_FACTOR 10)
endif()
math(EXPR BLOCKYARD_LEVEL_RUN_LIMIT "150 * ${BLOCKYARD_SLOW_FACTOR}")
math(EXPR BLOCKYARD_LEVEL_TEST_LIMIT "300 * ${BLOCKYARD_SLOW_FACTOR}")

# blockyard_engine_module(<name> [DEPS <targets>...])
# Builds every .cpp under the calling folder into the shared library engine_<name> and adds it
# to the `engine` umbrella target.
function(blockyard_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    message(STATUS "engine module ${name}: no sources yet, skipped")
    return()
  endif()
  add_library(engine_${name} SHARED ${_src})
  target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS})
  blockyard_warnings(engine_${name})
  target_link_libraries(engine INTERFACE engine_${name})
endfunction()

# blockyard_link_modules(<target> [PUBLIC|PRIVATE|INTERFACE] <module>...)
# Links engine modules (core, physics, ...). Modules are shared libraries, so every component
# they register with a static initialiser is present in whatever links them.
function(blockyard_link_modules target)
  set(_scope PRIVATE)
  set(_mods ${ARGN})
  list(GET _mods 0 _first)
  if(_first MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
    set(_scope ${_first})
    list(REMOVE_AT _mods 0)
  endif()
  foreach(_m IN LISTS _mods)
    target_link_libraries(${target} ${_scope} engine_${_m})
  endforeach()
endfunction()

# blockyard_test(<name> SOURCES <files>... [MODULES <engine modules>...] [LIBS <targets>...]
#                [GL_DRIVER] [TIMEOUT <seconds per test>])
# A GoogleTest program linked with only the engine modules it needs (core always), so that a
# module being worked on does not stop the tests of the others from building.
function(blockyard_test name)
  cmake_parse_arguments(ARG "GL_DRIVER" "TIMEOUT" "SOURCES;MODULES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(STATUS "test ${name}: no sources yet, skipped")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  blockyard_link_modules(${name} core ${ARG_MODULES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} blockyard_testsupport GTest::gtest_main GTest::gmock)
  blockyard_warnings(${name})
  # OpenAL's null output: no test needs a sound device. (Discovered tests take one ENVIRONMENT
  # entry here; a list would be split into separate properties.)
  if(ARG_TIMEOUT)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null" TIMEOUT ${ARG_TIMEOUT})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
  endif()
  if(ARG_GL_DRIVER AND BLOCKYARD_SANITIZE)
    # The system's GL stack (epoxy and the Mesa driver) keeps allocations for the life of the
    # process, which the leak checker reports; programs that open a GL context skip that check.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/NoLeakCheck.cpp)
  endif()
endfunction()
