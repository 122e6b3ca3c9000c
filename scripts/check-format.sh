#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or bench/ differs from the project's .clang-format.
# Usage: scripts/check-format.sh [folder]   (the checkout to check; this one by default)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"
if ! command -v clang-format >/dev/null; then
    echo "clang-format is missing: scripts/install-deps.sh installs it." >&2
    exit 1
fi
mapfile -d '' files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
# --dry-run --Werror prints each difference and exits non-zero when there is one.
if clang-format --style=file --dry-run --Werror "${files[@]}"; then
    echo "${#files[@]} files follow .clang-format."
else
    echo "Some files differ from .clang-format: run clang-format -i on them." >&2
    exit 1
fi
