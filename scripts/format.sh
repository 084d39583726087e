#!/bin/bash
# Lays out every C++ file of the tree by the root .clang-format (or the files named).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
    clang-format -i "$@"
else
    git ls-files '*.cpp' '*.h' | xargs -P"$(nproc)" -n 20 clang-format -i
fi
