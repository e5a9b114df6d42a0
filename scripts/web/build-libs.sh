#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2 and its add-ons, freetype, Box2D,
# zlib) from Debian's source packages with Debian's emscripten, as static libraries
# in one prefix of the cache folder. A prefix that is complete is reused; its stamp
# names the libraries it holds, so a library added here is built on a warm cache too.
#   usage: build-libs.sh CACHE_DIR
# Apt runs with a sources file and package lists of this cache's own, so the
# machine's own lists stay as they were.
set -euo pipefail
cache="$(realpath -m "$1")"
prefix="$cache/prefix"
stamp="$prefix/.complete"
packages=(libsdl2 freetype libsdl2-image libsdl2-mixer libsdl2-ttf box2d zlib)
contents="${packages[*]} googletest nlohmann-json"
[[ -f "$stamp" && "$(cat "$stamp")" == "$contents" ]] && exit 0

jobs="${AW_WEB_JOBS:-2}"
export NODE_PATH=/usr/share/nodejs

fetch_sources() {
  local apt_dir="$cache/apt"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  # The machine's Debian sources, read as source-package sources.
  {
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
      sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
    fi
  } >"$apt_dir/sources.list.d/debian-src.sources"
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n -e 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list"
  else
    : >"$apt_dir/sources.list"
  fi
  local apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
  )
  apt-get "${apt_options[@]}" -qq update
  mkdir -p "$cache/src"
  (cd "$cache/src" && apt-get "${apt_options[@]}" -qq source --download-only "${packages[@]}")
}

unpacked() {  # the unpacked folder of one source package
  find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sort | tail -n 1
}

unpack_sources() {
  for dsc in "$cache"/src/*.dsc; do
    local name version
    name="$(sed -n 's/^Source: //p' "$dsc")"
    version="$(sed -n 's/^Version: //p' "$dsc" | head -n 1)"
    version="${version#*:}"
    local folder="$cache/src/$name-${version%-*}"
    [[ -d "$folder" ]] || dpkg-source --no-check -x "$dsc" "$folder" >/dev/null
  done
}

build() {  # build NAME OPTIONS...: a library from its Debian source package
  local name="$1"
  shift
  local source
  source="$(unpacked "$name")"
  [[ -n "$source" ]] || { echo "build-libs: no source of $name in $cache/src" >&2; exit 1; }
  build_from "$source" "$name" "$@"
}

build_from() {  # build_from SOURCE_DIR NAME OPTIONS...
  local source="$1" name="$2"
  shift 2
  local build_dir="$cache/build/$name"
  # The marker holds the options the library was built with; other options build it again.
  # (An empty marker comes from before markers held them.)
  if [[ -f "$build_dir.done" ]] && [[ ! -s "$build_dir.done" || "$(cat "$build_dir.done")" == "$*" ]]; then return 0; fi
  echo "build-libs: $name"
  rm -rf "$build_dir"
  emcmake cmake -S "$source" -B "$build_dir" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="-fexceptions" -DCMAKE_CXX_FLAGS="-fexceptions" "$@" >"$cache/build/$name.log" 2>&1 \
    || { tail -n 30 "$cache/build/$name.log" >&2; exit 1; }
  cmake --build "$build_dir" -j "$jobs" >>"$cache/build/$name.log" 2>&1 \
    && cmake --install "$build_dir" >>"$cache/build/$name.log" 2>&1 \
    || { tail -n 30 "$cache/build/$name.log" >&2; exit 1; }
  echo "$*" >"$build_dir.done"
}

# The add-ons' CMake builds install no pkg-config files; the game finds them that way.
write_pc() {  # write_pc NAME LIBRARY REQUIRES
  local source version
  source="$(unpacked "$2")"
  version="${source##*-}"
  version="${version%%+*}"
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1 built for the web
Version: $version
Requires: $3
Libs: -L\${prefix}/lib -l$1
Cflags: -I\${prefix}/include/SDL2
PC
}

sources_missing() {
  local name
  for name in "${packages[@]}"; do
    ls "$cache/src/${name}_"*.dsc >/dev/null 2>&1 || return 0
  done
  return 1
}

if sources_missing; then fetch_sources; fi
unpack_sources
mkdir -p "$cache/build"
sdl2=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
# The replays' packed form. Debian's zlib source lacks the Windows resource file its
# CMake build names, so it is built with its own configure script, in a copy.
build_zlib() {
  local build_dir="$cache/build/zlib"
  [[ -f "$build_dir.done" ]] && return 0
  echo "build-libs: zlib"
  rm -rf "$build_dir"
  cp -r "$(unpacked zlib)" "$build_dir"
  (cd "$build_dir" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a \
    && emmake make install) >"$cache/build/zlib.log" 2>&1 || { tail -n 30 "$cache/build/zlib.log" >&2; exit 1; }
  touch "$build_dir.done"
}
build_zlib
build libsdl2 -DSDL_TEST=OFF
# Against that zlib: with a copy of its own inside, freetype's symbols would clash with it.
[[ -s "$cache/build/freetype.done" ]] || rm -f "$cache/build/freetype.done"
build freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-image "${sdl2[@]}" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build libsdl2-mixer "${sdl2[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON
build libsdl2-ttf "${sdl2[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -Dfreetype_DIR="$prefix/lib/cmake/freetype"
build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
write_pc SDL2_image libsdl2-image sdl2
write_pc SDL2_mixer libsdl2-mixer sdl2
write_pc SDL2_ttf libsdl2-ttf "sdl2 freetype2"
build_from /usr/src/googletest googletest -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON
# nlohmann-json is headers only: a copy in the prefix keeps the host's /usr/include off the web include path.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
echo "$contents" >"$stamp"
