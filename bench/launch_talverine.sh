# Sourced by the benchmark scripts: a work folder removed on exit, and the
# real program started in it with the stand-in browser, as the integration
# tests start it. Needs $binary; start_talverine sets $tal_pid, $port, $token.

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
  local url
  url=$(head -1 "$work/browser.log"); url=${url#--app=}
  port=${url#http://127.0.0.1:}; port=${port%%/*}
  token=${url##*token=}
}
