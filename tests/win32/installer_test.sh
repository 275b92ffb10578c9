# The installer under Wine: a silent install puts the program, the loader,
# the Start-menu shortcut and the uninstall entry in place; a silent
# uninstall removes them all and keeps the profile folder.
#   installer_test.sh SETUP_EXE SHORTCUT_PROBE_EXE
set -euo pipefail
setup=$1 probe=$2
wine=/usr/lib/wine/wine64
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.kovaplan.dose'
local_data="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Local"
programs="$local_data/Programs/Kovaplan"
shortcut="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kovaplan.lnk"
profile="$local_data/com.kovaplan.dose"
fail=0
complain() { echo "$*" >&2; fail=1; }

mkdir -p "$profile" && echo kept >"$profile/marker"
"$wine" "$setup" /S
for file in kovaplan.exe WebView2Loader.dll uninstall.exe; do
  [ -f "$programs/$file" ] || complain "not installed: $file"
done
cmp -s "$programs/kovaplan.exe" "$(dirname "$setup")/kovaplan.exe" || complain "the installed kovaplan.exe differs from the built one"
[ -f "$shortcut" ] || complain "no Start-menu shortcut"
link=$("$wine" "$probe" 'C:\users\'"$(whoami)"'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\Kovaplan.lnk' | tr -d '\r')
grep -qx 'target=C:\\users\\'"$(whoami)"'\\AppData\\Local\\Programs\\Kovaplan\\kovaplan.exe' <<<"$link" ||
  complain "shortcut: $link"
if grep -q '^app_id=' <<<"$link"; then
  grep -qx 'app_id=com.kovaplan.dose' <<<"$link" || complain "shortcut application identifier: $link"
else
  echo "note: Wine's shell links keep no property store; the shortcut's AppUserModelID is not checked here"
fi
entry=$("$wine" reg query "$key" | tr -d '\r')
for value in 'DisplayName +REG_SZ +Kovaplan$' 'DisplayVersion +REG_SZ +[0-9]+\.[0-9]+\.[0-9]+$' \
             'Publisher +REG_SZ +Kovaplan$' 'DisplayIcon +REG_SZ +.*\\Programs\\Kovaplan\\kovaplan\.exe,0$' \
             'EstimatedSize +REG_DWORD +0x[0-9a-f]*[1-9a-f][0-9a-f]*$' 'UninstallString +REG_SZ +.*uninstall\.exe"$'; do
  grep -Eq "^ +$value" <<<"$entry" || complain "uninstall entry lacks /$value/: $entry"
done

"$wine" "$programs/uninstall.exe" /S
# The uninstaller hands over to a copy of itself and returns at once; the
# removal is done when the folder is gone.
for _ in $(seq 1 300); do
  [ -e "$programs" ] || break
  sleep 0.1
done
[ ! -e "$programs" ] || complain "the program folder is still there: $(ls "$programs")"
[ ! -e "$shortcut" ] || complain "the shortcut is still there"
if "$wine" reg query "$key" >/dev/null 2>&1; then complain "the uninstall entry is still there"; fi
[ "$(cat "$profile/marker" 2>/dev/null)" = kept ] || complain "the profile folder was not kept"
exit "$fail"
