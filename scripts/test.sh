#!/usr/bin/env bash
# Runs every test: installs what is missing, builds both variants with their tests and runs
# them, builds and runs them again with clang (so the code stays portable between compilers),
# then builds the 7.x variant under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# the tests again, and finally runs the tests of the threaded code (the WAAPI kit and the Wwise
# connection and frame) under ThreadSanitizer. Fails on any failing test or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh --source-only

install_packages
jobs=$(nproc)

configure_and_build build
(cd build && ctest --output-on-failure -j "$jobs")

configure_and_build build-clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DFERN_BUILD_BENCH=OFF
(cd build-clang && ctest --output-on-failure -j "$jobs")

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
configure_and_build build-asan -DFERN_SANITIZE=ON -DFERN_VARIANTS=7 -DFERN_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ctest --output-on-failure -j "$jobs")

# ThreadSanitizer: only the test programs of the WAAPI kit and of the Wwise operations.
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERN_SANITIZE_THREAD=ON -DFERN_VARIANTS=7 \
  -DFERN_BUILD_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target test_sdk_waapi_7x test_wwise_7x
(cd build-tsan && ctest --output-on-failure -j "$jobs" -R '^(sdk/waapi|wwise)_7x$')
