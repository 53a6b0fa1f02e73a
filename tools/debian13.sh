#!/usr/bin/env bash
# The whole suite in a Debian 13 (trixie) chroot: tools/debian_chroot.sh 13.
#
#   sudo bash tools/debian13.sh [folder]     # default folder /var/tmp/oru-trixie
exec bash "$(dirname "$0")/debian_chroot.sh" 13 "$@"
