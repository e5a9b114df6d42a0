# Shared build flags and small helpers used by every folder.

add_library(aw_flags INTERFACE)
target_compile_options(aw_flags INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
target_compile_features(aw_flags INTERFACE cxx_std_20)
if(AW_SANITIZE)
  target_compile_options(aw_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(aw_flags INTERFACE -fsanitize=address,undefined)
  # GCC 12 reports false "maybe uninitialized" inside libstdc++'s <regex> once the
  # sanitizers change its flow analysis; the normal build keeps the warning.
  target_compile_options(aw_flags INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()

# Folders (relative to the source root) to leave out of a local build, e.g. one a
# colleague is half-way through: -DAW_SKIP_FOLDERS="game/persistence;tools/fuzz".
set(AW_SKIP_FOLDERS "" CACHE STRING "Source folders to leave out of the build")

# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so a new module needs no edit of its parent.
function(aw_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${child}")
    if(relative IN_LIST AW_SKIP_FOLDERS)
      continue()
    endif()
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# aw_library(NAME SOURCES ... DEPS ... PRIVATE_DEPS ...): a static library of our own
# code. PRIVATE_DEPS are what only its sources include (SDL, Box2D, libcurl): users
# link them but do not see their headers.
function(aw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC aw_flags ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# aw_test(NAME [SERIAL] SOURCES ... DEPS ...): one GoogleTest program, its cases
# registered with CTest; SERIAL cases run with nothing beside them. Tests see SDL:
# they press keys and read pixels through the platform layer.
function(aw_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE aw_flags ${ARG_DEPS} PkgConfig::SDL2 GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support")
  target_compile_definitions(${name} PRIVATE
    AW_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    AW_ASSET_DIR="${AW_ASSET_DIR}")
  if(EMSCRIPTEN)
    aw_web_test_options(${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 RUN_SERIAL ${ARG_SERIAL})
  set_property(GLOBAL APPEND PROPERTY AW_TEST_PROGRAMS "$<TARGET_FILE:${name}>")
endfunction()

# Writes build/<preset>/test-programs.txt, one test program a line, for
# scripts/shuffle-tests.sh. Called once, after every folder is added.
function(aw_write_test_program_list)
  get_property(programs GLOBAL PROPERTY AW_TEST_PROGRAMS)
  list(JOIN programs "\n" lines)
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/test-programs.txt" CONTENT "${lines}\n")
endfunction()

# aw_benchmark(NAME SOURCES ... DEPS ...): one Google Benchmark program.
function(aw_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE aw_flags ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE AW_ASSET_DIR="${AW_ASSET_DIR}")
endfunction()
