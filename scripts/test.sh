#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ with warnings as errors, checks the layout of the
# sources, and runs every test headless; meanwhile, where clang is installed, builds everything
# once more with it (build-clang/: no sanitizers, no debug information, warnings as errors, its
# tests not run).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
tarvion_install_packages clang-format
bash scripts/check_format.sh
# gold (binutils, which g++ brings) links the large sanitized test binaries in half the time of
# the default linker; the last of them is the build's last step.
link=()
command -v ld.gold >/dev/null 2>&1 && link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold)
if ! cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTARVION_SANITIZE=ON \
    -DTARVION_TESTS=ON -DTARVION_WERROR=ON "${link[@]}" || ! cmake --build build-asan -j"$(nproc)"; then
    exit 1
fi
# The program must build with GCC and clang alike: clang warns of what GCC does not. The tests
# spend most of their time waiting on the line, so that build runs beside them, at the lowest
# priority to keep their pauses on time (beside the sanitizer build it would only slow it: the
# two share the processors' caches whatever the priority); it says nothing unless it fails. It
# precompiles the common headers (TARVION_PCH), which halves its work; the sanitizer build does
# not, so a file that leaves out an include still fails there.
clang_pid=""
if command -v clang++ >/dev/null 2>&1; then
    (
        CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=None -DTARVION_TESTS=ON \
            -DTARVION_WERROR=ON -DTARVION_PCH=ON "${link[@]}" >/dev/null &&
            nice -n 19 cmake --build build-clang -j"$(nproc)"
    ) >build-clang.log 2>&1 &
    clang_pid=$!
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Many entries mostly wait on the line, not on the processor: four entries a processor overlap
# those waits, where two left the processors half idle; beside the clang build, two, which leave
# it the processors it needs to end with the tests. CTest starts the longest first.
entries=$(($(nproc) * 4))
[ -z "$clang_pid" ] || entries=$(($(nproc) * 2))
status=0
(cd build-asan && ctest --output-on-failure -j"$entries" "$@") || status=$?
if [ -n "$clang_pid" ] && ! wait "$clang_pid"; then
    grep -E -A3 'error|FAILED' build-clang.log | head -60 >&2 || tail -40 build-clang.log >&2
    echo "The build with clang failed (build-clang.log)." >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
