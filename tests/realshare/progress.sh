# How far a run of the test program has gone, read from its log (GoogleTest's own lines, without
# colour): sourced by run-guest.sh and guest-init.sh. Bash alone reads it, for starting a program is
# slow in the guest.

# Sets `ended` to the number of cases the log $1 shows ended, and `running` to the case it shows
# started last and not ended yet (empty when none).
readProgress() {
    ended=0
    running=
    local line
    [[ -r $1 ]] || return 0
    while IFS= read -r line; do
        case $line in
            "[ RUN      ] "*) running=${line#"[ RUN      ] "} ;;
            "[       OK ] "* | "[  FAILED  ] "* | "[  SKIPPED ] "*)
                ((++ended))
                running=
                ;;
        esac
    done <"$1"
}
