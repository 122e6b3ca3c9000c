#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace files {

class FileLock;

// The rollback journal a transaction cut short (a crash, a power cut) leaves beside a database. The
// next SQLite connection plays it into whatever file is then under the database's name, a backup
// put back since included: what it would do is told here before SQLite opens the file, as SQLite
// itself reads the journal when it rolls a crash back.
class CrashJournal {
public:
    // What playing the journal would do to the file in place.
    enum class Verdict {
        None,            // nothing is played: no journal, an empty or cleared one, one SQLite does not accept
        ChangesNothing,  // no page written back, the file's length kept: it never reached any file
        Belongs,         // its first page is the one the file had when the transaction began
        OtherFile,       // its first page is another file's
        NoFirstPage,     // it would change the file but holds no first page to tell whose it is
        Unreadable,      // it cannot be read: SQLite, which must read it too, says why
    };

    // What a journal holds, read as SQLite reads it when it rolls a crash back.
    struct Contents {
        quint32 pageSize = 0;
        // The file's length in pages when the transaction began: SQLite cuts or lengthens the file to it.
        quint32 originalPages = 0;
        quint32 pagesWrittenBack = 0;
        // The change counter of the first page's image, when it is written back.
        std::optional<quint32> firstPageCounter;
    };
    // The database file in place, as its own header says.
    struct File {
        qint64 size = 0;
        std::optional<quint32> changeCounter;
        quint32 pageSize = 0;  // 0 when the header does not say
    };

    // Reads `length` bytes at `offset` into `into`; the number read, -1 on an error.
    using ReadAt = std::function<qint64(qint64 offset, char* into, qint64 length)>;
    // The journal's contents, none when SQLite would play nothing of it; `filePageSize` stands for a
    // header that names none (journals of very old versions).
    static std::optional<Contents> read(const ReadAt& readAt, qint64 size, quint32 filePageSize);
    // The file's header as read from its first bytes.
    static File fileOf(const QByteArray& header, qint64 size);
    static Verdict judge(const std::optional<Contents>& journal, const File& file);

    struct Finding {
        Verdict verdict = Verdict::None;
        QString journal;  // its path, where SQLite looks for it
        QString error;    // the system's words, when Unreadable
    };
    // The journal beside the database held by `lock` (SQLite's name for it: `databasePath`'s real
    // path and "-journal"). The database is read through the lock's descriptor, as a close of any
    // other would drop the locks on it.
    static Finding look(const FileLock& lock, const QString& databasePath);

    // The bytes SQLite starts each journal header with.
    static constexpr unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
};

}  // namespace files
