#include "files/CrashJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

#include "files/FailedWrite.h"
#include "files/FileLock.h"
#include "files/RealPath.h"
#include "files/SqliteLocks.h"

namespace files {

namespace {

quint32 bigEndian(const unsigned char* bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

bool powerOfTwo(quint32 value) { return value && (value & (value - 1)) == 0; }

// The figures SQLite holds a journal to: its header takes at least the 512 bytes of the sector it
// assumes, and a header naming sizes out of these bounds was never finished.
constexpr qint64 assumedSector = 512;
constexpr quint32 largestPage = 65536;
constexpr quint32 largestSector = 65536;
// The page holding SQLite's lock bytes, which no journal ever writes back.
constexpr qint64 lockBytes = sqlitelocks::pendingByte;
// SQLite's write lock on the database: taken by whoever writes the journal beside it now.
constexpr long long reservedByte = sqlitelocks::reservedByte;

// SQLite's check of one page image, as it computes it.
quint32 checksum(quint32 initial, const unsigned char* page, quint32 pageSize)
{
    quint32 sum = initial;
    for (qint64 i = qint64(pageSize) - 200; i > 0; i -= 200) sum += page[i];
    return sum;
}

}  // namespace

std::optional<CrashJournal::Contents> CrashJournal::read(const ReadAt& readAt, qint64 size,
                                                         quint32 filePageSize)
{
    auto readFully = [&](qint64 offset, void* into, qint64 length) {
        return offset + length <= size && readAt(offset, static_cast<char*>(into), length) == length;
    };
    // SQLite takes a journal for a crash's only when its first byte is not zero: a journal kept
    // between transactions (persist, truncate) is cleared or emptied.
    unsigned char first = 0;
    if (!readFully(0, &first, 1) || first == 0) return std::nullopt;

    Contents contents;
    quint32 sector = 0;
    qint64 offset = 0;
    std::vector<unsigned char> page;
    // One header for each time the journal was synced, each followed by the pages it counts.
    for (bool firstHeader = true;; firstHeader = false) {
        const qint64 header = firstHeader ? 0 : ((offset - 1) / sector + 1) * sector;
        if (header + (firstHeader ? assumedSector : qint64(sector)) > size) break;
        unsigned char fields[28];
        if (!readFully(header, fields, sizeof fields) || std::memcmp(fields, magic, sizeof magic) != 0) break;
        quint32 records = bigEndian(fields + 8);
        const quint32 initialSum = bigEndian(fields + 12);
        if (firstHeader) {
            sector = bigEndian(fields + 20);
            contents.pageSize = bigEndian(fields + 24) ? bigEndian(fields + 24) : filePageSize;
            if (contents.pageSize < 512 || contents.pageSize > largestPage ||
                !powerOfTwo(contents.pageSize) || sector < 32 || sector > largestSector ||
                !powerOfTwo(sector))
                return std::nullopt;
            // The first header accepted, the file takes the length it had when the transaction began.
            contents.originalPages = bigEndian(fields + 16);
            page.resize(contents.pageSize);
        }
        offset = header + sector;
        // Written with no sync at all: the pages run to the end of the journal.
        if (records == 0xffffffffu) records = quint32((size - offset) / (contents.pageSize + 8));
        const quint32 lockPage = quint32(lockBytes / contents.pageSize + 1);
        for (quint32 r = 0; r < records; ++r) {
            unsigned char number[4];
            if (!readFully(offset, number, 4) || !readFully(offset + 4, page.data(), contents.pageSize))
                return contents;
            offset += 4 + contents.pageSize + 4;
            const quint32 pageNumber = bigEndian(number);
            // A page SQLite could never have written there: the rest was never synced.
            if (pageNumber == 0 || pageNumber == lockPage) return contents;
            if (pageNumber > contents.originalPages) continue;
            unsigned char sum[4];
            if (!readFully(offset - 4, sum, 4)) return contents;
            if (checksum(initialSum, page.data(), contents.pageSize) != bigEndian(sum)) return contents;
            ++contents.pagesWrittenBack;
            if (pageNumber == 1 && !contents.firstPageCounter)
                contents.firstPageCounter = bigEndian(page.data() + 24);
        }
    }
    if (contents.pageSize == 0) return std::nullopt;
    return contents;
}

CrashJournal::File CrashJournal::fileOf(const QByteArray& header, qint64 size)
{
    File file;
    file.size = size;
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.constData());
    if (header.size() >= 28) file.changeCounter = bigEndian(bytes + 24);
    if (header.size() >= 18) {
        const quint32 pageSize = quint32(bytes[16]) << 8 | bytes[17];
        file.pageSize = pageSize == 1 ? largestPage : pageSize;
    }
    return file;
}

CrashJournal::Verdict CrashJournal::judge(const std::optional<Contents>& journal, const File& file)
{
    // SQLite drops the journal of an empty file without playing it.
    if (!journal || file.size == 0) return Verdict::None;
    const qint64 pageSize = journal->pageSize;
    const qint64 original = qint64(journal->originalPages) * pageSize;
    // SQLite cuts a longer file to the original length, and writes a page of zeros at the end of one
    // shorter by a page or more.
    const bool lengthKept = file.size <= original && file.size > original - pageSize;
    if (journal->pagesWrittenBack == 0 && lengthKept) return Verdict::ChangesNothing;
    if (!journal->firstPageCounter) return Verdict::NoFirstPage;
    // Each transaction adds one to the counter as it writes the first page into the file: the image
    // saved before carries the file's counter, or one less once the file has been written.
    const quint32 counter = *journal->firstPageCounter;
    if (file.changeCounter && (counter == *file.changeCounter || counter + 1 == *file.changeCounter))
        return Verdict::Belongs;
    return Verdict::OtherFile;
}

CrashJournal::Finding CrashJournal::look(const FileLock& lock, const QString& databasePath)
{
    Finding finding;
    finding.journal = realPath(databasePath) + QStringLiteral("-journal");
    const int database = lock.descriptor();
    struct stat held {};
    if (database < 0 || ::fstat(database, &held) != 0 || held.st_size == 0) return finding;
    // A journal another program is writing now is no crash's: SQLite plays none while that
    // program holds its write lock.
    if (lock.lockedElsewhere(reservedByte, 1).value_or(false)) return finding;

    // Not waiting: a pipe in its place would hold the start until something writes into it.
    const int fd = ::open(QFile::encodeName(finding.journal).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) {
            finding.verdict = Verdict::Unreadable;
            finding.error = systemCause(errno);
        }
        return finding;
    }
    QByteArray header(100, '\0');
    ssize_t headerRead;
    do {
        headerRead = ::pread(database, header.data(), size_t(header.size()), 0);
    } while (headerRead < 0 && errno == EINTR);
    header.truncate(headerRead < 0 ? 0 : int(headerRead));
    const File file = fileOf(header, qint64(held.st_size));

    bool failed = false;
    int error = 0;
    auto readAt = [&](qint64 offset, char* into, qint64 length) -> qint64 {
        qint64 done = 0;
        while (done < length) {
            const ssize_t n = ::pread(fd, into + done, size_t(length - done), off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                failed = true;
                error = errno;
                return -1;
            }
            if (n == 0) break;
            done += n;
        }
        return done;
    };
    struct stat journal {};
    if (::fstat(fd, &journal) != 0) {
        failed = true;
        error = errno;
    }
    const auto contents = failed ? std::nullopt : read(readAt, qint64(journal.st_size), file.pageSize);
    ::close(fd);
    if (failed) {
        finding.verdict = Verdict::Unreadable;
        finding.error = systemCause(error);
        return finding;
    }
    finding.verdict = judge(contents, file);
    return finding;
}

}  // namespace files
