#!/bin/sh
# The guest's modprobe, for guest-init.sh and for the kernel's own requests (SMB3's signing
# crypto): the modules of the UML package, which are not under /lib/modules.
exec /sbin/modprobe -d /run/realshare/modules "$@"
