#!/usr/bin/env bash
# Installs what is missing, builds the program alone (not the tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh tavelorpro
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display available: starting the program under Xvfb (a virtual screen)."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/tavelorpro "$@"
fi
exec build/tavelorpro "$@"
