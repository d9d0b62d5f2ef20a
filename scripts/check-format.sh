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
# One run over every file; each line it would change is reported as
# "file:line:column: error: code should be clang-formatted".
if report=$(git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror 2>&1); then
  exit 0
fi
unformatted=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [[ -z "$unformatted" ]]; then
  echo "clang-format failed:" >&2
  echo "$report" >&2
  exit 1
fi
echo "Not laid out as .clang-format asks (fix with: $format -i FILE):" >&2
sed 's/^/  /' <<<"$unformatted" >&2
exit 1
