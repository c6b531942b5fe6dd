#!/bin/sh
# CMake's emulator: runs a Windows program inside with-wine.sh, which chooses the loader.
#
# Standard error goes through a file. Wine's desktop process inherits it from the first test that
# makes a window, and ctest would wait for that pipe until the last test had ended.
errors=$(mktemp)
"${STASHBAY_WINE:?run this through scripts/with-wine.sh}" "$@" 2>"$errors"
code=$?
cat "$errors" >&2
rm -f "$errors"
exit $code
