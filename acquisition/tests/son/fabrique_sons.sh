#!/bin/sh
# Test sounds of the sound window, made with sox and the ffmpeg command line into the folder given.
set -eu
d="$1"
mkdir -p "$d"
cd "$d"
# PCM WAV: every sample width, mono and stereo, around the 44,100 samples that decide an immediate hand-over
for b in 8 16 24 32; do
  sox -r 44100 -c 1 -n -b "$b" "mono$b.wav" synth 44100s sine 440 vol 0.5
done
sox -r 44100 -c 1 -n -b 32 -e floating-point monofloat.wav synth 44100s sine 440 vol 0.5
sox -r 44100 -c 1 -n -b 16 court.wav synth 44099s sine 440 vol 0.5
sox -r 44100 -c 2 -n -b 16 stereo.wav synth 44100s sine 440 sine 660 vol 0.5
sox -r 44100 -c 2 -n -b 16 stereocourt.wav synth 44099s sine 440 sine 660 vol 0.5
sox -r 22050 -c 1 -n -b 16 lent.wav synth 100000s sine 100 vol 0.5
# full scale: +1 and -1 as the 24-bit and float files hold them
sox -r 44100 -c 1 -n -b 24 pleine24.wav synth 44100s square 50
sox -r 44100 -c 1 -n -b 32 -e floating-point pleinefloat.wav synth 44100s square 50
# compressed: a 440 Hz tone and a chirp, 2 s
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" -ac 1 -c:a libmp3lame -b:a 128k la440.mp3
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" -ac 2 -c:a aac -b:a 128k -f adts la440.aac
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" -ac 2 -c:a aac -b:a 128k la440.m4a
ff -f lavfi -i "aevalsrc=0.5*sin(2*PI*(200+400*t)*t):s=48000:d=2" -ac 2 -c:a libmp3lame -b:a 160k chirp.mp3
ff -f lavfi -i "aevalsrc=0.5*sin(2*PI*(200+400*t)*t):s=48000:d=2" -ac 2 -c:a aac chirp.mp4
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" -filter_complex "[0]asplit=6[a][b][c][d][e][f];[a][b][c][d][e][f]join=inputs=6:channel_layout=5.1" -c:a aac sixvoies.aac
# a video stream and no sound
ff -f lavfi -i "color=c=red:s=64x48:d=1" -c:v mpeg4 muet.mp4
# cut in its middle
head -c 16000 la440.mp3 > coupe.mp3
# WAV files the reader refuses: A-law, 12 bits per sample, no data chunk
sox -r 8000 -c 1 -n -e a-law alaw.wav synth 100s sine 440
/usr/bin/python3 -c "
import struct
fmt = struct.pack('<HHIIHH', 1, 1, 8000, 16000, 2, 12)
donnees = bytes(200)
corps = b'WAVE' + b'fmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(donnees)) + donnees
open('douze.wav', 'wb').write(b'RIFF' + struct.pack('<I', len(corps)) + corps)
"
head -c 36 mono16.wav > sansdonnees.wav
# a rate above what the window takes, under a compressed sound's name
sox -r 400000 -c 1 -n -b 16 -t wav rapide.aac synth 1000s sine 440
printf 'Ceci est un texte, pas un son.\n' > texte.mp3
# long enough to be decimated on hand-over, and past the window's cap
sox -r 44100 -c 2 -n -b 16 grand.wav synth 2200000s sine 440 sine 1000 vol 0.7
sox -r 22050 -c 1 -n -b 16 grand22.wav synth 2200000s sine 440 vol 0.7
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=100" -ac 1 -c:a libmp3lame -b:a 32k long.mp3
