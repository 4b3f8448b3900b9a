#!/usr/bin/env bash
# Runs an emscripten-built program under node, for CMake's try-runs while cross-compiling:
# node 20's own fetch would make the program's loader fetch its wasm file as a URL.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
exec node --no-experimental-fetch "$@"
