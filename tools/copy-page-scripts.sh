#!/usr/bin/env bash
# Copies the page scripts of tools/page-scripts/ (the picture viewer and the
# slideshow player and the page helper) into the resource folder of every
# template that loads them: a template loads a script when one of its drafts
# names it, an own-page template when its sample page in resources/DE does.
# The scripts are edited only in tools/page-scripts/; the copies exist
# because the program copies a template's resource folder as it is.
# Usage: copy-page-scripts.sh          copy
#        copy-page-scripts.sh --check  only report copies that are missing or differ
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = --check ] && check=1
drafts=resources/DRAFTS

# The types that need `script`, one per line.
users_of() {
  local script=$1
  grep -l -F "$script" "$drafts"/[0-9]*/*.html resources/DE/beispiel-*.html 2>/dev/null |
    sed -E 's#.*/([0-9]{4})/[^/]*$#\1#; s#.*beispiel-([0-9]{4})\.html$#\1#' | sort -u
}

status=0
for source in tools/page-scripts/*.js; do
  script=$(basename "$source")
  for type in $(users_of "$script" | sort -u); do
    copy=$drafts/$type/gvr_image_folder/$script
    if [ $check = 1 ]; then
      cmp -s "$source" "$copy" || { echo "differs from $source: $copy" >&2; status=1; }
      continue
    fi
    mkdir -p "$(dirname "$copy")"
    cp "$source" "$copy"
    echo "$copy"
  done
done
exit $status
