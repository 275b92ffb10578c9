# The real kovaplan.exe against the stand-in WebView2Loader.dll: the doubles
# record what the host does and raise the runtime's events; every check the
# scenario makes must pass and the program must end normally.
#   stand_in_test.sh KOVAPLAN_EXE STAND_IN_DLL WORK_DIR
set -euo pipefail
exe=$1 dll=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
cp "$exe" "$work/kovaplan.exe"
cp "$dll" "$work/WebView2Loader.dll"
export KOVAPLAN_STAND_IN_LOG="Z:$work/checks.log"
status=0
timeout 90 /usr/lib/wine/wine64 "$work/kovaplan.exe" >"$work/stdout" 2>"$work/stderr" || status=$?
cat "$work/checks.log" 2>/dev/null || true
echo "--- standard error"; cat "$work/stderr"
fail=0
[ "$status" -eq 0 ] || { echo "kovaplan.exe ended with status $status" >&2; fail=1; }
grep -qx DONE "$work/checks.log" 2>/dev/null || { echo "the scenario did not finish" >&2; fail=1; }
if grep -q '^FAIL' "$work/checks.log" 2>/dev/null; then fail=1; fi
# Each check the scenario makes, so that a check that silently stops running fails too.
for name in user_data_folder bundle_scheme_registered resource_filter navigates_to_the_bundle \
            page_scripts_before_navigation external_drops_refused web_view_shown_and_sized bridge_key_found \
            entry_page_served entry_page_is_html content_type_header allow_origin_header \
            entry_page_for_a_path_that_is_no_file other_authority_not_served \
            keyed_message_reaches_the_bridge_and_is_answered dropped_messages_did_nothing \
            dropped_message_21_unanswered dropped_message_31_unanswered dropped_message_41_unanswered \
            dropped_message_51_unanswered bundle_navigation_followed file_navigation_cancelled \
            other_origin_navigation_cancelled dropped_link_navigation_cancelled sub_frame_file_navigation_cancelled \
            new_window_handled_without_a_window download_never_overwrites download_name_made_safe \
            download_reserved_name_avoided; do
  grep -qx "PASS $name" "$work/checks.log" 2>/dev/null || { echo "no pass for $name" >&2; fail=1; }
done
grep -q "bridge: dropped a message that arrived without the invoke key" "$work/stderr" ||
  { echo "the keyless message left no line" >&2; fail=1; }
exit "$fail"
