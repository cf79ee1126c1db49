#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ with warnings as errors, checks the layout of the
# sources, builds everything once more with clang where it is installed (build-clang/: no
# sanitizers, warnings as errors, its tests not run), and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
tarvion_install_packages clang-format
bash scripts/check_format.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVION_SANITIZE=ON -DTARVION_TESTS=ON -DTARVION_WERROR=ON
cmake --build build-asan -j"$(nproc)"
# The program must build with GCC and clang alike: clang warns of what GCC does not.
if command -v clang++ >/dev/null 2>&1; then
    CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVION_TESTS=ON -DTARVION_WERROR=ON
    cmake --build build-clang -j"$(nproc)"
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd build-asan
ctest --output-on-failure -j"$(nproc)" "$@"
