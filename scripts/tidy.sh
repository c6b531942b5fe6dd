#!/bin/bash
# tidy.sh [FILE...]: runs clang-tidy over those files, or over the plug-in and the development host.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The product's width, where size_t has 32 bits and a file's size can outgrow it.
readonly target=i686-w64-mingw32
readonly library=/usr/lib/gcc/$target/12-posix/include/c++

"$root/scripts/install.sh" tidy
cd "$root"
(($#)) || set -- $(find src platform devhost -name '*.cpp' | sort)

# The build's own commands name a precompiled header that only GCC can read.
flags=(--target=$target -std=c++20 -isystem "$library" -isystem "$library/$target"
  -isystem "$build/deps/jsoncpp/include" -DUNICODE -D_UNICODE -DNOMINMAX -DWIN32_LEAN_AND_MEAN -D_WIN32_WINNT=0x0601 -DCOM_STDMETHOD_CAN_THROW
  -I. -Isrc -Iplatform -include cmake/common.h -w)
printf '%s\n' "$@" | xargs -P "$(nproc)" -I{} clang-tidy-19 --quiet {} -- "${flags[@]}" 2>&1 |
  { grep -v 'warnings\? generated' || true; }
