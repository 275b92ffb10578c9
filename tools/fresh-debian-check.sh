#!/usr/bin/env bash
# Usage: tools/fresh-debian-check.sh [--steps "run test run test"] [--lock FILE] [--remove] ROOT [REF]
#
# Tries the README's set-up as a new user would, on a stock Debian 12: makes a
# minimal root under ROOT with debootstrap (or reuses the one already there),
# copies in only what the machine needs to reach its package sources (apt
# sources and fetch settings, resolv.conf, CA bundle, npm settings), clones REF
# of this repository (default: the current branch) into /root/kovaplan there,
# and runs the steps in order, each as written in the README:
#   run  -> scripts/run.sh      test -> scripts/test.sh
#   deps -> scripts/deps.sh (the set-up both begin with)
# printing how long each took. A later step shows whether a rerun is quick
# and changes nothing: the installed packages, the Node.js and npm stamps and
# the clone's git status are compared before and after it.
# --lock FILE holds FILE (flock) during each test step: the suites' stand-ins
# use fixed ports. --remove deletes ROOT at the end. Needs root and debootstrap.
set -euo pipefail

steps="run test run test"
lock=""
remove=0
while [ $# -gt 0 ]; do
  case $1 in
    --steps) steps=$2; shift 2 ;;
    --lock) lock=$2; shift 2 ;;
    --remove) remove=1; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { sed -n '2,3p' "$0" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
root=$(realpath -m "$1")
ref=${2:-$(git -C "$repo" rev-parse --abbrev-ref HEAD)}

[ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap, mount, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "debootstrap is not installed (Debian package debootstrap)" >&2; exit 1; }
case $root/ in "$repo"/*) echo "ROOT must lie outside the checkout" >&2; exit 1 ;; esac
[ "$root" != / ] || exit 1

mounted=()
unmount_all() {
  # Processes left in the root (a window, a display server) hold its mounts.
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  mounted=()
}
trap unmount_all EXIT

mount_in() { # mount_in TARGET MOUNT-ARGS...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mount --make-private "$target"
  mounted+=("$target")
}

seconds_text() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }

if [ ! -f "$root/etc/debian_version" ]; then
  if [ -e "$root" ] && [ -n "$(ls -A "$root")" ]; then
    echo "$root exists and is not a Debian root; give an empty or new folder" >&2
    exit 1
  fi
  # apt reads only these names; others in sources.list.d are switched off.
  sources=$(ls /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  mirror=$(grep -hoE '^(URIs:|deb) +https?://[^ ]+/debian$' $sources /dev/null | head -n1 | awk '{print $2}' || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  start=$(date +%s)
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
  echo "debootstrap --variant=minbase bookworm: $(seconds_text $(($(date +%s) - start)))"

  cp /etc/resolv.conf "$root/etc/resolv.conf"
  rm -f "$root/etc/apt/sources.list"
  for file in $sources; do cp "$file" "$root$file"; done
  # Fetch settings only (Acquire::...), e.g. date checks a snapshot mirror needs.
  for conf in /etc/apt/apt.conf.d/*; do
    grep -q '^Acquire::' "$conf" 2>/dev/null && cp "$conf" "$root/etc/apt/apt.conf.d/"
  done
  # The machine's CA bundle, kept when ca-certificates rebuilds the root's.
  mkdir -p "$root/usr/local/share/ca-certificates" "$root/etc/ssl/certs"
  cp /etc/ssl/certs/ca-certificates.crt "$root/usr/local/share/ca-certificates/machine-bundle.crt"
  cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"
  for npmrc in /etc/npmrc /usr/etc/npmrc "$HOME/.npmrc"; do
    [ -f "$npmrc" ] || continue
    target=$root${npmrc/#$HOME//root}
    mkdir -p "$(dirname "$target")"
    cp -p "$npmrc" "$target"
  done
fi

if [ ! -d "$root/root/kovaplan/.git" ]; then
  git clone -q --branch "$ref" "$repo" "$root/root/kovaplan"
  echo "cloned $ref at $(git -C "$root/root/kovaplan" rev-parse --short HEAD) into $root/root/kovaplan"
fi

mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
mount_in /dev/shm -t tmpfs -o mode=1777 shm

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/kovaplan && $1"
}

# What a rerun must leave alone.
state() {
  in_root 'dpkg-query -W -f="\${Package} \${Version}\n" | sha256sum | cut -c1-16
           cat node_modules/.kovaplan-install 2>/dev/null | tr "\n" " "; echo
           ls -l --time-style=+%s .node/node_modules/.bin/node 2>/dev/null | cut -d" " -f6- || echo "no local Node.js"
           git status --porcelain | sha256sum | cut -c1-16' 2>/dev/null || true
}

results=()
status=0
for step in $steps; do
  case $step in
    run) command=scripts/run.sh ;;
    test) command=scripts/test.sh ;;
    deps) command=scripts/deps.sh ;;
    *) echo "unknown step $step" >&2; exit 2 ;;
  esac
  before=$(state)
  [ -n "$lock" ] && [ "$step" = test ] && { exec 9>"$lock"; flock 9; }
  echo "=== $command ($(date -u +%H:%M:%S) UTC)"
  start=$(date +%s)
  step_status=0
  in_root "$command" </dev/null || step_status=$?
  took=$(($(date +%s) - start))
  [ -n "$lock" ] && [ "$step" = test ] && exec 9>&-
  line="$command: $(seconds_text "$took"), exit $step_status"
  # After a finished set-up (remembered in the root, across invocations) no
  # step may install or change anything.
  marker=$root/root/.fresh-check-set-up-done
  if [ -f "$marker" ]; then
    [ "$before" = "$(state)" ] && line+=", after the set-up: changed nothing" || { line+=", after the set-up: CHANGED it"; step_status=1; }
  fi
  [ "$step_status" -eq 0 ] && touch "$marker"
  echo "=== $line"
  results+=("$line")
  [ "$step_status" -eq 0 ] || status=1
done

echo "--- in a stock Debian 12 root ($root), clone of $ref:"
printf '  %s\n' "${results[@]}"
in_root 'source scripts/node-env.sh && kovaplan_node_ready >/dev/null &&
  echo "  Node.js used: $(command -v node) $(node --version); Debian'"'"'s: $(/usr/bin/node --version)"' || true

unmount_all
if [ "$remove" -eq 1 ]; then
  if grep -qF " $root" /proc/self/mountinfo; then
    echo "not removing $root: something is still mounted under it" >&2
    exit 1
  fi
  rm -rf --one-file-system "$root" "$root.debootstrap.log"
fi
exit "$status"
