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

# ---- the Python example (ctypes, the same job through the py_ exports) ----------------------
echo "== examples/report.py"
/usr/bin/python3 examples/report.py --library "$PWD/build/libreaper_KORVANE_FERN_for_7.x.so" \
  --sim "$PWD/build/testing/host/libfern_host_sim.so" --port "$FAKE_WWISE_PORT" --out "$out/python"
echo

fake_wwise_stop
