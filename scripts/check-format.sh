#!/usr/bin/env bash
# Lists the tracked C++ files under src/, tests/ and bench/ that clang-format
# (with the project's .clang-format) would change, and fails if there are any.
# It changes nothing; `clang-format -i <file>` formats a listed file.
#   bash scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CLANG_FORMAT" >/dev/null; then
    echo "check-format: $CLANG_FORMAT not found (package clang-format)" >&2
    exit 2
fi

mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')

unformatted=()
for file in "${files[@]}"; do
    if ! "$CLANG_FORMAT" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done

if ((${#unformatted[@]})); then
    printf '%s\n' "${unformatted[@]}"
    echo "${#unformatted[@]} of ${#files[@]} files would change under clang-format." >&2
    exit 1
fi
echo "All ${#files[@]} files are formatted."
