#!/bin/bash
# with-wine.sh x64|x86 COMMAND...: runs COMMAND beside a booted Wine that needs no display.
# A COMMAND that ends in .exe is run under that Wine.
set -euo pipefail
source "$(dirname "$0")/common.sh"

width=$1
shift
readonly dir=$build/wine server=/usr/lib/wine/wineserver64

export WINEPREFIX=$dir/prefix-$width WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8
# With winedbg enabled, a crashed process sometimes exits 0.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d'
if [[ $width == x86 ]]; then
  export WINEARCH=win32 STASHBAY_WINE=$dir/loader32/lib/wine/wine
else
  export STASHBAY_WINE=/usr/lib/wine/wine64
fi

# Wine's services outlive this script, so they must inherit neither a pipe nor the lock.
detached() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

make_prefix() {
  say "setting up Wine for $width"
  [[ -x $STASHBAY_WINE ]] || "$root/scripts/setup-wine32.sh" "$dir/loader32"
  detached "$STASHBAY_WINE" wineboot -i &&
    detached "$STASHBAY_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f ||
    die "Wine could not set up $WINEPREFIX"
  $server -k || true
  $server -w
  touch "$WINEPREFIX/.ready"
}

mkdir -p "$dir"
{
  flock 9
  [[ -f $WINEPREFIX/.ready ]] || make_prefix
  # Runs side by side share the server, which goes ten seconds after the last of them.
  if detached $server -p10; then detached "$STASHBAY_WINE" wineboot; fi
} 9>"$dir/$width.lock"

[[ $1 != *.exe ]] || set -- "$STASHBAY_WINE" "$@"
exec "$@"
