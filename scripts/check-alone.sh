#!/usr/bin/env bash
# scripts/check-alone.sh [build folder [jobs [source...]]]: checks that every source changed since
# the tree was last formatted (scripts/changed-files.sh; in a shallow clone, since its commit), or
# each source named, compiles on its own, outside the batch of neighbouring files a jumbo build
# compiles it in (cmake/BuildCost.cmake): a name only a neighbour declares, or an include only a
# neighbour makes, passes in the batch and breaks a build with -DKELO_JUMBO=OFF. Each such file is
# compiled with its batch's command from the folder's compile database (the folder must be built:
# the batch's precompiled header and moc files are used); files the build compiles on their own
# already are not compiled again. Exits 1 and names the files that fail.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
jobs="${2:-$(nproc)}"

if [ ! -f "$build/compile_commands.json" ]; then
    echo "check-alone: $build/compile_commands.json is missing: configure and build $build first" >&2
    exit 2
fi

if [ $# -gt 2 ]; then
    files=("${@:3}")
elif [[ $(git rev-parse --is-shallow-repository 2>/dev/null) == true ]]; then
    # Every file compiled alone would cost about as much again as the whole build: in a shallow
    # clone, which does not say what changed since the format was set, only the files changed
    # since its commit are checked.
    echo "check-alone: a shallow clone: checking the sources changed since its commit only"
    mapfile -t files < <({
        git diff --name-only --diff-filter=ACMR HEAD -- '*.cpp'
        git ls-files --others --exclude-standard -- '*.cpp'
    } | sort -u)
else
    mapfile -t files < <(bash scripts/changed-files.sh '*.cpp')
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%s\n' "${files[@]}" >"$scratch/files"

python3 - "$PWD" "$build/compile_commands.json" "$scratch" "$jobs" <<'EOF'
import concurrent.futures, json, os, re, shlex, subprocess, sys

root, database, scratch, workers = sys.argv[1:5]
with open(os.path.join(scratch, "files")) as f:
    changed = [line.strip() for line in f if line.strip()]

# The batches: each generated file and the sources it includes, by their path from the root.
batchesOf = {}
with open(database) as f:
    entries = json.load(f)
for entry in entries:
    if not re.search(r"_jumbo/[^/]+\.cpp$", entry["file"]):
        continue
    with open(entry["file"]) as batch:
        for line in batch:
            included = re.match(r'#include "(.+)"$', line.strip())
            if included:
                batchesOf.setdefault(included.group(1), []).append(entry)

# The batch's command for one of its sources, as a build with -DKELO_JUMBO=OFF compiles it: the
# source in place of the batch, without the checkout's root on the include path and the warning
# the batches turn off. What a neighbour lends (a name, an include) is missed before any code is
# made, so the source is only parsed and its templates instantiated (a third of the time).
def aloneCommand(entry, source):
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    command = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word == "-c":
            command += ["-c", os.path.join(root, source)]
            skip = True
        elif word in ("-I" + root, "-Wno-subobject-linkage"):
            pass
        else:
            command.append(word)
    return command + ["-fsyntax-only"]

jobs = []
for source in changed:
    for entry in batchesOf.get(source, []):
        jobs.append((source, entry["directory"], aloneCommand(entry, source)))

def compile(job):
    source, directory, command = job
    run = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return source, run.returncode, run.stdout + run.stderr

failed = []
with concurrent.futures.ThreadPoolExecutor(max_workers=int(workers)) as pool:
    for source, code, output in pool.map(compile, jobs):
        if code != 0:
            failed.append(source)
            sys.stderr.write(output)

batched = len({source for source, _, _ in jobs})
if failed:
    print("check-alone: %d of the %d changed sources compiled in batches do not compile on their own:"
          % (len(set(failed)), batched), file=sys.stderr)
    for source in sorted(set(failed)):
        print("  " + source, file=sys.stderr)
    print("each must include what it uses and declare the names it uses itself"
          " (a file-local name of a neighbour is seen only in the batch)", file=sys.stderr)
    sys.exit(1)
print("check-alone: the %d changed sources compiled in batches compile on their own" % batched)
EOF
