#!/usr/bin/env bash
# Draws a small set of sample photographs (landscapes, portraits, an album tree)
# for the demo and for looking at templates. Usage: make-sample-photos.sh DIR
set -euo pipefail
out=${1:?usage: $0 DIR}
mkdir -p "$out/Sommer/Am See" "$out/Winter"

photo() {  # photo FILE WIDTH HEIGHT SKY GROUND SUN CAPTION
  local file=$1 w=$2 h=$3 sky=$4 ground=$5 sun=$6 caption=$7
  local horizon=$((h * 3 / 5)) r=$((w / 12))
  convert -size "${w}x${h}" "gradient:${sky}-white" \
    -fill "$ground" -draw "rectangle 0,$horizon $w,$h" \
    -fill "$sun" -draw "circle $((w * 3 / 4)),$((h / 4)) $((w * 3 / 4 + r)),$((h / 4))" \
    -fill '#2f4f2f' -draw "polygon 0,$horizon $((w / 5)),$((h / 3)) $((w * 2 / 5)),$horizon" \
    -quality 88 -set comment "$caption" "$file"
}

photo "$out/Hafen.jpg"              1600 1200 '#4a7fb5' '#36577a' '#ffd36b' 'Hafen am Morgen'
photo "$out/Leuchtturm.jpg"          1200 1600 '#6f9fd8' '#c8b48a' '#fff2b0' 'Leuchtturm'
photo "$out/Sommer/Wiese.jpg"        1600 1067 '#87b8e8' '#6aa84f' '#ffe066' 'Wiese im Juni'
photo "$out/Sommer/Berge.jpg"        1600 1200 '#9cc3ea' '#7d8f69' '#ffffff' 'Berge'
photo "$out/Sommer/Am See/Steg.jpg"  1600 1200 '#f0a35e' '#3d6e8f' '#ff7b39' 'Steg bei Sonnenuntergang'
photo "$out/Sommer/Am See/Boot.jpg"  1200 1600 '#7fb0d9' '#2f6690' '#ffe9a8' 'Boot'
photo "$out/Winter/Schnee.jpg"       1600 1200 '#b9c9d9' '#f4f6f8' '#fdfdfd' 'Neuschnee'
photo "$out/Winter/Wald.jpg"         1600 1200 '#8fa6bd' '#e8eef2' '#f7f1d0' 'Winterwald'
