# The simulated host environment in which scripts run against a build (sourced by run.sh and
# by the Lua test wrapper):
#   sim_env_setup BUILD_DIR        a fresh temporary HOME with the companion extension installed
#                                  where the library looks for it (so error codes can be read
#                                  back), and the stand-ins for the macOS commands the library
#                                  runs first on PATH; SIM_HOME names it
#   fake_wwise_start EXE [ARGS...] starts the fake Wwise authoring server; FAKE_WWISE_PORT
#   fake_wwise_stop                closes its input, which ends it
#   sim_env_cleanup                stops the server and removes the temporary HOME
# Callers set their own trap to call sim_env_cleanup.

SIM_ENV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SIM_HOME=""
FAKE_WWISE_PORT=""
SIM_SERVER_PID=""
SIM_SERVER_INPUT=""

sim_env_setup() {
  local build=$1
  SIM_HOME="$(mktemp -d "${TMPDIR:-/tmp}/fern-home-XXXXXX")"
  local plugins="$SIM_HOME/Library/Application Support/REAPER/UserPlugins"
  mkdir -p "$plugins" "$SIM_HOME/bin"
  cp "$build/testing/companion/reaper_TALBURNS.so" "$plugins/"
  local command
  for command in osascript defaults open; do
    cp "$SIM_ENV_ROOT/testing/commands/$command" "$SIM_HOME/bin/$command"
    chmod +x "$SIM_HOME/bin/$command"
  done
  export HOME="$SIM_HOME"
  export PATH="$SIM_HOME/bin:$PATH"
}

fake_wwise_start() {
  local exe=$1
  shift
  # The server serves until its input closes; a coprocess keeps that input in our hands.
  coproc FAKE_WWISE { exec "$exe" "$@"; }
  # Bash forgets the coprocess's variables once it ends: keep our own copies.
  SIM_SERVER_PID=$FAKE_WWISE_PID
  exec {SIM_SERVER_INPUT}>&"${FAKE_WWISE[1]}"
  local output
  exec {output}<&"${FAKE_WWISE[0]}"
  eval "exec ${FAKE_WWISE[1]}>&-"
  if ! read -r -t 30 FAKE_WWISE_PORT <&"$output" || [ -z "$FAKE_WWISE_PORT" ]; then
    exec {output}<&-
    echo "the fake Wwise server did not start" >&2
    return 1
  fi
  exec {output}<&-
}

fake_wwise_stop() {
  if [ -n "$SIM_SERVER_PID" ]; then
    exec {SIM_SERVER_INPUT}>&-
    wait "$SIM_SERVER_PID" 2>/dev/null || true
    SIM_SERVER_PID=""
  fi
}

sim_env_cleanup() {
  fake_wwise_stop
  if [ -n "$SIM_HOME" ] && [ -d "$SIM_HOME" ]; then
    rm -rf "$SIM_HOME"
  fi
  SIM_HOME=""
}
