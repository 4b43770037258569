#!/usr/bin/env bash
# Makes the test videos with the ffmpeg command line, into the folder given as argument.
# Every clip is testsrc2 with its frame number written on it and, along the top edge, a row of ten 16x16 blocks:
# block b is white when bit b of the frame number is set, so a test reads the index of any decoded picture,
# through lossy codecs too.
set -euo pipefail
out=${1:?folder}
mkdir -p "$out"
cd "$out"
police=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# source <width> <height> <seconds> [rate]: the lavfi graph of a coded clip
source() {
  local w=$1 h=$2 d=$3 r=${4:-25}
  local g="testsrc2=size=${w}x${h}:rate=${r}:duration=${d},format=yuv420p"
  g+=",drawtext=fontfile=${police}:text='%{frame_num}':x=(w-tw)/2:y=h/2:fontsize=40:fontcolor=white:box=1:boxcolor=black"
  g+=",drawbox=x=0:y=0:w=${w}:h=24:color=black:t=fill"
  local b
  for b in 0 1 2 3 4 5 6 7 8 9; do
    g+=",drawbox=x=$((4 + 23 * b)):y=4:w=16:h=16:color=white:t=fill:enable='mod(floor(n/$((1 << b))),2)'"
  done
  printf '%s' "$g"
}

# the clips are independent: made side by side
pids=()
ff -f lavfi -i "$(source 320 240 2)" -c:v libx264 -g 12 -bf 2 -pix_fmt yuv420p h264.mp4 & pids+=($!)
ff -f lavfi -i "$(source 320 240 2)" -c:v mpeg4 -vtag XVID -q:v 3 mpeg4.avi & pids+=($!)
ff -f lavfi -i "$(source 320 240 2)" -c:v mjpeg -q:v 3 -pix_fmt yuvj420p mjpeg.avi & pids+=($!)
ff -f lavfi -i "$(source 320 240 2)" -c:v libvpx-vp9 -b:v 400k -deadline realtime -cpu-used 8 vp9.webm & pids+=($!)
ff -f lavfi -i "$(source 320 240 2)" -c:v mpeg2video -q:v 3 -g 12 -bf 2 -f mpeg mpeg2.mpg & pids+=($!)
printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=un\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=deux\n' > chapitres.txt
ff -f lavfi -i "$(source 320 240 2)" -i chapitres.txt -map_metadata 1 -map_chapters 1 -map 0:v \
  -c:v libx265 -x265-params log-level=error -preset ultrafast hevc.mkv & pids+=($!)
ff -f lavfi -i "$(source 320 240 2)" -c:v wmv2 -q:v 3 wmv2.wmv & pids+=($!)
ff -f lavfi -i "$(source 320 240 1)" -c:v libx264 -g 12 droit.mp4 & pids+=($!)
# variable rate: frames 20 to 29 of a 25 frame/s source dropped, the others keep their times
ff -f lavfi -i "$(source 320 240 2),select='not(between(n\,20\,29))'" -vsync vfr -c:v libx264 -g 12 -bf 2 vfr.mp4 & pids+=($!)
ff -f lavfi -i "$(source 854 480 1)" -c:v libx264 -g 12 large.mp4 & pids+=($!)
ff -f lavfi -i "$(source 240 320 1)" -c:v libx264 -g 12 portrait.mp4 & pids+=($!)
ff -f lavfi -i "sine=frequency=440:duration=1" -c:a aac son.m4a & pids+=($!)
ff -f lavfi -i "$(source 320 240 1)" -frames:v 1 -c:v libx264 une.mp4 & pids+=($!)
# targets to follow: a white background with still grey boxes, a red 12x12 square thrown across it (its path given
# by the overlay's expressions of the frame number) and a blue square that stays still; lossless and H.264
cible="color=white:s=320x240:r=25:d=2,drawbox=x=260:y=20:w=40:h=40:color=gray:t=fill"
cible+=",drawbox=x=130:y=200:w=30:h=30:color=gray:t=fill,drawbox=x=250:y=180:w=12:h=12:color=blue:t=fill[fond]"
cible+=";color=red:s=12x12:r=25:d=2[carre];[fond][carre]overlay=x=20+4*n:y=40+floor(n*n/16):eval=frame"
ff -f lavfi -i "$cible" -c:v ffv1 -pix_fmt bgr0 cible.mkv & pids+=($!)
ff -f lavfi -i "$cible" -c:v libx264 -pix_fmt yuv420p -g 12 cible.mp4 & pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done
# rotated as a phone records: the command line turns the tag into a display matrix when it copies the stream
for r in 90 180 270 -90; do
  ff -i droit.mp4 -c copy -metadata:s:v:0 rotate=$r "rot$r.mp4" & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
# bad input
: > vide.mp4
head -c 4096 h264.mp4 > tronque.mp4
printf 'Ceci est un texte, pas une vidéo.\n' > texte.mp4
# an AVI whose video FourCC no decoder knows (the muxer refuses the tag: patched in the header)
{ head -c 4096 mpeg4.avi | LC_ALL=C sed 's/XVID/ZZZZ/g'; tail -c +4097 mpeg4.avi; } > inconnu.avi
cp h264.mp4 "nom d'été \"guillemets\".mp4"
# no frame rate: the one frame of une.mp4 lasts 0 in its sample table (stts), so the stream gives neither a base nor
# an average rate
stts=$(LC_ALL=C grep -obUa stts une.mp4 | head -n 1 | cut -d: -f1)
cp une.mp4 sanscadence.mp4
printf '\0\0\0\0' | dd of=sanscadence.mp4 bs=1 seek=$((stts + 16)) conv=notrunc status=none
