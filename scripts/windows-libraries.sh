#!/usr/bin/env bash
# Builds the libraries of the Windows program from Debian's sources with the
# cross compiler, into build/windows-libraries (never tracked): PCRE2 (UTF and
# Unicode properties, static), GoogleTest (from the googletest package), the
# header-only cpp-httplib of the version Debian ships, and nlohmann-json's
# headers. Safe to run again: what is there is kept.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/windows-libraries
toolchain=$root/cmake/mingw-w64-x86_64.cmake
mkdir -p "$out/sources" "$out/include"

# apt-get source needs the deb-src lines of the suites the binaries come from.
ensure_sources() {
  if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then return; fi
  if [[ $(id -u) -ne 0 ]]; then
    echo "Les sources Debian (deb-src) manquent ; relancez en tant que root." >&2
    exit 1
  fi
  local f=/etc/apt/sources.list.d/debian.sources
  if [[ -f $f ]]; then
    sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
  else
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/talverine-deb-src.list
  fi
  apt-get update -qq
}

# Unpacks the source of a package, the newest version the mirror still holds.
fetch_source() {  # package
  local pkg=$1
  if compgen -G "$out/sources/$pkg-[0-9]*/" >/dev/null; then return; fi
  ensure_sources
  local version
  for version in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -Vr -u); do
    if (cd "$out/sources" && apt-get source -qq "$pkg=$version" >/dev/null 2>&1); then return; fi
  done
  echo "Source Debian introuvable : $pkg" >&2
  exit 1
}

cross_build() {  # name, source folder, cmake options...
  local name=$1 src=$2
  shift 2
  if [[ -f $out/$name/.built ]]; then return; fi
  rm -rf "$out/$name" "$out/build-$name"
  cmake -S "$src" -B "$out/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out/$name" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$out/build-$name" -j2 >/dev/null
  cmake --install "$out/build-$name" >/dev/null
  rm -rf "$out/build-$name"
  touch "$out/$name/.built"
}

fetch_source cpp-httplib
fetch_source pcre2
# The header-only form of the library (Debian's binary package ships it split).
cp "$(ls -d "$out"/sources/cpp-httplib-*/ | head -1)httplib.h" "$out/include/httplib.h"
rm -rf "$out/include/nlohmann"
cp -r /usr/include/nlohmann "$out/include/nlohmann"

cross_build pcre2 "$(ls -d "$out"/sources/pcre2-*/ | head -1)" \
  -DPCRE2_SUPPORT_UNICODE=ON -DPCRE2_SUPPORT_JIT=ON -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF \
  -DPCRE2_BUILD_PCRE2_32=OFF -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF
cross_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
