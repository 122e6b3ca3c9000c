#!/bin/bash
# The first process of the guest kernel (run-guest.sh starts it): real NFS and SMB servers on
# loopback, each share mounted twice (the second as another machine would), then the test program
# once a share. The guest's root is the machine's own, read only: the servers write to tmpfs, and
# the one folder written on the machine is REALSHARE_OUT (the driver's), mounted apart.
# Its environment comes from the kernel's command line: REALSHARE_OUT, REALSHARE_TEST,
# REALSHARE_FILTER (a gtest filter, each share's cases run once with it; by default the cases, without
# the second copy they start) and REALSHARE_STEP_LIMIT (the seconds a run of the tests may go without a
# case or a row of a case's table ending).
# Starting a program is slow in the guest (about a second each): what bash can do itself, it does.
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root LANG=C.UTF-8
umask 022
here=${BASH_SOURCE[0]%/*}
state=/run/realshare
out=$state/out

say() { echo "realshare: ${SECONDS}s: $*"; }
end() {
    sync
    poweroff -f
    # Without systemctl's halt mode, the kernel's own request.
    echo o >/proc/sysrq-trigger
    sleep 60
}
fail() {
    say "FAILED: $*"
    [[ -d $out ]] && echo "$*" >>"$out/failed"
    end
}
# Runs a command; the guest ends when it fails.
must() {
    say "$*"
    "$@" || fail "$* (status $?)"
}
# Waits up to $1 seconds for a command to succeed.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

# Whatever happens, the guest ends: were this process to end, the kernel would panic and wait.
trap end EXIT
smbListens() { : >/dev/tcp/127.0.0.1/445; }

must mount -t proc proc /proc
[[ $(</proc/mounts) == *" /dev devtmpfs "* ]] || must mount -t devtmpfs devtmpfs /dev
must mkdir -p /dev/pts /dev/shm
must mount -a -T "$here/guest.fstab"
# A checkout under a folder covered just now (/tmp, /srv, /root, ...) is hidden by its tmpfs: the
# folders the guest reads from the machine are put back, read only.
for needed in "$here/guest-modprobe.sh" "$REALSHARE_TEST"; do
    [[ -e $needed ]] && continue
    must mkdir -p "${needed%/*}"
    must mount -t hostfs -o "ro,${needed%/*}" none "${needed%/*}"
done
read -r version </proc/sys/kernel/osrelease
must mkdir -p "$out" "$state/modules/lib/modules/$version" /run/lock /run/samba /run/rpcbind /run/rpc_pipefs \
    /var/lib/nfs/sm /var/lib/nfs/sm.bak /var/lib/samba/private /srv/nfs /srv/smb \
    /mnt/nfs3a /mnt/nfs3b /mnt/nfs4a /mnt/nfs4b /mnt/smba /mnt/smbb
: >/var/lib/nfs/etab
: >/var/lib/nfs/rmtab

# Accounts: the machine's, and the owner of the SMB share, whose password is in smbpasswd's own
# form (the NT hash of "tavelor-pass").
printf '%s\n' "$(</etc/passwd)" "tavelor:x:4242:4242::/srv/smb:/usr/sbin/nologin" >"$state/passwd"
printf '%s\n' "$(</etc/group)" "tavelor:x:4242:" >"$state/group"
printf '%s\n' "$(</etc/shadow)" "tavelor:*:19000:0:99999:7:::" >"$state/shadow"
printf '%s\n' "tavelor:4242:XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX:59DCA20EF5D7051C957F185699D3406C:[UX         ]:LCT-6770E8F0:" \
    >"$state/smbpasswd"
options="rw,sync,no_subtree_check,fsid=0,insecure,no_root_squash"
echo "/srv/nfs 127.0.0.0/8($options) 10.42.0.0/24($options)" >"$state/exports"
printf '%s\n' "[global]" "server role = standalone server" "disable netbios = yes" "smb ports = 445" \
    "server min protocol = SMB2" "pid directory = /run/samba" "lock directory = /run/samba" \
    "log file = /var/log/samba/log.%m" "passdb backend = smbpasswd:$state/smbpasswd" \
    "[share]" "path = /srv/smb" "read only = no" "valid users = tavelor" >"$state/smb.conf"
printf '%s\n' "$state/passwd /etc/passwd none bind 0 0" "$state/group /etc/group none bind 0 0" \
    "$state/shadow /etc/shadow none bind 0 0" "$state/exports /etc/exports none bind 0 0" \
    "$state/smb.conf /etc/samba/smb.conf none bind 0 0" \
    "/usr/lib/uml/modules/$version $state/modules/lib/modules/$version none bind 0 0" \
    "none $out hostfs $REALSHARE_OUT 0 0" >"$state/fstab"
must mount -a -T "$state/fstab"
# What is written to the machine (the logs) reaches it within a second, should the guest be killed.
echo 100 >/proc/sys/vm/dirty_expire_centisecs
echo 100 >/proc/sys/vm/dirty_writeback_centisecs
must chown 4242:4242 /srv/smb
say "guest up: $version"
echo "$here/guest-modprobe.sh" >/proc/sys/kernel/modprobe
must "$here/guest-modprobe.sh" -a sunrpc lockd nfs nfsv3 nfsv4 nfsd cifs veth
# What the SMB client and the NFS server would ask for one by one later, at a program start each.
"$here/guest-modprobe.sh" -a -q ctr gcm ghash_generic sha512_generic cmac hmac nls_utf8 nls_iso8859_1 ipv6 \
    rpcsec_gss_krb5 || say "some modules are missing: they are loaded when asked for"
must ip link set lo up

# The test program on each share: where it works, where another machine sees the same folder, and the
# server's own folder where a process there can be probed (NFS; Samba keeps its locks itself). SMB's as
# soon as it is mounted, side by side with NFS's; NFSv3's and NFSv4's one after the other, as they share
# one server, which cases stop or make drop its locks. SMB's cases run in seven parts, one after the
# other.
# A run goes on as long as its cases and the rows of their tables end, however slow a busy machine makes
# them; one in which none ended for stepLimit seconds is ended, and the case under way named.
stepLimit=${REALSHARE_STEP_LIMIT:-600}
source "$here/progress.sh"
# What the watch waits on between two looks at a log: a pipe no one writes, as bash has no sleep of
# its own.
must mkfifo "$state/idle"
exec {idle}<>"$state/idle"
all="RealShareHome.*:RealShareMounts.*"
# Runs the cases of FILTER (REALSHARE_FILTER when given) on the share NAME, its mounts MINE and OTHER,
# the server's folder SERVER; the run's log and status are under LABEL.
run() {
    local label=$1 name=$2 filter=${REALSHARE_FILTER:-$3} started=$SECONDS log=$out/$1.log
    say "share $name: $label"
    # A session of its own, so that what it started ends with it.
    REALSHARE_NAME=$name REALSHARE_MINE=$4 REALSHARE_OTHER=$5 REALSHARE_SERVER=$6 \
        setsid "$REALSHARE_TEST" --gtest_color=no "--gtest_filter=$filter" >"$log" 2>&1 &
    local test=$! seen=0 since=$SECONDS hung=
    while kill -0 "$test" 2>/dev/null; do
        read -r -t 5 -u "$idle"
        readProgress "$log"
        if ((progress != seen)); then
            seen=$progress
            since=$SECONDS
        elif ((SECONDS - since >= stepLimit)); then
            hung="no case nor row of a case ended within ${stepLimit}s, ${running:-no case} under way"
            kill -KILL -- "-$test" "$test" 2>/dev/null
            break
        fi
    done
    wait "$test"
    local status=$?
    if [[ -n $hung ]]; then
        status=$hung
    elif ((status != 0)); then
        status="status $status"
    fi
    echo "$label $status" >>"$out/status"
    say "share $name: $label: $status in $((SECONDS - started))s"
}
smbRuns() {
    if [[ -n $REALSHARE_FILTER ]]; then
        run smb smb "" "$@"
        return
    fi
    # Another machine replaces, moves or writes the file.
    local replaced=RealShareHome.AFileRenamedOverTheDatabaseIsNeitherReadNorWritten
    replaced+=:RealShareHome.ADatabaseMovedAsideIsNeitherReadNorWritten
    replaced+=:RealShareHome.AWriteInPlaceWithinTheSecondOfASaveIsSeen
    replaced+=:RealShareHome.AFileRemovedOrRenamedOverIsKeptWhole
    # The server coming back: a removal at that moment, a restart during the take-back.
    local back=RealShareHome.ADatabaseRemovedAsTheServerComesBackIsKeptOrSaidLostTruly
    local again=RealShareHome.ALockTakenBackWhileTheServerRestartsAgainIsNeverSaidLost
    # Samba stopped while the program starts.
    local stopped=RealShareHome.AStartWhileTheServerDoesNotAnswerSaysSo
    run smb smb "$all-$replaced:RealShareHome.ALockTheServerLetGo*:$back:$again:$stopped" "$@"
    run smb-replaced smb "$replaced" "$@"
    run smb-taken-back smb RealShareHome.ALockTheServerLetGoIsTakenBack "$@"
    run smb-said-lost smb RealShareHome.ALockTheServerLetGoToAnotherCopyIsSaidLost "$@"
    run smb-removed-as-back smb "$back" "$@"
    run smb-restarted-again smb "$again" "$@"
    run smb-stopped smb "$stopped" "$@"
}

# Samba: it starts, its share is mounted and tested while the rest is set up (the first SMB mount
# takes half a minute on a busy machine). The second mount by another address, with a connection and
# a session of its own.
must smbd -D
smb=username=tavelor,password=tavelor-pass,uid=0,gid=0
# On a busy machine, Samba's first answer may come too late for the client, which gives up
# ("Server abruptly closed the connection"): a mount is tried three times.
smbMountOnce() {
    local tries
    for tries in 1 2 3; do
        say "mount -t cifs $*"
        mount -t cifs "$@" && return
        say "SMB mount failed (status $?), try $tries"
    done
    fail "mount -t cifs $*"
}
smbMount() {
    within 60 smbListens || fail "smbd does not listen on 127.0.0.1:445"
    smbMountOnce -o "$smb" //127.0.0.1/share /mnt/smba
    smbMountOnce -o "$smb,nosharesock" //127.0.0.2/share /mnt/smbb
}
{ smbMount && smbRuns /mnt/smba /mnt/smbb ""; } &

# Another machine: a network namespace of its own, reached over a veth pair, with a host name of its
# own, of which an NFSv4 client's identity at the server is made. Its mounts are made from there into
# the one mount namespace, where every process sees them, the NFS client behind them its own.
other() { nsenter --net=/run/netns/other --uts="$state/uts-other" "$@"; }
otherMachine() {
    must ip netns add other
    : >"$state/uts-other"
    must unshare --uts="$state/uts-other" hostname other-machine
    must ip link add veth0 type veth peer name veth1 netns other
    must ip addr add 10.42.0.1/24 dev veth0
    must ip link set veth0 up
    must other ip addr add 10.42.0.2/24 dev veth1
    must other ip link set veth1 up
    must other ip link set lo up
}
otherMachine &
otherMachineReady=$!

# NFS: short grace periods (locks are refused until they end).
must mount -t rpc_pipefs rpc_pipefs /run/rpc_pipefs
must mount -t nfsd nfsd /proc/fs/nfsd
echo 3 >/proc/sys/fs/nfs/nlm_timeout
echo 1 >/proc/sys/fs/nfs/nlm_grace_period
echo 10 >/proc/fs/nfsd/nfsv4leasetime
echo 10 >/proc/fs/nfsd/nfsv4gracetime
must rpcbind -w
must rpc.statd --no-notify
must exportfs -ra
must rpc.mountd
must rpc.nfsd 8
# No client has state to reclaim on a server started just now.
echo Y >/proc/fs/nfsd/v4_end_grace

# Each NFS share twice, the mounts side by side: the second as another machine would see it. NFSv4's
# from the other machine's namespace, a client of its own. NFSv3's by another address, with a cache
# of its own: from that namespace its locks would need a lock monitor there too ("No locks
# available").
wait "$otherMachineReady"
nfsMounts=()
must mount -t nfs -o vers=3 127.0.0.1:/srv/nfs /mnt/nfs3a &
nfsMounts+=($!)
must mount -t nfs -o vers=3,nosharecache 127.0.0.2:/srv/nfs /mnt/nfs3b &
nfsMounts+=($!)
must mount -t nfs4 -o vers=4.2 127.0.0.1:/ /mnt/nfs4a &
nfsMounts+=($!)
must other mount -t nfs4 -o vers=4.2 10.42.0.1:/ /mnt/nfs4b &
nfsMounts+=($!)
wait "${nfsMounts[@]}"
modules=()
while read -r module _; do modules+=("$module"); done </proc/modules
say "NFS mounts ready; modules: ${modules[*]}"
while read -r what where type options _; do
    [[ $type == nfs* || $type == cifs ]] && echo "realshare: $where: $type $what $options"
done </proc/mounts
# Who the servers see: two NFSv4 clients, two SMB sessions.
show() {
    local what=$1 line
    shift
    "$@" 2>&1 | while read -r line; do echo "realshare: $what: $line"; done
}
for client in /proc/fs/nfsd/clients/*; do show "NFSv4 client ${client##*/}" grep -E '^(address|name):' "$client/info"; done
show "NFS servers of this machine" cat /proc/fs/nfsfs/servers
show "NFS servers of the other machine" other cat /proc/fs/nfsfs/servers
show "SMB sessions" grep -E '^\s*[0-9]+\) Address:' /proc/fs/cifs/DebugData

run nfs3 nfs3 "$all" /mnt/nfs3a /mnt/nfs3b /srv/nfs
run nfs4 nfs4 "$all" /mnt/nfs4a /mnt/nfs4b /srv/nfs
wait

say "unmounting"
umount /mnt/smbb /mnt/smba /mnt/nfs4b /mnt/nfs4a /mnt/nfs3b /mnt/nfs3a
echo done >>"$out/status"
say "powering off"
end
