#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARVELON_SANITIZE=ON
cmake --build "$build" --parallel
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# LeakSanitizer's own tracer sometimes crashes at exit on a loaded machine ("Tracer caught signal
# 11"); that is not a finding of the test, so the failed tests run again, at most twice. Any other
# failure stands.
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" && exit 0
for _ in 1 2; do
    grep -q "LeakSanitizer has encountered a fatal error" "$build/Testing/Temporary/LastTest.log" || exit 1
    echo "LeakSanitizer crashed in a test; running the failed tests again"
    ctest --test-dir "$build" --output-on-failure --rerun-failed && exit 0
done
exit 1
