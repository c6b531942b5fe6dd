#!/bin/bash
# build.sh x86|x64|checked [TARGET...]: builds what is stale. Silent when nothing is.
set -euo pipefail
source "$(dirname "$0")/common.sh"

preset=$1
shift
readonly dir=$build/$preset
readonly log=$dir/build.log

fail() {
  grep -vE '^\[[0-9]+/[0-9]+\] |-mingw32-g[+][+]|^ +(inlined )?from ' "$log" | head -n 100 >&2
  die "the $preset build failed; see $log"
}

announce_work() {
  awk -v text="run: building $preset" '
    /^\[[0-9]+\/[0-9]+\] (Building|Linking)/ && !said++ { print text > "/dev/stderr" }
    { print }'
}

mkdir -p "$dir"
exec 9>"$dir/build.lock"
flock 9
cd "$root"
[[ -f $dir/build.ninja ]] || cmake --preset "$preset" </dev/null >"$log" 2>&1 || fail
cmake --build "$dir" --target "${@:-all}" </dev/null 2>&1 | announce_work >"$log" || fail
