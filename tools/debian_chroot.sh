#!/usr/bin/env bash
# Runs the whole suite (.ci/run) in a minimal chroot of Debian 12 (bookworm)
# or Debian 13 (trixie), from a Debian machine, and prints ctest's summary.
#
#   sudo bash tools/debian_chroot.sh RELEASE [FOLDER]
#       RELEASE: 12 or bookworm, 13 or trixie
#       FOLDER:  default /var/tmp/oru-bookworm or /var/tmp/oru-trixie
#                ($ORU_BOOKWORM or $ORU_TRIXIE when set)
#
# The first run makes the chroot with debootstrap from the Debian archive of
# this machine's apt sources: Debian's minimal system, git and ca-certificates,
# nothing else, as a newcomer's fresh machine; tools/setup.sh then installs
# the rest there. Later runs reuse the chroot, so only the project's own
# packages are checked again. Each run puts a clean clone of this work tree's
# HEAD (uncommitted changes stay out) at /root/oru-quelt inside the chroot,
# mounts /proc, /sys, /dev, /dev/pts, /dev/shm and a fresh /tmp (Wine and
# Xvfb need them), runs .ci/run there and unmounts everything on exit. It
# exits with .ci/run's status. Needs root, and debootstrap and git, which it
# installs from Debian's packages when they are missing; takes minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
me=$(basename "$0")

case "${1:-}" in
  12 | bookworm) release=bookworm number=12 root=${2:-${ORU_BOOKWORM:-/var/tmp/oru-bookworm}} ;;
  13 | trixie) release=trixie number=13 root=${2:-${ORU_TRIXIE:-/var/tmp/oru-trixie}} ;;
  *)
    echo "usage: $me RELEASE [FOLDER]   (RELEASE: 12, bookworm, 13 or trixie)" >&2
    exit 2
    ;;
esac

# Two signs, each with one meaning. In FOLDER: the chroot is complete (its
# making ran to the end); a chroot without it is made again. Inside the
# chroot: this is such a chroot, which .ci/run reads so as not to make
# chroots within it.
complete_sign=$root/.oru-chroot-complete
inside_sign=/etc/oru-quelt-chroot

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
  echo "$me: run as root (it makes a chroot and mounts into it)" >&2
  exit 1
fi

if [ -z "$mirror" ]; then
  echo "$me: no Debian archive in this machine's apt sources; set DEBIAN_MIRROR" >&2
  exit 1
fi

# What this script runs here itself: debootstrap makes the chroot, git puts
# the clone of HEAD into it.
tools=()
command -v debootstrap >/dev/null || tools+=(debootstrap)
command -v git >/dev/null || tools+=(git)
if [ ${#tools[@]} -gt 0 ]; then
  echo "$me: installing ${tools[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${tools[@]}"
fi

# The tree is run as a clean clone of its HEAD, so it must be a git work
# tree with a commit (root may read another user's checkout).
git_here() { git -c safe.directory="$here" -C "$here" "$@"; }
if ! head=$(git_here rev-parse --verify -q 'HEAD^{commit}' 2>/dev/null) ||
   [ "$(git_here rev-parse --show-toplevel 2>/dev/null)" != "$here" ]; then
  echo "$me: needs a git work tree with a commit, and $here is none:" >&2
  echo "$me: it runs a clean clone of the work tree's HEAD in the chroot. Clone the" >&2
  echo "$me: repository with git and run it from there (sudo bash tools/$me $number)." >&2
  exit 1
fi

# The earlier tools/debian13.sh marked a complete chroot with /.oru-ready,
# which also stood for being inside one: now only the first.
if [ -e "$root/.oru-ready" ] && [ -x "$root/usr/bin/apt-get" ]; then
  mv "$root/.oru-ready" "$complete_sign"
fi
if [ ! -e "$complete_sign" ]; then
  echo "$me: making a Debian $number ($release) chroot in $root (minutes)"
  mkdir -p "$root"
  debootstrap --variant=minbase --include=git,ca-certificates "$release" "$root" "$mirror"
  touch "$complete_sign"
fi
echo "$release" >"$root$inside_sign"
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
git -c safe.directory="$here" clone -q --no-hardlinks "$here" "$root$clone"
git -C "$root$clone" checkout -q --detach "$head"

in_chroot() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 CI="${CI:-}" "$@"
}
# The packages first, with the network; then the suite in a network namespace
# of its own, so that its X servers' abstract sockets cannot clash with those
# of X servers running on this machine or in another chroot.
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
