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
# the default linker.
link=()
command -v ld.gold >/dev/null 2>&1 && link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTARVION_SANITIZE=ON \
    -DTARVION_TESTS=ON -DTARVION_WERROR=ON "${link[@]}" || exit 1

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Most entries wait on the line, not on the processor, so a binary's entries start as soon as it
# is linked (its mark in build-asan/linked/), beside the build of the rest; the groups below,
# whose entries wait longest, are also built first (tests/CMakeLists.txt), and the entries of
# all the other binaries start when the build has ended. The build runs at a lower priority than
# the tests, so that their pauses and time limits keep to the clock while it takes the
# processors they leave. Many entries mostly wait: four a processor overlap those waits. Each
# group's entries log to a file of their own, shown when all have ended, and at the end every
# entry must have run once. Arguments go to CTest (a -R, say): then all entries wait for the
# whole build.
groups=("test_resave" "test_editor test_readback" "test_shell test_link test_measure")
[ $# -eq 0 ] || groups=()
entries=$(($(nproc) * 4))
pids=()
logs=()
started=()
start_entries() { # <log> <ctest arguments>...
    local log=$1
    shift
    # In a process group of its own, so that an interrupted run stops its entries with it.
    (cd build-asan && exec setsid ctest --output-on-failure --no-tests=error -j"$entries" "$@") >"$log" 2>&1 &
    pids+=($!)
    logs+=("$log")
}
start_group() { # <index in groups>
    local labels=${groups[$1]}
    echo "Built ${labels// /, }: its tests start."
    start_entries "build-asan/tests-${labels%% *}.log" -L "^(${labels// /|})\$"
    started[$1]=1
}
linked() { # <binary>...: true when each has been linked since the build began
    local binary
    for binary; do [ -e "build-asan/linked/$binary" ] || return 1; done
}
# The program must build with GCC and clang alike: clang warns of what GCC does not. That build
# starts when the entries of all groups but the last have started, beside the rest of the
# sanitizer build and the tests, at the lowest priority (after the whole sanitizer build, it
# would end well after the tests); it says nothing unless it fails. It precompiles the
# common headers (TARVION_PCH), which halves its work; the sanitizer build does not, so a file
# that leaves out an include still fails there.
clang_pid=""
start_clang() {
    command -v clang++ >/dev/null 2>&1 || return 0
    (
        CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=None -DTARVION_TESTS=ON \
            -DTARVION_WERROR=ON -DTARVION_PCH=ON "${link[@]}" >/dev/null &&
            exec nice -n 19 ninja -C build-clang -j"$(nproc)"
    ) >build-clang.log 2>&1 &
    clang_pid=$!
}
rm -rf build-asan/linked
# Background jobs do not see the terminal's Ctrl+C: an interrupted run stops them itself (Ninja
# stops its compiles; each CTest run's group holds its entries).
interrupted() {
    trap - INT TERM
    local pid
    for pid in "${pids[@]}"; do kill -- -"$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done
    kill $(jobs -p) 2>/dev/null || true
    exit 130
}
trap interrupted INT TERM
nice -n 10 ninja -C build-asan -j"$(nproc)" &
build_pid=$!
while kill -0 "$build_pid" 2>/dev/null; do
    for i in "${!groups[@]}"; do
        # shellcheck disable=SC2086 # a group is a list of names
        if [ -z "${started[$i]:-}" ] && linked ${groups[$i]}; then start_group "$i"; fi
    done
    if [ -z "$clang_pid" ] && [ ${#groups[@]} -gt 0 ] && [ ${#started[@]} -ge $((${#groups[@]} - 1)) ]; then
        start_clang
    fi
    sleep 0.5
done
status=0
wait "$build_pid" || status=1

if [ "$status" -eq 0 ]; then
    # Binaries that were up to date left no mark: their groups start now.
    for i in "${!groups[@]}"; do
        [ -n "${started[$i]:-}" ] || start_group "$i"
    done
    echo "Built everything: the other tests start."
    grouped=$(IFS='|' && echo "${groups[*]}")
    start_entries build-asan/tests-others.log ${grouped:+-LE "^(${grouped// /|})\$"} "$@"
    [ -n "$clang_pid" ] || start_clang
fi

ran=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || status=1
    cat "${logs[$i]}"
    counted=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "${logs[$i]}" | tail -1)
    ran=$((ran + ${counted:-0}))
done
if [ "$status" -eq 0 ] && [ $# -eq 0 ]; then
    total=$(cd build-asan && ctest -N | sed -n 's/^Total Tests: //p')
    if [ "$ran" -ne "$total" ]; then
        echo "Only $ran of the $total test entries ran: a group of scripts/test.sh misses some." >&2
        status=1
    else
        echo "All $total test entries ran."
    fi
fi
if [ -n "$clang_pid" ] && ! wait "$clang_pid"; then
    grep -E -A3 'error|FAILED' build-clang.log | head -60 >&2 || tail -40 build-clang.log >&2
    echo "The build with clang failed (build-clang.log)." >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
