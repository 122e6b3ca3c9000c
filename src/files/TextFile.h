#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace files {

// Small text-file routines. Failures can be forced by tests through the hooks, since
// tests run as root, where file permissions stop nothing.
class TextFile {
public:
    static bool exists(const QString& path);
    // "Locked": the file exists and the program cannot write it.
    static bool isLocked(const QString& path);
    // Creates an empty file (replacing nothing that exists).
    static bool createEmpty(const QString& path);
    // The first line, whatever its line end (LF, CRLF or CR), cut after maxBytes bytes so a
    // huge file costs nothing; none when unreadable or no regular file (a pipe is not waited on).
    static std::optional<QString> readFirstLine(const QString& path, qint64 maxBytes);

    // The platform's line end.
    static QString lineEnd();

    struct Hooks {
        std::function<bool(const QString&)> isLocked;
        std::function<bool(const QString&)> failCreate;
    };
    static Hooks& hooks();
};

}  // namespace files
