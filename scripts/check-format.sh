#!/usr/bin/env bash
# Fails, listing them, when tracked C++ files do not follow .clang-format.
# clang-format 14 is the one the layout is checked with: other versions lay
# out some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z "$format" ]]; then
  echo "clang-format is missing: scripts/install-deps.sh --tests installs it" >&2
  exit 1
fi
unformatted=()
while IFS= read -r -d '' file; do
  "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')
if ((${#unformatted[@]} > 0)); then
  echo "Not laid out as .clang-format asks (fix with: $format -i FILE):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
