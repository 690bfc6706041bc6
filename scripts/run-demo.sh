#!/usr/bin/env bash
# Builds the program and starts it on a ready demo school (program folder demo/).
# Log in as 管理者 with the password 47093, or as 一般ユーザー with 507.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p demo
if [ ! -s demo/Master.Dat ]; then
  build/bin/soranowa-cli --prog-dir demo sample --preset medium
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/bin/soranowa --prog-dir demo "$@"
fi
exec build/bin/soranowa --prog-dir demo "$@"
