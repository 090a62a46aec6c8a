#!/bin/bash
# Checks on the sources that tooling decides, not review:
#  - every C++ source matches the repository's .clang-format;
#  - tests wait on signals or conditions, never on bare time (qWait, sleep).
# Usage: check_sources.sh SOURCE_DIR
set -u
cd "$1" || exit 1
failures=0

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t sources < <(find src tests tools bench fuzz resources -name '*.cpp' -o -name '*.h')
fi

if ! command -v clang-format >/dev/null; then
    echo "FAIL: clang-format is not installed"
    failures=$((failures + 1))
else
    # One run over every file; each file that would change is named once.
    while read -r file; do
        echo "FAIL: $file does not match .clang-format (run: clang-format -i $file)"
        failures=$((failures + 1))
    done < <(clang-format --dry-run -Werror "${sources[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
fi

# A bare qWait or sleep makes a test slow where the machine is fast and flaky where it is
# slow; QTRY_*, QSignalSpy::wait and QTest::qWaitFor wait for the condition itself.
while read -r hit; do
    echo "FAIL: $hit: wait for a condition, not for time"
    failures=$((failures + 1))
done < <(grep -rnE '\bqWait[[:space:]]*\(|\b(u|m)?sleep[[:space:]]*\(|sleep_for[[:space:]]*\(' \
    --include='*.cpp' --include='*.h' tests)

if [[ $failures -eq 0 ]]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed ($failures findings)"
    exit 1
fi
