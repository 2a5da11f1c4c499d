# What the scripts share. Sourced, not run.

set -euo pipefail

# Each script answers --help with the comment at its top, and does nothing else.
if [[ ${1-} == --help || ${1-} == -h ]]; then
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
  exit 0
fi

cd "$(dirname "${BASH_SOURCE[0]}")/.."

fail() {
  echo "$0: $*" >&2
  exit 1
}

# Refuses arguments where a script takes none.
no_arguments() {
  [ $# -eq 0 ] || fail "takes no arguments (see $0 --help)"
}

# A script that needs more adds a list of its own.
package_lists=(scripts/packages.txt)

missing_packages() {
  local wanted
  wanted=$(grep -hv '^#' "${package_lists[@]}" | sort -u)
  # shellcheck disable=SC2086
  comm -23 <(echo "$wanted") <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' $wanted 2>/dev/null |
    sed -n 's/^installed //p' | sort -u)
}

# Touches apt only when a package is missing.
install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    command -v cmake >/dev/null || fail "this is not Debian; install what scripts/packages.txt lists by hand"
    return 0
  fi
  local missing
  missing=$(missing_packages | xargs)
  [ -n "$missing" ] || return 0
  command -v apt-get >/dev/null || fail "there is no apt-get to install these missing packages with: $missing"
  [ "$(id -u)" = 0 ] ||
    fail "only root can install the missing packages; as root, run: apt-get update && apt-get install $missing"
  echo "Installing $missing"
  apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends -o Dpkg::Use-Pty=0 $missing \
    >/dev/null || fail "apt-get could not install: $missing"
}

# build <preset> <target>...
build() {
  local preset=$1
  shift
  install_packages
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build "build/$preset" --target "$@"
}
