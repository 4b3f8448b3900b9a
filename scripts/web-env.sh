# Shared by the web build's scripts: where the library cache is, and what Debian's emscripten
# needs from node 20 (its own modules from Debian's node folder).
if [[ -z "${VORRELLE_WEB_CACHE:-}" ]]; then
  if [[ -n "${XDG_CACHE_HOME:-}" ]]; then VORRELLE_WEB_CACHE="$XDG_CACHE_HOME/vorrelle-web"
  elif [[ $(id -u) -eq 0 ]]; then VORRELLE_WEB_CACHE=/var/cache/vorrelle-web
  else VORRELLE_WEB_CACHE="$HOME/.cache/vorrelle-web"; fi
fi
export VORRELLE_WEB_CACHE
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
