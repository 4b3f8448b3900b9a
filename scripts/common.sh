# Shared by ./play and ./test: install what is missing, configure and build.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# ensure_packages [more packages...]: the list in packages.txt, and those an option needs.
ensure_packages() {
  local missing=() pkg
  for pkg in $(grep -v '^#' "$top/packages.txt") "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
    exit 1
  fi
}

# build DIR [extra cmake args...] [-- build args...]
build_tree() {
  local dir="$1"; shift
  local jobs; jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
  local conf=() build=()
  while [[ $# -gt 0 && "$1" != "--" ]]; do conf+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift && build=("$@")
  cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${conf[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs" "${build[@]}"
}
