#!/usr/bin/env bash
# The clips of the converter's benchmarks, into the folder given: a 640x480 MJPEG AVI as the webcam window captures
# (5 s, 25 frame/s), a 1920x1080 H.264 clip of 10 s and a 1280x720 one of 5 s.
set -euo pipefail
cd "${1:?folder}"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
ff -f lavfi -i "testsrc2=size=640x480:rate=25:duration=5" -c:v mjpeg -q:v 3 -pix_fmt yuvj422p capture.avi
ff -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=10" -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p hd1080.mp4
ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=5" -c:v libx264 -preset veryfast -pix_fmt yuv420p hd720.mp4
