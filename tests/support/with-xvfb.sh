#!/bin/bash
# Runs a command inside a private X server of its own. The server picks a free display
# itself (-displayfd), so tests running side by side never race for the same number, as
# they can with xvfb-run -a.
# Usage: with-xvfb.sh COMMAND [ARGUMENTS...]
set -u
fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
read -r -t 30 number <"$fifo"
rm -f "$fifo"
if [[ -z "${number:-}" ]]; then
    echo "with-xvfb.sh: the X server did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
export DISPLAY=":$number"
unset QT_QPA_PLATFORM
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
