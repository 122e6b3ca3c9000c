#!/usr/bin/env bash
# Run by test.sh as root: runs the tests of files, start-up, patients and network rules a second time
# as an ordinary user, as users run the program, whom file permissions stop (root they stop nothing).
# The user and a second group of it are made once and kept. The folder of the clone may be closed
# to that user (a clone under /root): its modes are left as they are, and the test programs and
# what they start are copied to a folder of root's that the user may read, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
user=tavelor-tests
shared=tavelor-tests-shared
programs=(test_files test_app test_patients test_network)

if [ "$(id -u)" -ne 0 ]; then
    echo "$0: run as root, which makes the user the tests run as" >&2
    exit 2
fi
getent group "$shared" >/dev/null || groupadd "$shared"
if ! id -u "$user" >/dev/null 2>&1; then
    useradd --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        --comment "Tavelor Pro tests run as an ordinary user" "$user"
fi
# A group of its own and one more: a file of a group the user is in is kept in it.
id -nG "$user" | tr ' ' '\n' | grep -qx "$shared" || usermod --append --groups "$shared" "$user"

# Where programs may run (a /tmp mounted noexec may not).
for base in /var/tmp /tmp; do
    [ -d "$base" ] && ! findmnt --noheadings --output OPTIONS --target "$base" | grep -qw noexec && break
done
stage=$(mktemp -d "$base/tavelor-tests.XXXXXX")
trap 'rm -rf "$stage"' EXIT
chmod 755 "$stage"
install -d -m 755 "$stage/tests"
install -m 755 "$build/tavelorpro" "$stage/"
install -m 755 "$build/tests/libnetworkrules.so" "${programs[@]/#/$build/tests/}" "$stage/tests/"
install -m 644 tests/lsan.supp "$stage/"
# The user's own temporary folder and home, which no one else may enter.
install -d -m 700 -o "$user" -g "$user" "$stage/home" "$stage/tmp" "$stage/runtime"

asUser=(setpriv --reuid="$user" --regid="$user" --init-groups
    env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME="$stage/home" TMPDIR="$stage/tmp"
    XDG_RUNTIME_DIR="$stage/runtime" USER="$user" LOGNAME="$user" LANG="${LANG:-C.UTF-8}"
    TAVELORPRO_BINARY="$stage/tavelorpro" NETWORK_RULES_LIBRARY="$stage/tests/libnetworkrules.so"
    # Read by a build with the sanitizers only, as the tests' own settings give them.
    LSAN_OPTIONS="suppressions=$stage/lsan.supp" ASAN_OPTIONS=intercept_tls_get_addr=0)

echo "The tests of ${programs[*]} as the user $user ($(id "$user")):"
for program in "${programs[@]}"; do
    (
        cd "$stage/tmp"
        result=0
        timeout 1200 "${asUser[@]}" "$stage/tests/$program" >"$stage/$program.log" 2>&1 || result=$?
        echo $result >"$stage/$program.status"
    ) &
done
wait
status=0
for program in "${programs[@]}"; do
    result=$(cat "$stage/$program.status")
    echo "--- $program as $user: $([ "$result" -eq 0 ] && echo passed || echo "FAILED ($result)")"
    if [ "$result" -ne 0 ]; then
        cat "$stage/$program.log"
        status=1
    else
        # What did not run as this user, and why.
        awk '/: Skipped$/ { getline why; next } /^\[  SKIPPED \] .*\)$/ { print "skipped " $4 ": " why }
             /^\[  PASSED  \]/ { print }' "$stage/$program.log"
    fi
done
exit $status
