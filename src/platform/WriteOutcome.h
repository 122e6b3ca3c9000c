#pragma once

namespace platform {

// What became of a file the program was to write, decided on what was actually there when it was
// written: written; refused, and why, with nothing touched; or failed, and why (an errno value),
// with the old file kept as it was.
struct WriteOutcome {
    enum class Result { Written, Refused, Failed };
    enum class Refusal {
        None,
        KeptFile,     // it is, or leads to, a file the program keeps (`kept` says which)
        NotRegular,   // a device, a pipe, a socket or a folder
        LinkLoop,     // links that lead round to themselves
        NameTooLong,  // a name or a path longer than the system takes
    };

    Result result = Result::Failed;
    Refusal refusal = Refusal::None;
    int kept = -1;
    int error = 0;

    static WriteOutcome written() { return {Result::Written, Refusal::None, -1, 0}; }
    static WriteOutcome refused(Refusal why, int kept = -1) { return {Result::Refused, why, kept, 0}; }
    static WriteOutcome failed(int error) { return {Result::Failed, Refusal::None, -1, error}; }

    bool isWritten() const { return result == Result::Written; }
    bool isRefused() const { return result == Result::Refused; }
    bool isFailed() const { return result == Result::Failed; }
};

}  // namespace platform
