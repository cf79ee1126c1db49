#!/usr/bin/env bash
# Fails when a C++ file of the tree is not as .clang-format lays it out; prints the first
# differences. Reformat with: clang-format -i $(git ls-files '*.cpp' '*.h')
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror $files 2>/tmp/tarvion-format.$$; then
    head -40 /tmp/tarvion-format.$$ >&2
    rm -f /tmp/tarvion-format.$$
    echo "Some files are not formatted; run: clang-format -i \$(git ls-files '*.cpp' '*.h')" >&2
    exit 1
fi
rm -f /tmp/tarvion-format.$$
echo "format: every C++ file as .clang-format lays it out"
