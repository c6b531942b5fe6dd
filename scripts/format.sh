#!/bin/bash
# format.sh [--check]: formats the C++ sources, or says where they are not formatted.
set -euo pipefail
source "$(dirname "$0")/common.sh"

mode=(-i)
[[ ${1-} != --check ]] || mode=(--dry-run --Werror)
cd "$root"
find src platform devhost tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 -n 32 -P "$(nproc)" clang-format "${mode[@]}"
