#!/usr/bin/env bash
# Sets up a fresh machine, builds Nimbix and starts it. Arguments are passed to Nimbix (for
# example /HideToTray). Its settings and browser data live beside the program, in build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
if [ "$(id -u)" -eq 0 ]; then
  # The web engine's own sandbox cannot run as root.
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec build/bin/Nimbix "$@"
