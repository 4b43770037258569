#!/usr/bin/env bash
# The one list of Debian packages the project needs. Installs only what is missing; root or sudo; no questions.
set -euo pipefail

PACKAGES=(
  # build
  g++ cmake ninja-build ccache make pkg-config
  # tests, fuzzing, benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # the Python tab: Debian's CPython embedded through pybind11
  python3-dev pybind11-dev
  # reference checks (sox makes and decodes the WAV fixtures)
  python3 python3-numpy python3-scipy python3-sympy python3-statsmodels python3-pandas sox
  # propagated uncertainties checked against an outside library
  python3-uncertainties
  # reference data of the foreign readers: astropy's FITS and VOTable readers and its sample files; astropy and
  # fitsverify also check the FITS files the writer makes
  python3-astropy fitsverify
  # kvx documents written by the tests are checked by xmllint
  libxml2-utils
  # the board scope's channel formulas (muparser); benchmark references
  libmuparser-dev libfftw3-dev libgsl-dev
  # Qt libraries (platform/ and the windows); tests: user folders, pseudo-terminal pairs as serial ports
  qt6-base-dev qt6-serialport-dev qt6-svg-dev xdg-user-dirs socat
  # the serial board simulator of the acquisition tests
  python3-serial
  # the webcam of the light intensity window: libv4l2 converts the camera formats to RGB; v4l-utils reads back controls
  libv4l-dev v4l-utils
  # Qt's own texts (standard buttons, file and print dialogs) in French
  qt6-translations-l10n
  # printing tests: PDF pages read back as text; graph pictures checked by programs we did not write
  poppler-utils python3-pil libxml2-utils librsvg2-bin
  # the curve digitiser's graph pictures, drawn with known axes
  python3-matplotlib
  # graph tests: the fixed font
  fonts-dejavu-core
  # graph exports: the metafile's records checked by libuemf, the vector copy's SVG, sounds read back by sox, the
  # LaTeX pictures compiled by pdflatex with pgfplots, the metafile rendered by LibreOffice Draw
  libuemf-dev qt6-svg-dev sox libreoffice-draw
  texlive-latex-base texlive-latex-recommended texlive-pictures texlive-lang-french cm-super-minimal
  # exchange tests: spreadsheet text written by a spreadsheet (reference files, exports read back) and the
  # rich-text copies read back as text
  libreoffice-calc-nogui unrtf
  # oscilloscope waveforms: the HDF5 C library the reader links, h5dump to look at files, h5py for the reference
  # files and values
  libhdf5-dev hdf5-tools python3-h5py
  # desktop registration: the .desktop checker, the file-type database, the desktop's own file-type tool
  desktop-file-utils shared-mime-info xdg-utils
  # video: Debian's FFmpeg 5.1 libraries, the command line that makes the test clips and gives the references, and
  # an X server for the screen-capture test
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libavfilter-dev libavdevice-dev libswresample-dev
  ffmpeg xvfb xauth
  # sound output (Qt's audio sink speaks to PulseAudio); its smoke test runs a private daemon with a null sink
  qt6-multimedia-dev pulseaudio pulseaudio-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
