# shellcheck shell=bash
# Shell helpers shared by the scripts that run Tervane against the local service simulator.
# Source it, then call start_simulator; stop_simulator runs from the caller's EXIT trap.

# start_simulator BUILD_DIR FOLDER [tervane-sim options...]
# Starts tervane-sim on a free port with its fixtures in FOLDER, waits until it serves and sets
# sim_host (127.0.0.1:PORT) and sim_pid.
start_simulator() {
  local build_dir=$1 folder=$2
  shift 2
  "$build_dir/sim/tervane-sim" --fixtures "$folder" "$@" >"$folder/sim.out" &
  sim_pid=$!
  for _ in $(seq 100); do
    grep -q '^listening on ' "$folder/sim.out" && break
    sleep 0.1
  done
  sim_host=$(sed -n 's/^listening on //p' "$folder/sim.out")
  [ -n "$sim_host" ] || { echo "the simulator did not start" >&2; return 1; }
}

stop_simulator() {
  if [ -n "${sim_pid:-}" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
}

# start_demo_simulator BUILD_DIR FOLDER
# Starts the simulator with the demonstration data set: three posts of four listing pages of
# eight users, in each of the three listings.
start_demo_simulator() {
  start_simulator "$1" "$2" --seed 2026 --posts 3 --pages 4 --users 8
}

# write_window_settings FOLDER FILE [DELAY_LOW DELAY_HIGH]
# Writes a settings file for the window (GBK) holding the simulator's post addresses of FOLDER
# and the random delay between pages in milliseconds (default none).
write_window_settings() {
  local folder=$1 file=$2 low=${3:-0} high=${4:-0} addresses
  addresses=$(tr -d '\r' <"$folder/addresses.txt" | sed ':a;N;$!ba;s/\n/┊*┊/g')
  printf '[基本配置]\r\n微博地址=%s\r\n延时1=%s\r\n延时2=%s\r\n' "$addresses" "$low" "$high" |
    iconv -f UTF-8 -t GBK >"$file"
}
