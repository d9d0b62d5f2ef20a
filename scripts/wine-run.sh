#!/usr/bin/env bash
# Runs a Windows program of the build under 64-bit Wine, in a prefix of the
# build's own (build/wine-prefix) made without the Mono and Gecko add-ons, so
# that nothing offers to download them. Used by CTest as the emulator of the
# windows preset.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=${WINEDEBUG:--all}
# No display: message boxes and windows are never shown under test.
unset DISPLAY WAYLAND_DISPLAY
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
      # A home that does not exist: the prefix's Documents, Desktop and the
      # rest are then folders of its own, not links into the build user's home.
      HOME=$WINEPREFIX/no-home wineboot --init >/dev/null 2>&1
      wineserver --wait
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
