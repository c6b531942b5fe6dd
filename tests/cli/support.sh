# Sourced by each test of the console program, which is given as $1. The test runs in a folder of
# its own, which also holds the host's home.
set -euo pipefail

readonly program=$1
work=$(mktemp -d)
locked=()
mounted=()
trap 'for dir in "${locked[@]}"; do chattr -i "$dir" 2>/dev/null; chmod u+w "$dir"; done
      for dir in "${mounted[@]}"; do umount "$dir"; done
      rm -rf "$work"' EXIT
cd "$work"

host() { "$STASHBAY_WINE" "$program" --home "$work/home" "$@"; }

fail() {
  echo "line ${BASH_LINENO[-2]}: $*" >&2
  tail -n 20 "$work/out" "$work/err" >&2 || true
  exit 1
}

# expect_exit CODE ARGUMENT...: runs the host, leaving its output in the files "out" and "err".
expect_exit() {
  local expected=$1 code=0
  shift
  host "$@" >"$work/out" 2>"$work/err" || code=$?
  ((code == expected)) || fail "'$*' exited with $code, not $expected"
}

# expect_text FILE TEXT
expect_text() { grep -qF -- "$2" "$1" || fail "$1 lacks '$2'"; }
expect_no_text() { ! grep -qF -- "$2" "$1" || fail "$1 has '$2'"; }

# lock DIR: makes the folder one that takes no new files, and is false where that cannot be done.
# A superuser writes whatever the mode says, so for one the folder is made immutable as well.
lock() {
  locked+=("$1")
  chmod a-w "$1"
  touch "$1/.probe" 2>/dev/null || return 0
  rm "$1/.probe"
  chattr +i "$1" 2>/dev/null && ! touch "$1/.probe" 2>/dev/null
}

# full_of_names DIR: makes the folder one on a volume that has bytes to spare but no room for another
# name, and is false where that cannot be done (it takes a superuser).
full_of_names() {
  mkdir "$1"
  mount -t tmpfs -o size=1m,nr_inodes=1 stashbay-full "$1" 2>/dev/null || return 1
  mounted+=("$1")
  ! touch "$1/.probe" 2>/dev/null
}
