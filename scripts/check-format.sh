#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what the root .clang-format makes of it.
# The tree's own list of files comes from git where there is one, else from the source folders.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
        while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
    mapfile -t sources < <(find apps bench browser core editor engine platform tests tools -name '*.cpp' -o -name '*.h')
fi
if ! report=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
    grep -oE '^[^: ]+:[0-9]+' <<<"$report" | sort -u -t: -k1,1 | sed 's/^/not formatted: /'
    echo "clang-format -i on the files above formats them"
    exit 1
fi
echo "${#sources[@]} sources formatted"
