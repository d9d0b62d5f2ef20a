#!/usr/bin/env bash
# Redraws the page's two pictures from their vector sources in assets-src/.
# The PNGs are committed, so only someone who changes a drawing runs this;
# it needs rsvg-convert (./scripts/install-deps.sh --assets).
set -euo pipefail
cd "$(dirname "$0")/.."

render() {  # source, output, width, height
  rsvg-convert --width "$3" --height "$4" --output "$2" "$1"
  # The header must say RGBA (colour type 6) at the exact size.
  local header
  header=$(od -An -tx1 -j16 -N10 "$2" | tr -d ' \n')
  local want
  want=$(printf '%08x%08x08%02x' "$3" "$4" 6)
  if [[ "$header" != "$want" ]]; then
    echo "$2: en-tête PNG inattendu ($header au lieu de $want)" >&2
    exit 1
  fi
}

mkdir -p static/assets
render assets-src/morvelan-talverine-icon.svg static/assets/morvelan-talverine-icon.png 1024 1024
render assets-src/morvelan-logo-complet.svg static/assets/morvelan-logo-complet.png 2172 724
