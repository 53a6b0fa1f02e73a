#!/usr/bin/env bash
# Runs the whole suite (.ci/run) in a minimal Debian 13 (trixie) chroot, from a
# Debian 12 machine or any Debian-like one, and prints ctest's summary.
#
#   sudo bash tools/debian13.sh [folder]     # default folder /var/tmp/oru-trixie
#
# The first run makes the chroot with debootstrap (installed from Debian's
# packages when missing); later runs reuse it, so only the project's own
# packages are checked again. Each run puts a clean clone of this working
# tree's HEAD (uncommitted changes stay out) at /root/oru-quelt inside the
# chroot, mounts /proc, /sys, /dev, /dev/pts and a fresh /tmp (Wine and Xvfb
# need them), runs .ci/run there and unmounts everything on exit. It exits
# with .ci/run's status. Needs root; takes minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-${ORU_TRIXIE:-/var/tmp/oru-trixie}}
# The Debian archive this machine installs from: the first URI of its apt
# sources that serves a suite other than the security updates (deb822 files
# in sources.list.d first, then sources.list). DEBIAN_MIRROR overrides it.
machine_mirror() {
  local f found
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] || continue
    found=$(awk 'BEGIN { RS = ""; FS = "\n" }
      {
        uris = ""; suites = ""; types = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) uris = substr($i, 6)
          else if ($i ~ /^Suites:/) suites = substr($i, 8)
          else if ($i ~ /^Types:/) types = substr($i, 7)
        }
        if (types !~ /(^|[ \t])deb([ \t]|$)/ || uris == "") next
        n = split(suites, s, /[ \t]+/)
        for (j = 1; j <= n; j++)
          if (s[j] != "" && s[j] !~ /-security$/) {
            m = split(uris, u, /[ \t]+/)
            for (k = 1; k <= m; k++) if (u[k] != "") { print u[k]; exit }
          }
      }' "$f")
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
  done
  [ -r /etc/apt/sources.list ] || return 1
  sed -n -E 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+).*/\2 \3/p' \
    /etc/apt/sources.list | awk '$2 !~ /-security$/ { print $1; exit }'
}
mirror=${DEBIAN_MIRROR:-$(machine_mirror || true)}

if [ "$(id -u)" -ne 0 ]; then
  echo "debian13.sh: run as root (it makes a chroot and mounts into it)" >&2
  exit 1
fi

if [ -z "$mirror" ]; then
  echo "debian13.sh: no Debian archive in this machine's apt sources; set DEBIAN_MIRROR" >&2
  exit 1
fi

if ! command -v debootstrap >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends debootstrap
fi

if [ ! -x "$root/usr/bin/apt-get" ] || [ ! -e "$root/.oru-ready" ]; then
  echo "debian13.sh: making a Debian 13 chroot in $root (minutes)"
  mkdir -p "$root"
  debootstrap --variant=minbase --include=git,ca-certificates trixie "$root" "$mirror"
  touch "$root/.oru-ready"
fi
# Names resolve inside as outside, and the certificate authorities this
# machine adds to Debian's (a proxy of its network, for one) are trusted
# inside too, so that the npm registry is reached as it is from outside.
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
if ls /usr/local/share/ca-certificates/*.crt >/dev/null 2>&1; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -L /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" /usr/sbin/update-ca-certificates >/dev/null
fi

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null || true
  done
}
trap unmount_all EXIT
mount_into() {  # mount_into TARGET mount-arguments...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
mount_into /proc -t proc proc
mount_into /sys -t sysfs sysfs
mount_into /dev --bind /dev
mount_into /dev/pts -t devpts devpts -o newinstance,ptmxmode=0666
mount_into /dev/shm -t tmpfs tmpfs -o mode=1777
mount_into /tmp -t tmpfs tmpfs -o mode=1777

# A clean clone of HEAD: what is committed, nothing else.
clone=/root/oru-quelt
rm -rf "$root$clone"
git clone -q --no-hardlinks "$here" "$root$clone"
git -C "$root$clone" checkout -q --detach "$(git -C "$here" rev-parse HEAD)"

in_chroot() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 CI="${CI:-}" "$@"
}
# The packages first, with the network; then the suite in a network namespace
# of its own, so that its X servers' abstract sockets cannot clash with those
# of X servers running on this machine outside the chroot.
in_chroot bash -c "cd $clone && bash tools/setup.sh"
log=$root/root/ci-run.log
status=0
unshare --net sh -c '! command -v ip >/dev/null || ip link set lo up; exec "$@"' in-netns \
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 CI="${CI:-}" bash -c "cd $clone && bash .ci/run" 2>&1 | tee "$log" || status=$?

echo
echo "== Debian $(cat "$root/etc/debian_version"), $(in_chroot wine --version 2>/dev/null || echo 'no wine') =="
grep -E '^[0-9]+% tests passed|^The following tests FAILED|^[[:space:]]+[0-9]+ - ' "$log" || true
grep -E '^Total Test time' "$log" || true
exit "$status"
