#!/usr/bin/env bash
# The library's main job, on a machine without the host: installs what is missing, builds,
# starts the fake Wwise authoring server with a sample game-audio project and runs the examples
# through the host simulator against it. The examples connect to Wwise, walk the hierarchy,
# report total and CHAINSCOPE volumes of items named after the project's Sounds, match their
# loudness with GAINSMITH, write an .xlsx report and render the mix; what they write goes to
# build/example-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh --source-only
source scripts/sim_env.sh

install_packages
configure_and_build build

out="$PWD/build/example-output"
rm -rf "$out"
mkdir -p "$out"

trap sim_env_cleanup EXIT
sim_env_setup build
fake_wwise_start build/testing/waapi/fake_waapi_server --project game

# ---- the Lua examples (the host simulator's Lua runner, 7.x variant) -------------------------
for example in examples/*.lua; do
  echo "== $example"
  build/testing/host/host_lua_runner_7x "$example" "$FAKE_WWISE_PORT" "$out"
  echo
done

# ---- the Python examples ------------------------------------------------------------------
# Run each examples/*.py here against the same server: port "$FAKE_WWISE_PORT", output "$out".

fake_wwise_stop
