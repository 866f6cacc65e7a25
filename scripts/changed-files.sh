#!/usr/bin/env bash
# scripts/changed-files.sh PATTERN...: the files matching the patterns that changed since the tree
# was last formatted (the commit that last changed .clang-format formatted it whole), committed
# or not, and the new files not committed yet; one a line, from the checkout's root. Without that
# commit in the history (a shallow clone) it prints every file. CI checks these files: their
# format (check-format.sh) and that each compiles on its own (check-alone.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# In a shallow clone the oldest commit present seems to add every file, .clang-format too: the
# commit found there need not be the one that set the format, so every file is printed.
base=""
if [[ $(git rev-parse --is-shallow-repository 2>/dev/null) == false ]]; then
    base=$(git log -1 --format=%H -- .clang-format)
fi
if [[ -n $base ]]; then
    {
        git diff --name-only --diff-filter=ACMR "$base" -- "$@"
        git ls-files --others --exclude-standard -- "$@"
    } | sort -u
else
    git ls-files --cached --others --exclude-standard -- "$@" | sort -u
fi
