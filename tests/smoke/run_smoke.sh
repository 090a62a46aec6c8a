#!/bin/bash
# Runs smoke_start.py inside a private X server, D-Bus session and accessibility bus.
# Usage: run_smoke.sh PROGRAM BROKEN_IMAGE EXPECTED_TEXT
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${PELORIN_SMOKE_INNER:-}" ]]; then
    export PELORIN_SMOKE_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
launcher=$!
trap 'kill $launcher 2>/dev/null' EXIT
/usr/bin/python3 "$here/smoke_start.py" "$@"
