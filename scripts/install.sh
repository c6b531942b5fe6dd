#!/bin/bash
# install.sh x64|x86|format|tidy...: installs what is missing for those jobs. Silent when nothing is.
set -euo pipefail
source "$(dirname "$0")/common.sh"

readonly jsoncpp_archive=libjsoncpp_1.9.5.orig.tar.gz
readonly jsoncpp_sha256=f409856e5920c18d0c2fb85276e24ee607d2a09b5e7d5f0a371368903c275da2
readonly log=$build/install.log

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

install_packages() {
  local package missing=()
  for package; do
    [[ $(dpkg-query -Wf '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  say "installing ${missing[*]}"
  {
    [[ ${missing[*]} != *:i386* ]] || as_root dpkg --add-architecture i386
    as_root apt-get update &&
      as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}"
  } </dev/null >"$log" 2>&1 || die "could not install ${missing[*]}; see $log"
}

# Debian has no MinGW build of jsoncpp, so it is built from the source package.
fetch_jsoncpp() {
  local target=$build/deps/jsoncpp state=$build/deps/apt
  [[ ! -d $target ]] || return 0

  say "fetching the source of jsoncpp"
  rm -rf "$state"
  derive_apt_sources "$state" 's/^Types:.*/Types: deb-src/' 's/^deb /deb-src /p'
  (cd "$state" && private_apt "$state" update && private_apt "$state" source -d libjsoncpp) \
    </dev/null >"$log" 2>&1 || die "could not download the source package libjsoncpp; see $log"
  sha256sum --check --status <<<"$jsoncpp_sha256  $state/$jsoncpp_archive" 2>/dev/null ||
    die "$jsoncpp_archive is missing from the download or has the wrong checksum"

  mkdir "$state/source"
  tar -xf "$state/$jsoncpp_archive" -C "$state/source" --strip-components=1
  mv "$state/source" "$target"
  rm -r "$state"
}

command -v dpkg-query >/dev/null || die "this needs Debian 12"
mkdir -p "$build"
packages=(cmake ninja-build googletest libz-mingw-w64-dev wine64)
for job; do
  case $job in
    x64) packages+=(g++-mingw-w64-x86-64-posix) ;;
    x86) packages+=(g++-mingw-w64-i686-posix wine32:i386) ;;
    format) packages+=(clang-format) ;;
    tidy) packages+=(clang-tidy-19 g++-mingw-w64-i686-posix) ;;
  esac
done
install_packages "${packages[@]}"
fetch_jsoncpp
