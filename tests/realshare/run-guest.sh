#!/bin/bash
# Boots a guest Linux kernel (user-mode-linux) that serves NFS and SMB on loopback and runs the
# test program on each share (guest-init.sh); fails with the guest's console when a share's tests
# fail, the guest cannot be set up, or it stops making progress. Usage:
#   run-guest.sh TEST_PROGRAM WORK_FOLDER [GTEST_FILTER]
set -u
test=$(realpath "$1")
work=$2
filter=${3:-}
here=$(dirname "$0")
init=$(realpath "$here/guest-init.sh")
source "$here/progress.sh"
# A busy machine makes the guest slow, not wrong: what ends it is a lack of progress. In the guest, a run
# of the tests in which neither a case nor a row of a case's table ended for step_limit seconds is
# ended, and the case named. The longest step is a row of a server's restarts during a take-back: a
# Samba restart (the cases allow it a minute), the take-back's one-minute deadline, maybe again, the
# watch's answers (the cases wait three minutes for them) and a second copy's start (two minutes);
# 47 to 80 s on a calm machine, and up to four times that on a busy one. Here, a guest that wrote
# nothing (console, logs, statuses) for stall_limit seconds, longer than that and than any step of its
# set-up (a slow start took 117 s under load), is ended. Whatever its progress, it is ended at `limit`,
# short of CTest's own limit (tests/CMakeLists.txt), which would leave it running.
step_limit=${REALSHARE_STEP_LIMIT:-600}
stall_limit=${REALSHARE_STALL_LIMIT:-$((step_limit + 180))}
limit=${REALSHARE_LIMIT:-3500}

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
    REALSHARE_OUT="$work" REALSHARE_TEST="$test" REALSHARE_FILTER="$filter" REALSHARE_STEP_LIMIT="$step_limit" \
    </dev/null >"$work/console.log" 2>&1 &
guest=$!
stop() { kill -KILL -- "-$guest" 2>/dev/null; }
trap 'stop; exit 1' INT TERM
trap stop EXIT

# The cases under way in the logs of the runs of the tests.
underWay() {
    local log cases=
    for log in "$work"/*.log; do
        [[ "$log" == */console.log ]] && continue
        readProgress "$log"
        [[ -n "$running" ]] && cases+="${cases:+, }$(basename "$log" .log): $running"
    done
    echo "${cases:-none}"
}

timedout=
written=
since=$SECONDS
while kill -0 "$guest" 2>/dev/null; do
    now=$(stat -c '%n %s' "$work"/*.log "$work/status" 2>/dev/null)
    if [[ "$now" != "$written" ]]; then
        written=$now
        since=$SECONDS
    elif ((SECONDS - since >= stall_limit)); then
        timedout="the guest wrote nothing for ${stall_limit}s (cases under way: $(underWay))"
        break
    fi
    if ((SECONDS >= limit)); then
        timedout="the guest did not end within ${limit}s (cases under way: $(underWay))"
        break
    fi
    sleep 1
done
stop
wait "$guest" 2>/dev/null

failed=
[[ -n "$timedout" ]] && failed=$timedout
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
