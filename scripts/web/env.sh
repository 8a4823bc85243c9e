# Sourced by the web build's scripts. Debian's emscripten keeps its prebuilt library cache read-only;
# the web build uses a writable copy of it under the user's cache, named by a config file passed as
# EM_CONFIG. Its tools need Debian's acorn from /usr/share/nodejs.
tavrine_web_env() {
  local root=$1
  local emcache=$root/emcache
  mkdir -p "$root"
  if [ ! -f "$emcache/.copied" ]; then
    rm -rf "$emcache"
    cp -al /usr/share/emscripten/cache "$emcache" 2> /dev/null || cp -a /usr/share/emscripten/cache "$emcache"
    touch "$emcache/.copied"
  fi
  # Written whole and then moved into place: a compiler of another build may be reading it.
  local config=$root/emscripten-config
  { sed -e "s|^FROZEN_CACHE = .*|FROZEN_CACHE = False|" /usr/share/emscripten/.emscripten
    printf "\nCACHE = '%s'\n" "$emcache"; } > "$config.$$"
  if cmp -s "$config.$$" "$config"; then
    rm -f "$config.$$"
  else
    mv "$config.$$" "$config"
  fi
  export EM_CONFIG=$config
  export NODE_PATH=/usr/share/nodejs
  # Emscripten's tools run with the Python Debian packaged them for, not one found first on the PATH
  # (a version manager's shim there starts some thirty processes for every compile).
  if [ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ]; then
    export EMSDK_PYTHON=/usr/bin/python3
  fi
}
