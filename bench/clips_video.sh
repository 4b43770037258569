#!/usr/bin/env bash
# The clips of the video benchmarks, into the folder given: 1920x1080, 25 frame/s, 10 s of H.264 with a key frame
# every 50 frames, as MP4 and as MKV.
set -euo pipefail
cd "${1:?folder}"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=10" \
  -c:v libx264 -preset veryfast -g 50 -bf 2 -pix_fmt yuv420p clip.mp4
ffmpeg -nostdin -hide_banner -loglevel error -y -i clip.mp4 -c copy clip.mkv
