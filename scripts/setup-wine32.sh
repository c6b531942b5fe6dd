#!/bin/bash
# setup-wine32.sh DIR: makes DIR/lib/wine/wine, a loader for 32-bit programs.
#
# Where the kernel cannot start them, the loader goes through qemu. That comes from backports,
# because threads crash under Debian 12's own; it is only unpacked, so the system is not changed.
set -euo pipefail
source "$(dirname "$0")/common.sh"

dir=$1
loader=$dir/lib/wine
mkdir -p "$loader" "$dir/share"

if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  printf '#!/bin/sh\nWINESERVER=/usr/lib/wine/wineserver64 exec /usr/lib/wine/wine "$@"\n' \
    >"$loader/wine"
  chmod +x "$loader/wine"
  exit
fi

say "fetching qemu, to run 32-bit programs on this kernel"
state=$dir/apt
rm -rf "$state"
derive_apt_sources "$state" 's/^Suites:.*/Suites: bookworm-backports/; /^$/q' \
  's/^\(deb .*\) bookworm /\1 bookworm-backports /p'
(cd "$state" && private_apt "$state" update && private_apt "$state" download qemu-user) \
  </dev/null >"$dir/download.log" 2>&1 ||
  die "could not download qemu-user from bookworm-backports; see $dir/download.log"
dpkg-deb --fsys-tarfile "$state"/qemu-user_*.deb | tar -xO ./usr/bin/qemu-i386 >"$dir/qemu-i386"
rm -r "$state"

cp /usr/lib/wine/wine "$loader/wine.elf"
ln -sfn /usr/lib/i386-linux-gnu "$dir/lib/i386-linux-gnu"
ln -sfn /usr/share/wine "$dir/share/wine"
printf '#!/bin/sh\nexec /usr/lib/wine/wineserver64 "$@"\n' >"$loader/wineserver"
# Wine starts a child process as <folder of its own binary>/<name in argv[0]>, which is this script.
cat >"$loader/wine" <<'END'
#!/bin/sh
here=${0%/*}
export WINELOADERNOEXEC=1 WINELOADER="$here/wine"
exec "$here/../../qemu-i386" -0 "$here/wine" "$here/wine.elf" "$@"
END
chmod +x "$dir/qemu-i386" "$loader/wineserver" "$loader/wine"
