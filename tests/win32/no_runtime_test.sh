# kovaplan.exe beside the SDK's real WebView2Loader.dll, on a machine (Wine)
# without the WebView2 runtime: a message box says what is missing and where
# to get it, then the process prints the fatal line and ends non-zero within
# 20 s, leaving no process behind.
#   no_runtime_test.sh KOVAPLAN_EXE READER_EXE WORK_DIR
set -euo pipefail
exe=$1 reader=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
wine=/usr/lib/wine/wine64
start=$(date +%s)
"$wine" "$exe" >"$work/stdout" 2>"$work/stderr" &
pid=$!
"$wine" "$reader" Kovaplan 15 >"$work/box" || { kill "$pid" 2>/dev/null; echo "no message box" >&2; exit 1; }
status=0
timeout 20 tail --pid="$pid" -f /dev/null || { echo "kovaplan.exe still running 20 s on" >&2; kill "$pid"; exit 1; }
wait "$pid" || status=$?
elapsed=$(( $(date +%s) - start ))
fail=0
grep -q "Microsoft Edge WebView2 Runtime, which is missing" "$work/box" || { echo "box text: $(cat "$work/box")" >&2; fail=1; }
grep -q "https://developer.microsoft.com/microsoft-edge/webview2/" "$work/box" || { echo "box names no address" >&2; fail=1; }
grep -q "^error while running application: the Microsoft Edge WebView2 Runtime is not installed" "$work/stderr" ||
  { echo "stderr: $(cat "$work/stderr")" >&2; fail=1; }
[ "$status" -ne 0 ] || { echo "exit status 0" >&2; fail=1; }
[ "$elapsed" -le 20 ] || { echo "took ${elapsed} s" >&2; fail=1; }
# Wine shows a program's command line as it was started.
if ps -eo args= | grep -Fxq "$exe"; then echo "a kovaplan.exe process is left" >&2; fail=1; fi
echo "exit status $status after ${elapsed} s"
exit "$fail"
