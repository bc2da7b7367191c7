#!/usr/bin/env bash
# Paints sample photographs (landscapes of sky, sun, mountain ridges and
# water) into the folder DIR, with captions and camera data written by
# exiftool: twelve at the top, an album "Winter" and an album "Sommer" with a
# nested album "Am See". Used by the demo and to render the template samples;
# the same seeds always give the same pictures. Usage: make-sample-photos.sh DIR
set -euo pipefail
out=${1:?usage: $0 DIR}
mkdir -p "$out/Sommer/Am See" "$out/Winter"

# ridge W H BASE AMPLITUDE STEP SEED: a closed polygon of a mountain ridge whose
# lowest points lie near BASE (pixels from the top), filled down to the bottom.
# Seeded here: bash gives each $(...) a freshly seeded RANDOM.
ridge() {
  local w=$1 h=$2 base=$3 amp=$4 step=$5 x=0 y pts="0,$h"
  RANDOM=$6
  while [ "$x" -le "$w" ]; do
    y=$((base - RANDOM % amp))
    pts="$pts $x,$y"
    x=$((x + step / 2 + RANDOM % step))
  done
  echo "polygon $pts $w,$((base - RANDOM % amp)) $w,$h"
}

# photo FILE W H SEED SKY_TOP SKY_BOTTOM SUN FAR NEAR GROUND CAPTION MAKE MODEL
photo() {
  local file=$1 w=$2 h=$3 seed=$4 top=$5 bottom=$6 sun=$7 far=$8 near=$9 ground=${10}
  local caption=${11} make=${12} model=${13} apertures=(2.8 4.0 5.6 8.0 11)
  RANDOM=$seed
  local horizon=$((h * 55 / 100)) sx=$((w / 5 + RANDOM % (w * 3 / 5))) sy=$((h / 5 + RANDOM % (h / 5)))
  local r=$((w / 16))
  # The glow is blurred on a small canvas and scaled up: much faster.
  convert -size "${w}x${h}" "gradient:$top-$bottom" \
    \( -size "$((w / 8))x$((h / 8))" xc:none -fill "$sun" \
       -draw "circle $((sx / 8)),$((sy / 8)) $(((sx + r * 3) / 8)),$((sy / 8))" -blur 0x$((r / 8)) -resize "${w}x${h}!" \) -composite \
    -fill "$sun" -draw "circle $sx,$sy $((sx + r)),$sy" \
    \( -size "${w}x${h}" xc:none -fill "$far" -draw "$(ridge "$w" "$h" "$horizon" $((h / 4)) $((w / 9)) $((seed * 2)))" -blur 0x3 \) -composite \
    \( -size "${w}x${h}" xc:none -fill "$near" -draw "$(ridge "$w" "$h" $((horizon + h / 8)) $((h / 7)) $((w / 6)) $((seed * 2 + 1)))" -blur 0x1 \) -composite \
    \( -size "${w}x$((h / 4))" "gradient:$near-$ground" \) -gravity south -composite \
    -seed "$seed" -attenuate 0.4 +noise Gaussian -quality 88 "$file"
  # Cameras write the time taken twice: as DateTimeOriginal and as DateTime.
  local taken="2009:0$((seed % 9 + 1)):1$((seed % 9)) 1$((seed % 9)):2$((seed % 6)):00"
  exiftool -q -overwrite_original -Make="$make" -Model="$model" -DateTimeOriginal="$taken" -ModifyDate="$taken" \
    -ISO=$((100 * (1 + seed % 4))) -FNumber="${apertures[seed % 5]}" -ExposureTime="1/$((60 * (1 + seed % 8)))" \
    -FocalLength="$((18 + seed * 7 % 90))" -IPTC:Caption-Abstract="$caption" "$file"
}

photo "$out/01-morgen-am-see.jpg" 1200 900 11 '#F7C59F' '#FBE7C6' '#FFF3D6' '#9C8AA5' '#4E5D6C' '#2B3A47' "Morgen am See" Canon "EOS 500D"
photo "$out/02-almwiese.jpg" 1200 900 23 '#6FA8DC' '#D7ECF7' '#FFFDF0' '#8FA9B8' '#5E8C4A' '#3F6B34' "Almwiese im Juli" Nikon "D90"
photo "$out/03-wueste.jpg" 1200 800 31 '#F6A04D' '#FCE1A8' '#FFF6E0' '#D98C5F' '#B5653A' '#7A3E22' "Dünen bei Sonnenuntergang" Canon "EOS 5D Mark II"
photo "$out/04-mondnacht.jpg" 1200 900 47 '#0B1633' '#2C3E73' '#E8EEF7' '#1F2B4D' '#121A30' '#080D1A' "Mondnacht" Sony "DSLR-A700"
photo "$out/05-gipfelweg.jpg" 800 1200 53 '#8EC5E8' '#EAF6FC' '#FFFFFF' '#7C98A8' '#4C6B57' '#2E4537' "Der Weg zum Gipfel" Nikon "D300"
photo "$out/06-herbsttal.jpg" 1200 900 67 '#C9D6DF' '#F2E6D0' '#FFF8EA' '#C08552' '#8C4A2F' '#4F2A1A' "Herbst im Tal" Olympus "E-620"
photo "$out/07-kueste.jpg" 1200 675 83 '#5DA9E9' '#CFE8F7' '#FFFBEA' '#6C8EA4' '#2F6F8F' '#1D4E6B' "An der Küste" Panasonic "DMC-FZ38"
photo "$out/08-abendrot.jpg" 1200 900 97 '#5B2A86' '#F28C5A' '#FFD9A0' '#7B3F6E' '#3E2A4F' '#1E1630' "Abendrot über den Hügeln" Nikon "D700"
photo "$out/09-fjord.jpg" 800 1200 101 '#7FA7C9' '#DCE8F2' '#FFFFFF' '#5F7F95' '#36556B' '#1E3444' "Fjord am Mittag" Sony "NEX-5"
photo "$out/10-lavendel.jpg" 1200 900 113 '#9FC3E6' '#F3E9F7' '#FFFDF5' '#9A8FB8' '#7A5C9E' '#4B3470' "Lavendelfelder" Canon "PowerShot G11"
photo "$out/11-gewitter.jpg" 1200 900 127 '#3D4752' '#8D99A6' '#D9DEE3' '#56606B' '#343B44' '#1E2329' "Vor dem Gewitter" Pentax "K-7"
photo "$out/12-morgennebel.jpg" 1200 900 131 '#B8C4CF' '#EDE6DA' '#FFF9EE' '#A9B3B8' '#7E8C86' '#56655E' "Morgennebel" Fujifilm "FinePix S100FS"
photo "$out/Winter/01-erster-schnee.jpg" 1200 900 71 '#A9C3D9' '#F4F8FB' '#FFFFFF' '#D5E0EA' '#B4C6D6' '#E9F0F6' "Erster Schnee" Canon "EOS 40D"
photo "$out/Winter/02-raureif.jpg" 1200 900 139 '#C7D3E0' '#F7F9FB' '#FFFFFF' '#C0CCD8' '#8FA3B5' '#DDE5EC' "Raureif am Waldrand" Canon "EOS 40D"
photo "$out/Sommer/01-hochsommer.jpg" 1200 900 149 '#4F9BE0' '#CDE6F8' '#FFFBE0' '#86A6B5' '#6C9A3F' '#4A7330' "Hochsommer" Nikon "D5000"
photo "$out/Sommer/Am See/01-steg.jpg" 1200 900 151 '#F0A35E' '#FBDDB4' '#FFE9C2' '#9E7D8E' '#3D6E8F' '#24465E' "Steg bei Sonnenuntergang" Nikon "D5000"
photo "$out/Sommer/Am See/02-boot.jpg" 800 1200 157 '#7FB0D9' '#E2EFF8' '#FFF6D8' '#7894A6' '#2F6690' '#1C425E' "Boot am Ufer" Nikon "D5000"
echo "sample photographs written to $out" >&2
