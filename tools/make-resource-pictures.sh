#!/usr/bin/env bash
# Draws every picture of the template library from code with ImageMagick:
# the navigation buttons of each template, the album folder picture, the
# button sets for own web pages with their previews, and the background of the
# template preview. Run it again after changing a colour or a shape here; the
# results are committed under resources/.
set -euo pipefail
cd "$(dirname "$0")/.."
R=resources
command -v convert >/dev/null || { echo "ImageMagick's convert is missing (tools/install-deps.sh)" >&2; exit 1; }

# ---- Glyphs, drawn in a 64 x 64 box ----
# Solid glyphs are filled shapes; line glyphs are strokes with round ends.
solid_glyph() {
  case $1 in
    first) echo "rectangle 15,18 21,46 polygon 47,17 24,32 47,47" ;;
    back|rev) echo "polygon 41,16 18,32 41,48" ;;
    next|for) echo "polygon 23,16 46,32 23,48" ;;
    last) echo "polygon 17,17 40,32 17,47 rectangle 43,18 49,46" ;;
    play) echo "polygon 22,14 50,32 22,50" ;;
    pause) echo "rectangle 19,17 28,47 rectangle 36,17 45,47" ;;
    home) echo "polygon 32,12 52,30 46,30 46,50 36,50 36,38 28,38 28,50 18,50 18,30 12,30" ;;
    up) echo "polygon 32,12 52,33 40,33 40,51 24,51 24,33 12,33" ;;
  esac
}
line_glyph() {
  case $1 in
    first) echo "polyline 42,17 27,32 42,47 line 20,17 20,47" ;;
    back|rev) echo "polyline 38,16 22,32 38,48" ;;
    next|for) echo "polyline 26,16 42,32 26,48" ;;
    last) echo "polyline 22,17 37,32 22,47 line 44,17 44,47" ;;
    play) echo "polygon 24,16 47,32 24,48" ;;
    pause) echo "line 25,18 25,46 line 39,18 39,46" ;;
    home) echo "polyline 13,31 32,14 51,31 polyline 19,26 19,49 45,49 45,26" ;;
    up) echo "polyline 17,31 32,16 47,31 line 32,17 32,49" ;;
  esac
}

# button OUT WIDTH HEIGHT SHAPE SHAPE_COLOUR STYLE GLYPH GLYPH_COLOUR MATTE
# SHAPE: none, circle, round (rounded square) or box (the whole picture).
# MATTE: "none" keeps hard transparency (for pictures that pages show at half
# size, which smooths the edges); a colour blends the edges into it first.
button() {
  local out=$1 w=$2 h=$3 shape=$4 shape_colour=$5 style=$6 glyph=$7 glyph_colour=$8 matte=$9
  local k=4 W=$(($2 * 4)) H=$(($3 * 4))
  local side=$((h < w ? h : w)) gx gy s shape_draw=""
  s=$(echo "scale=4; $side * $k / 64" | bc)
  gx=$(( (W - side * k) / 2 )); gy=$(( (H - side * k) / 2 ))
  case $shape in
    circle) shape_draw="circle $((W / 2)),$((H / 2)) $((W / 2)),$((H / 2 - side * k / 2 + k))" ;;
    round) shape_draw="roundrectangle $k,$k $((W - k - 1)),$((H - k - 1)) $((side * k / 5)),$((side * k / 5))" ;;
    box) shape_draw="rectangle 0,0 $((W - 1)),$((H - 1))" ;;
  esac
  local glyph_args
  if [ "$style" = line ]; then
    glyph_args=(-fill none -stroke "$glyph_colour" -strokewidth 5
      -draw "translate $gx,$gy scale $s,$s stroke-linecap round stroke-linejoin round $(line_glyph "$glyph")")
    [ "$glyph" = play ] && glyph_args=(-fill "$glyph_colour" -stroke "$glyph_colour" -strokewidth 3
      -draw "translate $gx,$gy scale $s,$s stroke-linejoin round $(line_glyph play)")
  else
    glyph_args=(-fill "$glyph_colour" -stroke none -draw "translate $gx,$gy scale $s,$s $(solid_glyph "$glyph")")
  fi
  local draw_shape=()
  [ -n "$shape_draw" ] && draw_shape=(-fill "$shape_colour" -stroke none -draw "$shape_draw")
  if [ "$matte" = none ]; then
    convert -size "${W}x${H}" xc:none "${draw_shape[@]}" "${glyph_args[@]}" \
      -resize "${w}x${h}!" -channel A -threshold 50% +channel "$out"
  else
    # Blend the soft edges into the matte, then make only the untouched matte
    # transparent: the button looks smooth on pages of that colour.
    convert -size "${W}x${H}" xc:none "${draw_shape[@]}" "${glyph_args[@]}" \
      -resize "${w}x${h}!" -background "$matte" -alpha remove -alpha off \
      -fill "$matte" -opaque "$matte" -transparent "$matte" "$out"
  fi
}

# ---- Buttons of the templates (shown at half their size by the pages) ----
# template_buttons TYPE SHAPE SHAPE_COLOUR STYLE GLYPH_COLOUR GLYPH...
template_buttons() {
  local type=$1 shape=$2 shape_colour=$3 style=$4 glyph_colour=$5; shift 5
  local dir=$R/DRAFTS/$type/gvr_image_folder g
  mkdir -p "$dir"
  for g in "$@"; do
    button "$dir/$g.gif" 64 64 "$shape" "$shape_colour" "$style" "$g" "$glyph_colour" none
  done
}
album_glyphs=(home up first back next last)
slide_glyphs=(first back next last)
script_glyphs=(first back play pause next last)

# Light templates with free colours: white glyphs on a disc that the style sheet
# paints in the link colour.
template_buttons 1001 none none solid '#FFFFFF' "${album_glyphs[@]}"
template_buttons 1002 round '#2A2E35' line '#E0A84A' "${album_glyphs[@]}"
template_buttons 1003 none none line '#2B2B2B' "${album_glyphs[@]}"
template_buttons 7001 none none solid '#FFFFFF' "${album_glyphs[@]}" play
template_buttons 7002 circle '#1C2A40' line '#4FC1B0' "${album_glyphs[@]}" play
template_buttons 4001 none none solid '#FFFFFF' "${slide_glyphs[@]}"
template_buttons 4002 none none line '#E8E8E8' "${slide_glyphs[@]}"
template_buttons 5001 round '#5B4636' solid '#F3E9D8' "${script_glyphs[@]}"
template_buttons 5002 none none solid '#FFFFFF' "${script_glyphs[@]}"
# In the script slideshows "play" is a solid triangle, so the single steps
# are drawn as chevrons.
for g in back next; do
  button $R/DRAFTS/5001/gvr_image_folder/$g.gif 64 64 round '#5B4636' line "$g" '#F3E9D8' none
  button $R/DRAFTS/5002/gvr_image_folder/$g.gif 64 64 none none line "$g" '#FFFFFF' none
done
template_buttons 6001 circle '#2B2B2B' solid '#F2C14E' "${slide_glyphs[@]}"
# The page slideshows have a play control too: their single steps are
# chevrons as well, so that no one takes "next" for "play".
for g in back next; do
  button $R/DRAFTS/4001/gvr_image_folder/$g.gif 64 64 none none line "$g" '#FFFFFF' none
  button $R/DRAFTS/6001/gvr_image_folder/$g.gif 64 64 circle '#2B2B2B' line "$g" '#F2C14E' none
  button $R/DRAFTS/7001/gvr_image_folder/$g.gif 64 64 none none line "$g" '#FFFFFF' none
done

# ---- The album folder picture, shared by every type with albums ----
# Axis-parallel shapes keep the hard GIF transparency free of ragged edges.
convert -size 200x150 xc:none \
  -fill '#B7791F' -draw "roundrectangle 22,22 86,40 5,5" \
  -fill '#C98A2A' -draw "roundrectangle 22,32 178,128 7,7" \
  -fill '#FFFFFF' -draw "rectangle 36,40 150,112" \
  -fill '#E9EEF3' -draw "rectangle 50,30 164,100" \
  -fill '#FFFFFF' -draw "rectangle 54,34 160,96" \
  -fill '#8FB8DE' -draw "rectangle 58,38 156,70" \
  -fill '#6C9A5B' -draw "polygon 58,92 58,74 80,58 102,76 124,62 156,80 156,92" \
  -fill '#F1B64A' -draw "roundrectangle 16,76 184,134 7,7" \
  -fill '#E3A63B' -draw "rectangle 16,126 184,134" \
  -fill '#F7CE7C' -draw "rectangle 24,82 176,85" \
  -channel A -threshold 50% +channel $R/DRAFTS/folder.gif

# ---- Button sets for own web pages ----
# ctrl_set NUMBER NAME WIDTH HEIGHT SHAPE SHAPE_COLOUR STYLE GLYPH_COLOUR MATTE
ctrl_set() {
  local id=$1 name=$2 w=$3 h=$4 shape=$5 shape_colour=$6 style=$7 glyph_colour=$8 matte=$9
  local dir=$R/CTRL/$id g
  mkdir -p "$dir"
  # pause, for (also "play"), back and next serve the slideshow; rev and for
  # turn the pages of the other two types.
  for g in home first rev for last up pause; do
    button "$dir/$g.gif" "$w" "$h" "$shape" "$shape_colour" "$style" "$g" "$glyph_colour" "$matte"
  done
  local step=line; [ "$style" = line ] && step=solid
  button "$dir/back.gif" "$w" "$h" "$shape" "$shape_colour" "$step" back "$glyph_colour" "$matte"
  button "$dir/next.gif" "$w" "$h" "$shape" "$shape_colour" "$step" next "$glyph_colour" "$matte"
  printf '[CTRL]\nDE=%s\nID=%d\nSIZEX=%d\nSIZEY=%d\n' "$name" "$((10#$id))" "$w" "$h" >"$R/CTRL/$id.config"
  # The preview: three buttons on magenta, which the selection list treats as
  # transparent.
  convert -size 80x48 xc:magenta \
    \( "$dir/first.gif" -background magenta -alpha remove -alpha off -resize 24x24 \) -gravity west -geometry +2+0 -composite \
    \( "$dir/for.gif" -background magenta -alpha remove -alpha off -resize 24x24 \) -gravity center -composite \
    \( "$dir/last.gif" -background magenta -alpha remove -alpha off -resize 24x24 \) -gravity east -geometry +2+0 -composite \
    -type TrueColor "BMP3:$dir/_gvr.bmp"
}
ctrl_set 0101 "Blau rund" 32 32 circle '#2F6DB5' solid '#FFFFFF' '#FFFFFE'
ctrl_set 0102 "Grau eckig" 28 28 box '#D5D8DC' line '#33373D' none
ctrl_set 0103 "Nacht und Bernstein" 40 26 box '#22252A' solid '#F2B33D' none

# ---- Background of the template preview ----
mkdir -p $R/IMAGES
convert -size 48x48 xc:'#EEF0F3' \
  -stroke '#E4E7EC' -strokewidth 2 -draw "line 0,48 48,0" -draw "line -24,24 24,-24" -draw "line 24,72 72,24" \
  $R/IMAGES/tback.png
echo "resource pictures written"
