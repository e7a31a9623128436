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

# One run over all files: each file that would change is named in its first
# diagnostic ("<file>:<line>:<column>: error: ..."). A failure that names no
# file (a file it cannot read) is shown as it is.
status=0
output=$("$CLANG_FORMAT" --style=file --dry-run -Werror --ferror-limit=1 "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$output" | sort -u)
if ((status != 0 && ${#unformatted[@]} == 0)); then
    echo "$output" >&2
    exit 2
fi

if ((${#unformatted[@]})); then
    printf '%s\n' "${unformatted[@]}"
    echo "${#unformatted[@]} of ${#files[@]} files would change under clang-format." >&2
    exit 1
fi
echo "All ${#files[@]} files are formatted."
