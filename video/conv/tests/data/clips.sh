#!/usr/bin/env bash
# Makes the converter's test clips with the ffmpeg command line, into the folder given as argument.
set -euo pipefail
out=${1:?folder}
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
# a picture whose top-left blocks code the frame number (block b white when bit b is set), readable after lossy
# coding
src() {
  local w=$1 h=$2 d=$3 g
  g="testsrc2=size=${w}x${h}:rate=25:duration=${d},format=yuv420p,drawbox=x=0:y=0:w=${w}:h=24:color=black:t=fill"
  for b in 0 1 2 3 4 5 6 7; do
    g+=",drawbox=x=$((4 + 23 * b)):y=4:w=16:h=16:color=white:t=fill:enable='mod(floor(n/$((1 << b))),2)'"
  done
  printf '%s' "$g"
}
pids=()
# as the webcam window captures: MJPEG in AVI, 640x480, 25 frame/s, 5 s; and the same with sound
ff -f lavfi -i "$(src 640 480 5)" -c:v mjpeg -q:v 3 -pix_fmt yuvj422p capture.avi & pids+=($!)
ff -f lavfi -i "$(src 640 480 5)" -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=5" \
  -c:v mjpeg -q:v 3 -pix_fmt yuvj422p -c:a pcm_s16le -ac 1 capture_son.avi & pids+=($!)
# two clips put side by side
ff -f lavfi -i "$(src 320 240 2)" -c:v libx264 -preset veryfast gauche.mp4 & pids+=($!)
ff -f lavfi -i "testsrc=size=320x240:rate=25:duration=2" -c:v libx264 -preset veryfast -pix_fmt yuv420p droite.mp4 & pids+=($!)
# two video streams of different sizes
ff -f lavfi -i "$(src 320 240 2)" -f lavfi -i "testsrc=size=640x480:rate=25:duration=2" \
  -map 0:v -map 1:v -c:v libx264 -preset veryfast -pix_fmt yuv420p deuxvideos.mkv & pids+=($!)
# 44.1 kHz stereo sound that decodes to float planar
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=2" \
  -filter_complex "[0:a][1:a]amerge=inputs=2" -c:a aac son441.m4a & pids+=($!)
# a 1280x720 clip for two passes
ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=2" -c:v libx264 -preset veryfast -pix_fmt yuv420p hd720.mp4 & pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done
# subtitles: a SubRip file and an MKV carrying it
printf '1\n00:00:00,200 --> 00:00:00,900\nPremier\n\n2\n00:00:01,000 --> 00:00:01,800\nSecond\n' > texte.srt
ff -i gauche.mp4 -i texte.srt -map 0:v -map 1:s -c:v copy -c:s srt soustitres.mkv
# MPEG-TS pieces joined with cat: the second written 15 s (then 2 s) after the end of the first
ff -f lavfi -i "$(src 320 240 2)" -c:v mpeg2video -q:v 4 -f mpegts piece1.ts
ff -f lavfi -i "$(src 320 240 2)" -c:v mpeg2video -q:v 4 -output_ts_offset 17 -f mpegts piece15.ts
ff -f lavfi -i "$(src 320 240 2)" -c:v mpeg2video -q:v 4 -output_ts_offset 4 -f mpegts piece2.ts
cat piece1.ts piece15.ts > saut15.ts
cat piece1.ts piece2.ts > saut2.ts
# MPEG-TS of a 25 frame/s clip (time base 1/90000) for copying into AVI
ff -f lavfi -i "$(src 320 240 2)" -c:v libx264 -preset veryfast -f mpegts h264.ts
# bad input
printf 'Ceci est un texte, pas une vidéo.\n' > texte.avi
: > vide.mp4
