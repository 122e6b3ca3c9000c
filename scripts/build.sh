#!/usr/bin/env bash
# Configures and builds under build/: the targets named, or everything. Arguments of the form
# -DNAME=VALUE go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
configure=()
targets=()
for arg in "$@"; do
    case "$arg" in
        -D*) configure+=("$arg") ;;
        *) targets+=(--target "$arg") ;;
    esac
done
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}"
cmake --build build -j"$(nproc)" "${targets[@]}"
