#!/usr/bin/env bash
# Draws the card window's art with ImageMagick: the long-text editor's icon (223), the card
# window's small image strips (180 at 16 pixels, 181 at 32 pixels) and the card view's link
# icons (185); green is transparent.
# Our own drawing, no outside sources. Run from the repository root; the results are checked in.
set -euo pipefail
out=resources
page() {  # size -> a sheet of paper with lines of text
    local s=$1 m=$(( $1 / 8 )) l
    local args=(-size "${s}x${s}" xc:none -fill white -stroke '#3465a4' -strokewidth 1
                -draw "rectangle $m,0 $((s - m - 1)),$((s - 1))" -stroke '#555753')
    for l in $(seq $((s / 4)) $((s / 6 > 1 ? s / 6 : 2)) $((s - m - 2))); do
        args+=(-draw "line $((m + 2)),$l $((s - m - 3)),$l")
    done
    convert "${args[@]}" "PNG32:$2"
}
tmp=$(mktemp -d)
page 16 "$tmp/p16.png"
page 32 "$tmp/p32.png"
convert "$tmp/p16.png" "$tmp/p32.png" "$out/icons/long_text.ico"

strip() {  # size -> done, edit, copy, delete, cancel on green
    local s=$1 q=$(( $1 / 4 )) h=$(( $1 / 2 )) w=$(( $1 > 16 ? 3 : 2 ))
    convert -size "${s}x${s}" xc:'#00ff00' -fill none -stroke '#4e9a06' -strokewidth $w \
        -draw "polyline $q,$h $((h - 1)),$((s - q)) $((s - 2)),$((q - 1))" "$tmp/a.png"
    convert -size "${s}x${s}" xc:'#00ff00' -stroke '#c4a000' -strokewidth $w \
        -draw "line 2,$((s - 3)) $((s - 3)),2" -stroke '#2e3436' -draw "point 2,$((s - 2))" "$tmp/b.png"
    convert -size "${s}x${s}" xc:'#00ff00' -fill white -stroke '#3465a4' -strokewidth 1 \
        -draw "rectangle 1,1 $((s * 5 / 8)),$((s * 5 / 8))" \
        -draw "rectangle $((s * 3 / 8)),$((s * 3 / 8)) $((s - 2)),$((s - 2))" "$tmp/c.png"
    convert -size "${s}x${s}" xc:'#00ff00' -stroke '#a40000' -strokewidth $w \
        -draw "line $q,$q $((s - q)),$((s - q))" -draw "line $((s - q)),$q $q,$((s - q))" "$tmp/d.png"
    convert -size "${s}x${s}" xc:'#00ff00' -fill none -stroke '#555753' -strokewidth $w \
        -draw "circle $h,$h $h,$((q - 1))" -draw "line $q,$q $((s - q)),$((s - q))" "$tmp/e.png"
    convert "$tmp/a.png" "$tmp/b.png" "$tmp/c.png" "$tmp/d.png" "$tmp/e.png" +append \
        -type TrueColor "BMP3:$2"
}
# The link icons of the card view: web address, e-mail, telephone, attachment.
convert -size 16x16 xc:'#00ff00' -fill '#729fcf' -stroke '#204a87' -draw "circle 7,7 7,1" \
    -fill none -draw "ellipse 7,7 3,6 0,360" -draw "line 1,7 13,7" "$tmp/w.png"
convert -size 16x16 xc:'#00ff00' -fill white -stroke '#555753' -draw "rectangle 1,3 14,12" \
    -fill none -draw "polyline 1,3 7,8 14,3" "$tmp/m.png"
convert -size 16x16 xc:'#00ff00' -fill '#2e3436' -stroke '#2e3436' \
    -draw "roundrectangle 4,1 11,14 2,2" -fill '#babdb6' -draw "rectangle 6,3 9,6" \
    -fill white -draw "point 6,9" -draw "point 9,9" -draw "point 6,11" -draw "point 9,11" "$tmp/t.png"
convert -size 16x16 xc:'#00ff00' -fill none -stroke '#555753' -strokewidth 1 \
    -draw "roundrectangle 5,1 10,14 2,2" -draw "line 7,4 7,11" -draw "line 8,4 8,11" "$tmp/p.png"
convert "$tmp/w.png" "$tmp/m.png" "$tmp/t.png" "$tmp/p.png" +append -type TrueColor \
    "BMP3:$out/bitmaps/link_icons.bmp"

strip 16 "$out/bitmaps/card_bar16.bmp"
strip 32 "$out/bitmaps/card_bar32.bmp"
rm -rf "$tmp"
