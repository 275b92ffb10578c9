# The shipped kovaplan.exe as a PE file: x86-64, GUI subsystem, a manifest
# and an icon group among its resources, and imports of system DLLs and
# WebView2Loader.dll only.
#   pe_check_test.sh KOVAPLAN_EXE
set -euo pipefail
exe=$1
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
fail=0
check() { grep -Eq "$1" <<<"$headers" || { echo "missing: $2" >&2; fail=1; }; }
check '^Magic[[:space:]]+020b' "PE32+ optional header"
x86_64-w64-mingw32-objdump -f "$exe" | grep -q 'architecture: i386:x86-64' || { echo "not x86-64" >&2; fail=1; }
check '^Subsystem[[:space:]]+00000002' "the Windows GUI subsystem"
# The resource directory's top level names the types: 3 icon, 14 icon
# group, 16 version information, 24 manifest. The group's nine sizes are
# nine icons.
resources=$(sed -n '/The .rsrc Resource Directory section/,$p' <<<"$headers")
types=$(sed -nE 's/^[0-9a-f]+   Entry: ID: 0x0*([0-9a-f]+),.*/\1/p' <<<"$resources" | tr '\n' ' ')
for type in 3 e 10 18; do
  grep -qw "$type" <<<"$types" || { echo "no resource of type 0x$type (types: $types)" >&2; fail=1; }
done
icons=$(awk '/^[0-9a-f]+   Entry: ID: 0x0*3,/ { getline; print; exit }' <<<"$resources" | sed -nE 's/.*IDs: ([0-9]+).*/\1/p')
[ "$icons" = 9 ] || { echo "the icon group has ${icons:-no} icons, not 9" >&2; fail=1; }
allowed='^(WebView2Loader|KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|SHLWAPI|OLE32|OLEAUT32|BCRYPT|msvcrt|COMCTL32|api-ms-win-[a-z0-9-]+)\.dll$'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
grep -qx 'WebView2Loader.dll' <<<"$imports" || { echo "does not import WebView2Loader.dll" >&2; fail=1; }
while read -r dll; do
  grep -Eiq "$allowed" <<<"$dll" || { echo "imports a non-system DLL: $dll" >&2; fail=1; }
done <<<"$imports"
echo "imports: $(tr '\n' ' ' <<<"$imports")"
exit "$fail"
