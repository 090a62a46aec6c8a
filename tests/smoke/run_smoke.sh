#!/bin/bash
# Runs smoke_start.py inside a private X server, D-Bus session and accessibility bus.
# Usage: run_smoke.sh PROGRAM BROKEN_IMAGE EXPECTED_TEXT
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${PELORIN_SMOKE_INNER:-}" ]]; then
    export PELORIN_SMOKE_INNER=1
    # A second try in a new X server and session when the first could not even reach its
    # display (seen when many X servers start at once); a failing program fails both.
    "$here/../support/with-xvfb.sh" dbus-run-session -- "$0" "$@" && exit 0
    echo "smoke: trying once more in a new X server" >&2
    exec "$here/../support/with-xvfb.sh" dbus-run-session -- "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
launcher=$!
trap 'kill $launcher 2>/dev/null' EXIT
/usr/bin/python3 "$here/smoke_start.py" "$@"
