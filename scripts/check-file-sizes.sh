#!/usr/bin/env bash
# Fails when a C++ file under src/ is over 800 lines or a QML file over 500,
# naming each such file with its length. A file that grows past its limit is
# two responsibilities: split it (one class per file pair, one view per QML file).
#   bash scripts/check-file-sizes.sh [source folder]    (default: this checkout)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

CPP_LIMIT=800
QML_LIMIT=500

over=0
while IFS= read -r -d '' file; do
    case "$file" in
        *.qml) limit=$QML_LIMIT ;;
        *) limit=$CPP_LIMIT ;;
    esac
    # awk counts a last line without a newline too (wc -l would not)
    lines=$(awk 'END { print NR }' "$file")
    if ((lines > limit)); then
        echo "$file: $lines lines (limit $limit)"
        over=1
    fi
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.qml' \) -print0 | sort -z)

if ((over)); then
    echo "Files over their size limit: split them by responsibility." >&2
    exit 1
fi
