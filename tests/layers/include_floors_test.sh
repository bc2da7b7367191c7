#!/bin/sh
# Every core header a file includes lies on its own floor or one below it:
# platform, imaging, model, pages, engine; the worker sees imaging and platform.
# Usage: include_floors_test.sh SOURCE_DIR
cd "${1:?usage: $0 SOURCE_DIR}" || exit 2
floors="platform imaging model pages engine"
rank() {
  n=0
  for f in $floors; do
    [ "$f" = "$1" ] && { echo $n; return; }
    n=$((n + 1))
  done
  echo 99
}
status=0
check() {  # FOLDER HIGHEST: no file of FOLDER includes a floor above HIGHEST
  highest=$(rank "$2")
  for file in "$1"/*.h "$1"/*.cpp; do
    [ -e "$file" ] || continue
    for included in $(sed -n 's|^#include "\([a-z]*\)/.*|\1|p' "$file" | sort -u); do
      r=$(rank "$included")
      if [ "$r" -ne 99 ] && [ "$r" -gt "$highest" ]; then
        echo "$file includes $included/, a floor above $2"
        status=1
      fi
    done
  done
}
for f in $floors; do check "$f" "$f"; done
check worker imaging
exit $status
