#!/usr/bin/env bash
# Installs what is missing, builds the program and the simulator in build/, starts the program.
#
#   bash scripts/run.sh          real ports when a USB serial adapter is plugged in, else the simulator
#   bash scripts/run.sh --sim    always against the simulated transmitter (COM1)
#   bash scripts/run.sh --real   always against the system's serial ports
set -euo pipefail
cd "$(dirname "$0")/.."

mode=auto
case "${1:-}" in
    --sim) mode=sim; shift ;;
    --real) mode=real; shift ;;
esac

. scripts/packages.sh
tarvion_install_packages
# A build/ configured before (by hand, say with plain cmake) keeps its generator, which cmake
# refuses to change; a new one uses Ninja.
generator=(-G Ninja)
[ -f build/CMakeCache.txt ] && generator=()
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVION_SANITIZE=OFF -DTARVION_TESTS=OFF
cmake --build build -j"$(nproc)"

if [ "$mode" = auto ]; then
    mode=sim
    for dev in /dev/ttyUSB* /dev/ttyACM*; do
        [ -e "$dev" ] && mode=real && break
    done
fi

if [ "$mode" = real ]; then
    if [ -d build/ports ]; then
        echo "Note: build/ports exists, so the program uses only its links; remove it to use the system's ports."
    fi
    exec ./build/tarvion "$@"
fi

# The simulator links itself as build/ports/com1 and removes the link (and the folder, when it
# made it and nothing else is in it) when it stops. Its memory lives in build/sim-memory.bin,
# written when it stops and loaded at the next start, so what was programmed stays.
sim_memory=build/sim-memory.bin
sim_load=()
[ -f "$sim_memory" ] && sim_load=(--load "$sim_memory")
sim_log=$(mktemp)
./build/tarvion-sim --quiet --link build/ports/com1 "${sim_load[@]}" --dump "$sim_memory" >"$sim_log" 2>&1 &
sim_pid=$!
cleanup() {
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    rm -f "$sim_log"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -L build/ports/com1 ] && break
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        cat "$sim_log" >&2
        [ ${#sim_load[@]} -eq 0 ] || echo "Remove $sim_memory to start the simulator with its default memory." >&2
        exit 1
    fi
    sleep 0.05
done
echo "No USB serial adapter found: the program talks to a simulated transmitter on COM1 (--real for the system's ports)."
status=0
./build/tarvion "$@" || status=$?
exit "$status"
