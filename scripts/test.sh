#!/usr/bin/env bash
# Runs every test: installs what is missing, builds both variants with their tests and runs
# them, then builds the 7.x variant under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the tests again. Fails on any failing test or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh --source-only

install_packages
jobs=$(nproc)

configure_and_build build
(cd build && ctest --output-on-failure -j "$jobs")

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
configure_and_build build-asan -DFERN_SANITIZE=ON -DFERN_VARIANTS=7 -DFERN_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ctest --output-on-failure -j "$jobs")
