# Sourced by the benchmark scripts: a work folder removed on exit, and the
# real program started in it with the stand-in browser, as the integration
# tests start it, and its window's launch step done with curl. Needs $binary;
# start_talverine sets $tal_pid, $port, $token (the session cookie's value).

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_ns() { date +%s%N; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
peak_rss_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

start_talverine() {
  mkdir -p "$work/pf86/Microsoft/Edge/Application" "$work/home"
  cp tests/fixtures/fake_browser.sh "$work/pf86/Microsoft/Edge/Application/msedge.exe"
  rm -f "$work/browser.log"
  env -i PATH=/usr/bin:/bin HOME="$work/home" LOCALAPPDATA="$work/appdata" \
    "ProgramFiles(x86)=$work/pf86" TALVERINE_TEST_BROWSER_LOG="$work/browser.log" "$binary" >/dev/null 2>&1 &
  tal_pid=$!
  pids+=("$tal_pid")
  until [[ -s $work/browser.log ]]; do sleep 0.001; done
  # The browser is given an owner-only page (in the data folder: no
  # XDG_RUNTIME_DIR here) that forwards to the one-use launch address; the
  # launch step answers with the session cookie.
  local target url
  target=$(head -1 "$work/browser.log"); target=${target#--app=}
  url=$(sed -n 's/.*url=\([^"]*\)".*/\1/p' "${target#file://}")
  port=${url#http://127.0.0.1:}; port=${port%%/*}
  token=$(curl -s -D - -o /dev/null "$url" | tr -d '\r' | sed -n 's/^set-cookie: mv_talverine=\([0-9a-f]*\);.*/\1/ip')
}
