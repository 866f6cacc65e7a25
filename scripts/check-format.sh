#!/usr/bin/env bash
# scripts/check-format.sh: checks that the C++ files changed since the format was last set
# follow .clang-format. The tree was formatted whole in the commit that last changed
# .clang-format, so the files changed since then (committed or not, scripts/changed-files.sh) are
# the ones to check; without that commit in the history (a shallow clone), every file is checked.
# Exits 1 and names the files that differ, with the command that formats them.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)" >&2
    exit 2
fi

mapfile -t files < <(bash scripts/changed-files.sh '*.cpp' '*.h')

# Checked a few at a time on every core: the whole tree takes seconds.
mapfile -t unformatted < <(
    printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 1 sh -c \
        '[ ! -f "$1" ] || clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' sh
)

if [[ ${#unformatted[@]} -gt 0 ]]; then
    echo "check-format: ${#unformatted[@]} of the ${#files[@]} files checked do not follow .clang-format:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "format them with: clang-format -i ${unformatted[*]}" >&2
    exit 1
fi
echo "check-format: the ${#files[@]} files checked follow .clang-format"
