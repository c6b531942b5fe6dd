# Sourced by ./run and the other scripts.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build

say() { echo "run: $*" >&2; }

die() {
  say "$@"
  exit 1
}

# apt-get with its lists and cache in the folder $1 and its sources in $1/parts, so that the
# system's own state is left alone.
private_apt() {
  local state=$1
  shift
  mkdir -p "$state/lists/partial" "$state/cache"
  apt-get -qq -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$state/parts" \
    -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache" \
    -o "APT::Sandbox::User=$(id -un)" "$@"
}

# Copies the system's Debian sources into $1/parts, changed by the sed script $2 where they are in
# the newer format and by $3 where they are in the one-line format.
derive_apt_sources() {
  local parts=$1/parts
  mkdir -p "$parts"
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed "$2" /etc/apt/sources.list.d/debian.sources >"$parts/debian.sources"
  else
    sed -n "$3" /etc/apt/sources.list >"$parts/debian.list"
  fi
}
