#!/bin/bash
# The build's layers, checked on the sources:
#  - no source of the core library includes a QtWidgets or QtPrintSupport header;
#  - imaging and platform, the bottom layers, include nothing of the subsystems above them.
# Usage: check_layers.sh SOURCE_DIR QT_INCLUDE_DIR CORE_SOURCES_FILE
set -u
src=$1 qt=$2 list=$3
failures=0

ui_headers=$(mktemp)
trap 'rm -f "$ui_headers"' EXIT
for module in QtWidgets QtPrintSupport; do
    ls "$qt/$module" | sed "s|^|$module/|"
    ls "$qt/$module"
done | sort -u >"$ui_headers"

while read -r file; do
    [[ -f "$file" ]] || continue
    while read -r header; do
        if grep -qxF "$header" "$ui_headers"; then
            echo "FAIL: ${file#"$src"/} (core) includes <$header>"
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
done < <(tr ';' '\n' <"$list")

above='shell|browse|output|convert|fileops|search|filelist|acquire'
while read -r hit; do
    echo "FAIL: $hit: the bottom layers include nothing of the subsystems above them"
    failures=$((failures + 1))
done < <(cd "$src" && grep -rnE "#[[:space:]]*include[[:space:]]*\"($above)/" src/imaging src/platform)

if [[ $failures -eq 0 ]]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
    exit 1
fi
