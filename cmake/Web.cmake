# The WebAssembly build (emscripten): libraries come from the prefix that
# scripts/web/build-libs.sh fills; our code gets the flags the browser needs.

set(AW_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for the web (scripts/web/build-libs.sh)")
if(NOT IS_DIRECTORY "${AW_WEB_PREFIX}/lib")
  message(FATAL_ERROR "AW_WEB_PREFIX (\"${AW_WEB_PREFIX}\") holds no libraries: build them with scripts/build-web.sh")
endif()

list(APPEND CMAKE_FIND_ROOT_PATH "${AW_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${AW_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${AW_WEB_PREFIX}/lib/pkgconfig:${AW_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# SDL2's headers before emcc's bundled SDL1 ones; the shims for what this C++ library lacks.
# (-I: searched before every system folder, where emcc puts its own).
include_directories(BEFORE "${CMAKE_SOURCE_DIR}/engine/platform/web/compat")
add_compile_options("-I${AW_WEB_PREFIX}/include/SDL2")
# Exceptions everywhere, or try/catch compiles away and a bad file aborts. Tail calls for
# the coroutines' symmetric transfer (their calls must be tail calls), and for nothing
# else: this compiler's tail calls lose arguments passed by value in the caller's frame
# (a Color handed on to the next function arrived as zeros, and tinted sprites drew black).
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls -Wno-deprecated-experimental-coroutine)
add_link_options(
  -fexceptions -mtail-call
  -sALLOW_MEMORY_GROWTH=1
  -sTOTAL_STACK=8388608
  # JS functions SDL2's audio calls without declaring them; a response file, as
  # CMake and the shell would each read their "$" names as variables.
  "@${CMAKE_CURRENT_LIST_DIR}/web-link.rsp")

# Test programs run under node on the real file system (their fixtures and the assets).
function(aw_web_test_options name)
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      "--pre-js=${CMAKE_SOURCE_DIR}/engine/platform/web/node-prelude.js")
endfunction()

# CLI11 is header-only, but Debian's config for it names /usr/include, which must not reach
# emcc's include path (the host's C library would shadow the sysroot's). A copy of its
# headers in the build folder, found through a config of our own.
set(AW_WEB_CLI11 "${CMAKE_BINARY_DIR}/cli11")
file(COPY /usr/include/CLI DESTINATION "${AW_WEB_CLI11}/include")
file(COPY /usr/share/cmake/CLI11/CLI11ConfigVersion.cmake DESTINATION "${AW_WEB_CLI11}")
file(WRITE "${AW_WEB_CLI11}/CLI11Config.cmake"
     "if(NOT TARGET CLI11::CLI11)\n"
     "  add_library(CLI11::CLI11 INTERFACE IMPORTED)\n"
     "  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${AW_WEB_CLI11}/include\")\n"
     "endif()\n")
set(CLI11_DIR "${AW_WEB_CLI11}" CACHE PATH "CLI11's config for the web build" FORCE)
