#!/bin/bash
# Boots a guest Linux kernel (user-mode-linux) that serves NFS and SMB on loopback and runs the
# test program on each share (guest-init.sh); fails with the guest's console when a share's tests
# fail, the guest cannot be set up, or it does not end in time. Usage:
#   run-guest.sh TEST_PROGRAM WORK_FOLDER [GTEST_FILTER]
set -u
test=$(realpath "$1")
work=$2
filter=${3:-}
init=$(realpath "$(dirname "$0")/guest-init.sh")
# Each run of the tests in the guest has its own limit: SMB's four one after the other, side by side
# with NFSv3's then NFSv4's. The whole run, boot and set-up included, has room for a slow start (117 s
# seen under load) on top of the four SMB ones, and is short of CTest's limit (tests/CMakeLists.txt),
# so the guest is ended here.
share_limit=${REALSHARE_SHARE_LIMIT:-300}
limit=${REALSHARE_LIMIT:-$((4 * share_limit + 240))}

command -v linux.uml >/dev/null || {
    echo "linux.uml is missing: scripts/install-deps.sh installs user-mode-linux and the servers"
    exit 1
}
rm -rf "$work"
mkdir -p "$work" || exit 1
work=$(realpath "$work")
# The kernel's command line passes the guest its environment: words without spaces.
for word in "$test" "$work" "$init" "$filter"; do
    [[ "$word" =~ [[:space:]] ]] && {
        echo "no spaces allowed in: $word"
        exit 1
    }
done

# The guest's memory is a file in TMPDIR: /dev/shm where it can hold it (a container's is often
# 64 MB), else the work folder; never the machine's /tmp.
shm=$(df --output=avail -k /dev/shm 2>/dev/null | tail -n 1)
if [[ "$shm" =~ ^[0-9]+$ ]] && ((shm > 1600000)); then
    export TMPDIR=/dev/shm
else
    export TMPDIR=$work
fi

# A session of its own, so every process of the guest ends with it.
setsid linux.uml mem=1G root=/dev/root rootfstype=hostfs rootflags=/ ro init="$init" \
    con0=null,fd:1 con=null umid="realshare-$$" uml_dir="$work" \
    REALSHARE_OUT="$work" REALSHARE_TEST="$test" REALSHARE_FILTER="$filter" REALSHARE_SHARE_LIMIT="$share_limit" \
    </dev/null >"$work/console.log" 2>&1 &
guest=$!
stop() { kill -KILL -- "-$guest" 2>/dev/null; }
trap 'stop; exit 1' INT TERM
trap stop EXIT

timedout=
while kill -0 "$guest" 2>/dev/null; do
    if ((SECONDS >= limit)); then
        timedout=yes
        break
    fi
    sleep 0.5
done
stop
wait "$guest" 2>/dev/null

failed=
[[ -n "$timedout" ]] && failed="the guest did not end within ${limit}s"
[[ -s "$work/failed" ]] && failed="the guest was not set up: $(cat "$work/failed")"
[[ -z "$failed" ]] && ! grep -q '^done' "$work/status" 2>/dev/null && failed="the guest ended before its tests did"
while read -r name status; do
    [[ "$name" != done && "$status" != 0 ]] && failed+="${failed:+; }the tests on $name failed ($status)"
done < <(cat "$work/status" 2>/dev/null)

if [[ -n "$failed" ]]; then
    echo "---- guest console ($work/console.log) ----"
    cat "$work/console.log"
    for log in "$work"/*.log; do
        [[ "$log" == */console.log ]] || { echo "---- $log ----"; cat "$log"; }
    done
    echo "----"
    echo "FAILED: $failed"
    exit 1
fi
grep -h '^realshare:' "$work/console.log"
for log in "$work"/*.log; do
    [[ "$log" == */console.log ]] || grep -hE '^\[ +(OK|PASSED|SKIPPED) |^locks served' "$log" | sed "s|^|$(basename "$log" .log): |"
done
echo "passed in ${SECONDS}s"
