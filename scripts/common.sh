# Shared by scripts/run and scripts/test: install what is missing, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ensure_packages() {
  local missing=()
  local pkg
  while read -r pkg; do
    pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
    [ -n "$pkg" ] || continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done < "$ROOT/scripts/packages.txt"
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# The decimal-comma locale that a test runs the driver under, generated once (as root)
# when the system does not have it.
TEST_LOCALE="de_DE.UTF-8"
ensure_test_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then return 0; fi
  echo "Generating the locale $TEST_LOCALE"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if grep -q "^# *$TEST_LOCALE UTF-8" /etc/locale.gen; then
    $sudo sed -i "s/^# *\($TEST_LOCALE UTF-8\)/\1/" /etc/locale.gen
  elif ! grep -q "^$TEST_LOCALE UTF-8" /etc/locale.gen; then
    echo "$TEST_LOCALE UTF-8" | $sudo tee -a /etc/locale.gen > /dev/null
  fi
  $sudo locale-gen
}

# configure_build DIR BUILD_TYPE [extra cmake args...]
configure_build() {
  local dir="$1" type="$2"; shift 2
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
}

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
