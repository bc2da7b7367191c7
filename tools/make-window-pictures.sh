#!/usr/bin/env bash
# Draws the pictures of the window program with ImageMagick: the picture
# buttons (normal and hover, each at 1x and 2x), the two header pictures, the two
# info dialog backgrounds and the program icon. Run it again after changing a
# colour or a size here; the results are committed under ui/pictures/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=ui/pictures
command -v convert >/dev/null || { echo "ImageMagick's convert is missing (tools/install-deps.sh)" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/*.png

# name SCALE: the file of a picture at 1x or 2x, as Qt looks for it.
file_name() { if [ "$2" = 1 ]; then echo "$out/$1.png"; else echo "$out/$1@2x.png"; fi; }

# face OUT W H TOP BOTTOM EDGE TEXT LABEL SCALE: a rounded button with a
# vertical gradient, a one-pixel edge and its label in the middle.
face() {
  local file=$1 w=$(($2 * $9)) h=$(($3 * $9)) top=$4 bottom=$5 edge=$6 text=$7 label=$8 s=$9
  local r=$((5 * s)) pt=$((11 * s))
  convert -size "${w}x${h}" gradient:"$top-$bottom" \
    \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) $r,$r" \) \
    -alpha off -compose CopyOpacity -composite -compose Over \
    -fill none -stroke "$edge" -strokewidth "$s" \
    -draw "roundrectangle $((s / 2)),$((s / 2)) $((w - 1 - s / 2)),$((h - 1 - s / 2)) $r,$r" \
    -stroke none -fill "$text" -font DejaVu-Sans-Bold -pointsize "$pt" -gravity center -annotate +0+0 "$label" \
    -define png:exclude-chunks=date,time "$file"
}

# button NAME LABEL W H STYLE: normal and hover picture at both scales.
button() {
  local name=$1 label=$2 w=$3 h=$4 style=$5 top bottom edge text htop hbottom
  case $style in
    bar)    top='#4d6f91' bottom='#2f4b66' edge='#22384d' text=white htop='#6b8fb3' hbottom='#3f6283' ;;
    stop)   top='#c8463c' bottom='#8f2620' edge='#6b1a15' text=white htop='#e0625a' hbottom='#a9322b' ;;
    go)     top='#5b9a4a' bottom='#3b6e2f' edge='#2b5322' text=white htop='#73b561' hbottom='#4a853b' ;;
    back)   top='#f4f4f4' bottom='#cfcfcf' edge='#8a8a8a' text='#202020' htop='#ffffff' hbottom='#dedede' ;;
  esac
  for s in 1 2; do
    face "$(file_name "button_$name" $s)" "$w" "$h" "$top" "$bottom" "$edge" "$text" "$label" $s
    face "$(file_name "button_${name}_hover" $s)" "$w" "$h" "$htop" "$hbottom" "$edge" "$text" "$label" $s
  done
}

button new      "Neues Projekt" 112 30 bar
button save     "Projekt speichern" 136 30 bar
button open_project "Projekt öffnen" 120 30 bar
button manual   "Anleitung"      88 30 bar
button support  "Support"        80 30 bar
button info     "Info"           56 30 bar
button update   "Update"         72 30 bar
button quit     "Beenden"        80 30 bar
button stop     "Stop"           80 30 stop
button back     "Zurück"         99 27 back
button next     "Weiter"         96 28 go
button create   "Erstellen"      96 28 go
button open     "Öffnen"         96 28 go
button homepage "Homepage"       96 28 bar
button faq      "Online FAQ"     96 28 bar
button exit     "Exit"           96 28 back

# header NAME W H: the word mark with a lens ring on a dark band fading out.
header() {
  local name=$1 w=$2 h=$3 s file cx cy r
  for s in 1 2; do
    file=$(file_name "$name" $s)
    cx=$((h * s / 2 + 6 * s)) cy=$((h * s / 2)) r=$((h * s * 3 / 10))
    convert -size "$((w * s))x$((h * s))" -define gradient:direction=east gradient:'#2f4b66-#e0e0e0' \
      -fill none -stroke '#f2c14e' -strokewidth "$((3 * s))" -draw "circle $cx,$cy $((cx + r)),$cy" \
      -stroke '#ffffff' -strokewidth "$s" -draw "circle $cx,$cy $((cx + r / 2)),$cy" \
      -stroke none -fill white -font DejaVu-Sans-Bold -pointsize "$((h * s * 2 / 5))" -gravity west \
      -annotate "+$((cx + r + 10 * s))+0" "Galvora" \
      -fill '#d8e2ec' -font DejaVu-Sans -pointsize "$((h * s / 6))" -gravity southwest \
      -annotate "+$((cx + r + 12 * s))+$((3 * s))" "Ostrel" \
      -define png:exclude-chunks=date,time "$file"
  done
}
header header_small 300 56
header header_large 375 70

# info NAME W H: a quiet light background with the lens ring in the corner.
info() {
  local name=$1 w=$2 h=$3 s file r
  for s in 1 2; do
    file=$(file_name "$name" $s)
    r=$((h * s / 2))
    convert -size "$((w * s))x$((h * s))" gradient:'#f7f7f2-#d9dfe6' \
      -fill none -stroke '#c9d3de' -strokewidth "$((12 * s))" -draw "circle $((w * s)),0 $((w * s - r)),0" \
      -stroke '#e8c77a' -strokewidth "$((3 * s))" -draw "circle $((w * s)),0 $((w * s - r * 3 / 4)),0" \
      -define png:exclude-chunks=date,time "$file"
  done
}
info info_small 420 240
info info_large 525 300

# The program icon: the lens ring on a blue tile.
convert -size 256x256 gradient:'#4d6f91-#22384d' \
  \( -size 256x256 xc:black -fill white -draw "roundrectangle 0,0 255,255 44,44" \) \
  -alpha off -compose CopyOpacity -composite -compose Over \
  -fill none -stroke '#f2c14e' -strokewidth 18 -draw "circle 128,128 206,128" \
  -stroke white -strokewidth 8 -draw "circle 128,128 168,128" \
  -define png:exclude-chunks=date,time "$out/galvora.png"
