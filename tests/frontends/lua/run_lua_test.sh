#!/usr/bin/env bash
# Runs one Lua test script through the host simulator's Lua runner, as the host would run it,
# in a fresh simulated environment (scripts/sim_env.sh):
#   run_lua_test.sh BUILD_DIR RUNNER SCRIPT [FAKE_WWISE_ARGS...]
# With server arguments the fake Wwise authoring server is started with them. The script gets
# arg[1] = the server's port ("" without one) and arg[2] = a scratch folder of its own (emptied
# first, and kept afterwards when FERN_SCRIPT_WORK names it; else removed with the environment),
# and finds the helpers of this folder through require.
set -euo pipefail
build=$1
runner=$2
script=$3
shift 3

source "$(dirname "$0")/../../../scripts/sim_env.sh"
trap sim_env_cleanup EXIT
sim_env_setup "$build"
if [ "$#" -gt 0 ]; then
  fake_wwise_start "$build/testing/waapi/fake_waapi_server" "$@"
fi
work="${FERN_SCRIPT_WORK:-$SIM_HOME/work}"
rm -rf "$work"
mkdir -p "$work"
export LUA_PATH="$(cd "$(dirname "$script")" && pwd)/?.lua;;"
"$runner" "$script" "$FAKE_WWISE_PORT" "$work"
