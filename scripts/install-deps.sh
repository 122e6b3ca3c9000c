#!/usr/bin/env bash
# Installs from Debian's packages what building, running and testing need, when missing.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-translations-l10n libsqlite3-dev sqlite3 libgtest-dev libgl-dev libx11-dev libxcb1-dev libxtst-dev
    fonts-dejavu-core fonts-liberation2 xvfb xauth openbox xfwm4 dbus-daemon clang-format
    qt6-gtk-platformtheme
    # The real-mount tests: a guest kernel run as a process, with NFS and SMB servers and clients.
    user-mode-linux kmod nfs-kernel-server nfs-common rpcbind samba smbclient cifs-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
