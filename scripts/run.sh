#!/usr/bin/env bash
# Builds Vexmetra and starts it on the file given (make run FILE=...), else on the example of examples/.
# Installs the Debian packages that are missing first; the build is the same as the tests' (build/).
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -gt 0 ] && [ -n "$1" ]; then
  # a name relative to where make was called from
  fichier="$(realpath -m -- "$1")"
else
  fichier="$racine/examples/condensateur.kv3"
fi
cd "$racine"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vexmetra
exec build/vexmetra "$fichier"
