#!/usr/bin/env bash
# The program starts without the libraries its modules carry: no library a
# module links itself (beyond Qt Core and Gui, GLib, the C and C++ runtimes and
# the OpenMP runtime Qt Core brings, which the program links too, and the
# sanitizer runtimes every library of a sanitized build links) is in the
# program's link map, directly or through another library.
set -uo pipefail
VESK="$1"
MODULES="$2"
for tool in ldd readelf; do command -v "$tool" > /dev/null || { echo "$tool missing"; exit 77; }; done
shared='^(libQt6(Core|Gui)\.|libglib-2|libgobject-2|libgio-2|libgmodule-2|libstdc\+\+|libgcc_s|libgomp\.|libc\.so|libm\.so|libasan\.|libubsan\.|libtsan\.)'
program="$(ldd "$VESK" | awk '{ print $1 }')" || { echo "FAIL: ldd cannot read $VESK"; exit 1; }
failures=0
modules=0
for module in "$MODULES"/lib*.so; do
  [ -f "$module" ] || continue
  modules=$((modules + 1))
  own="$(readelf -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -Ev "$shared")"
  for library in $own; do
    if grep -qxF "$library" <<< "$program"; then
      echo "FAIL: the program links $library, which $(basename "$module") carries"
      failures=$((failures + 1))
    fi
  done
done
[ "$modules" -gt 0 ] || { echo "FAIL: no module in $MODULES"; exit 1; }
[ "$failures" -eq 0 ] && echo "all passed ($modules modules)"
exit "$failures"
