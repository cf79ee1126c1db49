#!/usr/bin/env bash
# Fails when a C++ file of the tree is not as .clang-format lays it out (prints the first
# differences; reformat with: clang-format -i $(git ls-files '*.cpp' '*.h')), or when a file of
# src/ or app/ includes a path with "../": such an include leaves its layer's folder and would
# reach a header the layer's include root keeps out of reach.
set -euo pipefail
cd "$(dirname "$0")/.."
failed=0

files=$(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror $files 2>/tmp/tarvion-format.$$; then
    head -40 /tmp/tarvion-format.$$ >&2
    echo "Some files are not formatted; run: clang-format -i \$(git ls-files '*.cpp' '*.h')" >&2
    failed=1
fi
rm -f /tmp/tarvion-format.$$

mapfile -t sources < <(git ls-files src app)
status=0
includes=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\./' -- "${sources[@]}") || status=$?
if [ "$status" -gt 1 ]; then
    echo "the include check could not read the sources" >&2
    exit "$status"
fi
if [ "$status" -eq 0 ]; then
    while IFS=: read -r file line text; do
        echo "$file:$line: $text -- an include with \"../\" leaves its layer's folder;" \
            "include \"<layer>/file.h\" through the layer's include root instead" >&2
    done <<<"$includes"
    failed=1
fi

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "format: every C++ file as .clang-format lays it out; no include of src/ or app/ leaves its layer"
