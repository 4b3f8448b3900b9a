#!/usr/bin/env bash
# Builds the web build's libraries with Debian's emscripten from Debian's own source packages
# into a cache outside the checkout, one folder per library and version, and prints the
# folders (one a line). A library whose folder is complete is not built again, so later builds
# and CI runs on the same machine reuse them.
#   scripts/web-deps.sh             build what is missing, print the prefixes
# VORRELLE_WEB_CACHE names the cache (default: $XDG_CACHE_HOME/vorrelle-web, or
# /var/cache/vorrelle-web as root without XDG_CACHE_HOME). JOBS=N limits the build.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$top/scripts/web-env.sh"

# The libraries, as Debian names their source packages.
sources=(zlib libzip libsndfile bullet libsdl2)

# Source packages need deb-src entries: the system's own source list, copied with its type
# changed, so that the sources come from the same archive as the binaries.
ensure_deb_src() {
  apt-cache showsrc zlib 2>/dev/null | grep -q '^Version:' && return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "web-deps: no source packages are listed; add deb-src entries to apt's sources and run apt-get update" >&2
    exit 1
  fi
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ "$f" == *-src.sources || ! -f "$f" ]] && continue
    sed 's/^Types:.*/Types: deb-src/' "$f" > "${f%.sources}-src.sources"
  done
  if [[ -f /etc/apt/sources.list ]] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/vorrelle-src.list
  fi
  apt-get update -qq
}

version_of() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }

emver="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')"
root="$VORRELLE_WEB_CACHE/emscripten-$emver"
jobs="${JOBS:-4}"
# Part of each folder's name: raise it when a recipe below changes, so that all build again.
recipe=r1

# build_one NAME VERSION PREFIX: unpacks the source package and builds it into PREFIX.
build_one() {
  local name="$1" version="$2" prefix="$3"
  local work; work="$(mktemp -d "$VORRELLE_WEB_CACHE/build.XXXXXX")"
  trap 'rm -rf "$work"' RETURN
  (cd "$work" && apt-get source -qq --download-only "$name=$version" >/dev/null 2>&1 || apt-get source -qq --download-only "$name=$version")
  (cd "$work" && dpkg-source -x --no-check ./*.dsc src >/dev/null)
  local src="$work/src" b="$work/build"
  local cm=(emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
            -DBUILD_SHARED_LIBS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$top/scripts/web-node.sh"
            -DCMAKE_PREFIX_PATH="$root/all" -DCMAKE_FIND_ROOT_PATH="$root/all")
  case "$name" in
    zlib)
      (cd "$src" && CHOST=wasm32 emconfigure ./configure --static --prefix="$prefix" >/dev/null)
      emmake make -C "$src" -j "$jobs" libz.a >/dev/null
      emmake make -C "$src" install >/dev/null ;;
    libzip)
      "${cm[@]}" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
        -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
        -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_DOC=OFF -DZLIB_ROOT="$root/all" >/dev/null ;;
    libsndfile)
      # The game's sounds are WAV files: no codec libraries.
      "${cm[@]}" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
        -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF \
        -DENABLE_PACKAGE_CONFIG=ON >/dev/null ;;
    bullet)
      "${cm[@]}" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
        -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF \
        -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >/dev/null ;;
    libsdl2)
      # The page's own thread runs the game; sound goes through OpenAL.
      "${cm[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF >/dev/null ;;
  esac
  if [[ "$name" != zlib ]]; then
    cmake --build "$b" -j "$jobs" >/dev/null
    cmake --install "$b" >/dev/null
  fi
}

mkdir -p "$VORRELLE_WEB_CACHE"
exec 9>"$VORRELLE_WEB_CACHE/.lock"
flock 9  # two builds at once wait for each other instead of building the same library twice
need=()
declare -A prefix_of
for name in "${sources[@]}"; do
  v="$(version_of "$name" 2>/dev/null || true)"
  if [[ -z "$v" ]]; then ensure_deb_src; v="$(version_of "$name")"; fi
  [[ -n "$v" ]] || { echo "web-deps: no source package $name" >&2; exit 1; }
  prefix_of[$name]="$root/$name-${v//:/_}-$recipe"
done
# One folder that holds every library through links, for the builds that look for each other.
rm -rf "$root/all"
mkdir -p "$root/all"
for name in "${sources[@]}"; do
  p="${prefix_of[$name]}"
  if [[ ! -f "$p/.complete" ]]; then
    echo "web-deps: building $name $(basename "$p") (once)" >&2
    rm -rf "$p"
    start=$SECONDS
    log="$VORRELLE_WEB_CACHE/$name.log"
    set +e  # the build stops at its first failure, which is told here
    (set -e; build_one "$name" "$(version_of "$name")" "$p") >"$log" 2>&1
    rc=$?
    set -e
    if [[ $rc -ne 0 ]]; then
      tail -n 30 "$log" >&2
      echo "web-deps: building $name failed; the whole output is in $log" >&2
      exit 1
    fi
    touch "$p/.complete"
    echo "web-deps: $name took $((SECONDS - start)) s" >&2
  fi
  # Each library's files linked into all/, so that later ones find it.
  (cd "$p" && find . -type f ! -name .complete) | while read -r f; do
    mkdir -p "$root/all/$(dirname "$f")"
    ln -sf "$p/$f" "$root/all/$f"
  done
done
# The header-only libraries are the system's own (packages.txt); only their folders are
# linked, so that the system's C headers stay out of the web build.
mkdir -p "$root/all/include"
for h in glm nlohmann stb; do ln -sfn "/usr/include/$h" "$root/all/include/$h"; done
echo "$root/all"
