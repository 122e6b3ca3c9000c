#pragma once

namespace files {

// What became of a file the program was to write, decided on what was actually there when it was
// written: written; refused, and why, with nothing touched; or failed, and why (an errno value),
// with what became of the file that stood there (`old`): a failure of a file written in place may
// leave it part new, part old.
struct WriteOutcome {
    enum class Result { Written, Refused, Failed };
    enum class Refusal {
        None,
        KeptFile,     // it is, or leads to, a file the program keeps (`kept` says which)
        NotRegular,   // a device, a pipe, a socket or a folder
        LinkLoop,     // links that lead round to themselves
        NameTooLong,  // a name or a path longer than the system takes
        Exists,       // a file is there, and the write was to make a new one only
    };
    // The file that stood where the write was to land, after a failure.
    enum class OldFile {
        Kept,          // there, and left as it was
        None,          // no file there, and none left
        Unreached,     // its folder could not be reached: nothing was written
        MaybeChanged,  // written over in place when the write failed: it may be part new, part old
    };

    Result result = Result::Failed;
    Refusal refusal = Refusal::None;
    int kept = -1;
    int error = 0;
    OldFile old = OldFile::Kept;

    static WriteOutcome written() { return {Result::Written, Refusal::None, -1, 0, OldFile::Kept}; }
    static WriteOutcome refused(Refusal why, int kept = -1)
    {
        return {Result::Refused, why, kept, 0, OldFile::Kept};
    }
    static WriteOutcome failed(int error, OldFile old)
    {
        return {Result::Failed, Refusal::None, -1, error, old};
    }

    bool isWritten() const { return result == Result::Written; }
    bool isRefused() const { return result == Result::Refused; }
    bool isFailed() const { return result == Result::Failed; }
};

}  // namespace files
