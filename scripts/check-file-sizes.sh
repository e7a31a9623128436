#!/usr/bin/env bash
# Fails when a C++ file under src/ is over 800 lines or a QML file over 500,
# naming each such file with its length. A file that grows past its limit is
# two responsibilities: split it (one class per file pair, one view per QML file).
#   bash scripts/check-file-sizes.sh [source folder]    (default: this checkout)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# One awk over every file: the last line number seen in a file is its length
# (a last line without a newline counts too, which wc -l would miss).
over=$(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.qml' \) -print0 \
    | sort -z | xargs -0 --no-run-if-empty awk -v cpp=800 -v qml=500 '
        { lines[FILENAME] = FNR }
        END {
            for (file in lines) {
                limit = file ~ /\.qml$/ ? qml : cpp
                if (lines[file] > limit)
                    printf "%s: %d lines (limit %d)\n", file, lines[file], limit
            }
        }' | sort)

if [[ -n "$over" ]]; then
    echo "$over"
    echo "Files over their size limit: split them by responsibility." >&2
    exit 1
fi
