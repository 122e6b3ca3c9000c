# How far a run of the test program has gone, read from its log (GoogleTest's own lines, without
# colour, and the lines the cases print as each row of their tables is done, rowDone() in RealShare.h):
# sourced by run-guest.sh and guest-init.sh. Bash alone reads it, for starting a program is slow in the
# guest.

# Sets `progress` to the number of steps the log $1 shows done (cases ended and rows of their tables),
# and `running` to the case it shows started last and not ended yet (empty when none).
readProgress() {
    progress=0
    running=
    local line
    [[ -r $1 ]] || return 0
    while IFS= read -r line; do
        case $line in
            "[ RUN      ] "*) running=${line#"[ RUN      ] "} ;;
            "[ ROW DONE ] "*) ((++progress)) ;;
            "[       OK ] "* | "[  FAILED  ] "* | "[  SKIPPED ] "*)
                ((++progress))
                running=
                ;;
        esac
    done <"$1"
}
