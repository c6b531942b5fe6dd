# Sourced by each test of the console program, which is given as $1. The test runs in a folder of
# its own, which also holds the host's home.
set -euo pipefail

readonly program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
