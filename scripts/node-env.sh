# Sourced by the scripts (bash). Puts first on PATH a Node.js that the
# interface tools accept — the system's when it is new enough for every
# package in the lock file, otherwise one installed from the npm registry into
# .node/ — and installs node_modules from the lock file when it is missing,
# unfinished, made by another Node.js major version or for another lock file.
# Functions: kovaplan_node_ready, kovaplan_modules_ready, kovaplan_js.

kovaplan_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The registry package that brings a Node.js binary when the system's is too old.
kovaplan_local_node_package=node@20
kovaplan_local_node_dir=$kovaplan_root/.node
kovaplan_modules_stamp=$kovaplan_root/node_modules/.kovaplan-install

kovaplan_node_accepted() {
  "$1" "$kovaplan_root/tools/node-floor.cjs" "$kovaplan_root/package-lock.json" 2>/dev/null
}

# Runs a Node.js program found on PATH (npm, npx) with the `node` first on
# PATH: a distribution's npm may name its own node in its first line.
kovaplan_js() {
  local program
  program=$(command -v "$1") || { echo "$1 is not installed: scripts/deps.sh installs it (Debian package $1)" >&2; return 127; }
  shift
  local real first=""
  real=$(readlink -f "$program")
  IFS= read -r -n 128 first < "$real" || true
  if [[ $first == '#!'*node* ]]; then
    node "$real" "$@"
  else
    "$program" "$@"
  fi
}

kovaplan_node_ready() {
  local bin=$kovaplan_local_node_dir/node_modules/.bin
  if command -v node >/dev/null && kovaplan_node_accepted node; then
    return 0
  fi
  if [ -x "$bin/node" ] && kovaplan_node_accepted "$bin/node"; then
    PATH=$bin:$PATH
    export PATH
    return 0
  fi
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "Neither node nor npm is installed: run scripts/deps.sh (Debian packages nodejs and npm)" >&2
    return 1
  fi
  echo "Node.js $(node --version) is older than the interface tools need; installing $kovaplan_local_node_package from the npm registry into $kovaplan_local_node_dir"
  rm -rf "$kovaplan_local_node_dir"
  mkdir -p "$kovaplan_local_node_dir"
  echo '{ "private": true }' > "$kovaplan_local_node_dir/package.json"
  if ! kovaplan_js npm install --prefix "$kovaplan_local_node_dir" --no-save --no-package-lock --no-audit --no-fund \
      --loglevel error "$kovaplan_local_node_package"; then
    echo "Could not install $kovaplan_local_node_package from the npm registry into $kovaplan_local_node_dir" >&2
    return 1
  fi
  if ! "$bin/node" --version >/dev/null 2>&1 || ! kovaplan_node_accepted "$bin/node"; then
    "$bin/node" "$kovaplan_root/tools/node-floor.cjs" "$kovaplan_root/package-lock.json"
    echo "The Node.js installed from $kovaplan_local_node_package does not satisfy the lock file; change kovaplan_local_node_package in scripts/node-env.sh" >&2
    return 1
  fi
  PATH=$bin:$PATH
  export PATH
}

kovaplan_modules_wanted() {
  printf 'node %s\nlock %s\n' "$(node -p 'process.versions.node.split(".")[0]')" \
    "$(sha256sum "$kovaplan_root/package-lock.json" | cut -d' ' -f1)"
}

# The stamp is written only after `npm ci` finished, so an interrupted install
# is redone.
kovaplan_modules_ready() {
  local wanted
  wanted=$(kovaplan_modules_wanted)
  if [ -f "$kovaplan_modules_stamp" ] && [ "$(cat "$kovaplan_modules_stamp")" = "$wanted" ]; then
    return 0
  fi
  echo "Installing npm packages from package-lock.json with Node.js $(node --version)"
  rm -f "$kovaplan_modules_stamp"
  if ! (cd "$kovaplan_root" && kovaplan_js npm ci --no-audit --no-fund --loglevel error); then
    echo "npm ci failed; node_modules is incomplete and will be reinstalled by the next set-up" >&2
    return 1
  fi
  printf '%s\n' "$wanted" > "$kovaplan_modules_stamp"
}
