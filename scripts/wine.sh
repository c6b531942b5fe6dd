#!/bin/sh
# Runs a Windows program inside with-wine.sh, which chooses the loader. CMake's emulator.
exec "${STASHBAY_WINE:?run this through scripts/with-wine.sh}" "$@"
