#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; run as root, the tests of files, start-up,
# patients and network rules run a second time as an ordinary user (scripts/test-as-user.sh).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh -DTAVELOR_WERROR=ON
status=0
(cd build && ctest --output-on-failure -j"$(nproc)") || status=1
if [ "$(id -u)" -eq 0 ]; then
    scripts/test-as-user.sh build || status=1
fi
exit $status
