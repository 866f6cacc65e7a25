#!/usr/bin/env bash
# scripts/check-format.sh: checks that the C++ files changed since the format was last set
# follow .clang-format. The tree was formatted whole in the commit that last changed
# .clang-format, so the files changed since then (committed or not) are the ones to check; without
# that commit in the history (a shallow clone), every file is checked. Exits 1 and names the files
# that differ, with the command that formats them.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)" >&2
    exit 2
fi

patterns=('*.cpp' '*.h')
base=$(git log -1 --format=%H -- .clang-format 2>/dev/null || true)
if [[ -n $base ]] && git cat-file -e "$base^{commit}" 2>/dev/null; then
    mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- "${patterns[@]}")
else
    mapfile -t files < <(git ls-files -- "${patterns[@]}")
fi

unformatted=()
for file in "${files[@]}"; do
    [[ -f $file ]] || continue
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done

if [[ ${#unformatted[@]} -gt 0 ]]; then
    echo "check-format: ${#unformatted[@]} of ${#files[@]} changed files do not follow .clang-format:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "format them with: clang-format -i ${unformatted[*]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} changed files follow .clang-format"
