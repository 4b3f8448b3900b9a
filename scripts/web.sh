# The web build, shared by ./play --web and ./test --web. Sourced after scripts/common.sh.
source "$top/scripts/web-env.sh"

# Debian packages the web build and its browser test need, beside packages.txt.
web_packages=(emscripten dpkg-dev chromium)

# build_web: the native build's asset archive (the one archive both builds use), the web
# build's libraries (cached, see scripts/web-deps.sh) and the game for the browser, into
# build-web/.
build_web() {
  ensure_packages "${web_packages[@]}"
  # Only what packs the assets; the rest of the native build is not needed for the web.
  build_tree "$top/build" -- --target vorrelle_pack
  local deps
  deps="$("$top/scripts/web-deps.sh")"
  local jobs; jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
  # The tree is configured for the browser: statically linked, without tests, benchmarks and
  # the asset generators (the archive is the native build's).
  emcmake cmake -S "$top" -B "$top/build-web" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$top/scripts/web-node.sh" \
    -DVORRELLE_STATIC=ON -DVORRELLE_TESTS=OFF -DVORRELLE_BENCH=OFF -DVORRELLE_ASSETGEN=OFF \
    -DVORRELLE_PACK=OFF -DVORRELLE_WEB_DEPS="$deps" \
    -DVORRELLE_WEB_ASSETS="$top/build/vorrelle-assets.zip" >/dev/null
  cmake --build "$top/build-web" -j "$jobs" --target vorrelle
}

# serve_web PORT: serves build-web/ on 127.0.0.1 until stopped.
serve_web() {
  python3 "$top/scripts/web-serve.py" --port "$1" "$top/build-web"
}
