#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
#
# The game's data service runs beside it on this machine: unless one already listens on the
# configured local endpoint, or the settings point the game elsewhere, the local data service
# (brelm-fake-backend) is started first and stopped when the game ends. Without it the game
# still runs, offline.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brelm-match brelm-fake-backend

# The settings the game will read: --settings FILE, else $BRELM_SETTINGS, else the committed ones;
# a settings.json in the data folder (--data-dir DIR) overrides single values.
settings="${BRELM_SETTINGS:-config/settings.json}"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/brelm-match"
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --settings) settings="${args[i + 1]:-$settings}" ;;
    --data-dir) data_dir="${args[i + 1]:-$data_dir}" ;;
  esac
done

# "host port" of the local endpoint when this run talks to one on this machine; nothing otherwise.
local_endpoint() {
  /usr/bin/env python3 - "$settings" "$data_dir/settings.json" <<'PY'
import json, sys, urllib.parse

def load(path):
    try:
        with open(path, encoding="utf-8-sig") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}

def merge(base, over):
    for k, v in over.items():
        if isinstance(v, dict) and isinstance(base.get(k), dict):
            merge(base[k], v)
        else:
            base[k] = v
    return base

s = merge(load(sys.argv[1]), load(sys.argv[2]))
def get(path):
    node = s
    for part in path.split("."):
        if not isinstance(node, dict) or part not in node:
            return node.get(path) if isinstance(node, dict) else None
        node = node[part]
    return node

# A desktop run (editor mode) uses the LOCAL endpoint; a device-mode run goes elsewhere.
if (s.get("platform_mode") or "editor") != "editor":
    sys.exit(0)
url = urllib.parse.urlparse(str(get("backend.endpoints.LOCAL") or ""))
if url.scheme == "ws" and url.hostname in ("127.0.0.1", "localhost") and url.port:
    print(url.hostname, url.port)
PY
}

backend_pid=""
stop_backend() {
  if [ -n "$backend_pid" ]; then
    kill "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
  fi
}
trap stop_backend EXIT

read -r host port < <(local_endpoint; echo) || true
if [ -n "${host:-}" ] && [ -n "${port:-}" ]; then
  if (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; then
    echo "run.sh: a data service already listens on $host:$port; using it"
  else
    ./build/release/brelm-fake-backend --port "$port" --settings "$settings" &
    backend_pid=$!
    # Up once its port answers; the game copes if it never does.
    for _ in $(seq 50); do
      (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null && break
      kill -0 "$backend_pid" 2>/dev/null || { backend_pid=""; break; }
      sleep 0.1
    done
  fi
fi

status=0
./build/release/brelm-match "$@" || status=$?
exit "$status"
