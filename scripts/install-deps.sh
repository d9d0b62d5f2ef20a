#!/usr/bin/env bash
# Installs the Debian packages Talverine needs to build, run and test, when
# they are missing. Safe to run again: it installs nothing that is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libcpp-httplib-dev nlohmann-json3-dev libpcre2-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14
  openssl ca-certificates tzdata
)
# Any of --tests, --assets and --windows, together or alone.
wants() {
  local flag=$1
  shift
  [[ " $* " == *" $flag "* ]]
}
if wants --tests "$@"; then
  # The emoji font lets the browser tests' screenshots show the page's icons.
  packages+=(nodejs npm chromium fonts-noto-color-emoji wrk nginx-light imagemagick)
fi
if wants --assets "$@"; then
  # Redrawing the page's pictures (scripts/make-assets.sh).
  packages+=(librsvg2-bin fonts-dejavu-core)
fi
if wants --windows "$@"; then
  # The Windows program: the cross compiler, 64-bit Wine to run its tests, the
  # icon's tools, and what the sources of its libraries are unpacked with.
  packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 librsvg2-bin imagemagick dpkg-dev
    googletest)
fi

missing=()
for p in "${packages[@]}"; do
  # nodejs may come from another source that already provides npm.
  if [[ "$p" == npm ]] && command -v npm >/dev/null 2>&1; then continue; fi
  if [[ "$p" == nodejs ]] && command -v node >/dev/null 2>&1; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} > 0)); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Paquets manquants : ${missing[*]}" >&2
    echo "Relancez ce script en tant que root (sudo $0 $*)." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if wants --windows "$@"; then
  "$(dirname "$0")/windows-libraries.sh"
fi
