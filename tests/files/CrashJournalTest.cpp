#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "files/CrashJournal.h"
#include "files/Database.h"
#include "support/OtherProgramLock.h"

using files::CrashJournal;
using Verdict = CrashJournal::Verdict;

namespace {

constexpr quint32 pageSize = 512;
constexpr quint32 initialSum = 0x2f1a0c07;

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// One page image saved in a journal, as SQLite writes it: its number, the page, a check of the page.
struct Record {
    quint32 number;
    quint32 counter = 0;  // what the first page says at offset 24
    bool torn = false;    // its check does not match: it was never synced whole
};

QByteArray recordBytes(const Record& r, quint32 sum = initialSum)
{
    QByteArray page(pageSize, char('a' + r.number % 20));
    page.replace(24, 4, bigEndian(r.counter));
    for (qint64 i = qint64(pageSize) - 200; i > 0; i -= 200) sum += quint8(page[int(i)]);
    return bigEndian(r.number) + page + bigEndian(r.torn ? sum + 1 : sum);
}

// A header, padded to its sector.
QByteArray headerBytes(quint32 records, quint32 originalPages, quint32 sector = 512, quint32 size = pageSize)
{
    QByteArray header(reinterpret_cast<const char*>(CrashJournal::magic), 8);
    header += bigEndian(records) + bigEndian(initialSum) + bigEndian(originalPages) + bigEndian(sector) +
              bigEndian(size);
    header.resize(int(sector), '\0');
    return header;
}

QByteArray journalOf(quint32 records, quint32 originalPages, std::initializer_list<Record> pages)
{
    QByteArray bytes = headerBytes(records, originalPages);
    for (const Record& r : pages) bytes += recordBytes(r);
    return bytes;
}

Verdict verdictOf(const QByteArray& journal, const CrashJournal::File& file)
{
    auto readAt = [&](qint64 offset, char* into, qint64 length) -> qint64 {
        const QByteArray part = journal.mid(int(offset), int(length));
        std::memcpy(into, part.constData(), size_t(part.size()));
        return part.size();
    };
    return CrashJournal::judge(CrashJournal::read(readAt, journal.size(), file.pageSize), file);
}

// The file in place: three pages, its change counter at 7.
const CrashJournal::File threePages{3 * pageSize, 7, pageSize};

}  // namespace

// What SQLite would do with the journal, told without SQLite: played into a file it does not belong
// to, it would write another file's pages into it, or cut it to another length.
TEST(CrashJournal, TellsWhatPlayingTheJournalWouldDoToTheFileInPlace)
{
    // SQLite writes the mark and the count of pages only once the pages are synced.
    QByteArray neverSynced = journalOf(2, 3, {{2}, {1, 3}});
    neverSynced.replace(0, 12, QByteArray(12, '\0'));
    QByteArray persisted = journalOf(2, 3, {{2}, {1, 6}});
    persisted.replace(0, 28, QByteArray(28, '\0'));
    QByteArray otherMagic = journalOf(2, 3, {{2}, {1, 3}});
    otherMagic[7] = 0x00;
    QByteArray unfinishedHeader = journalOf(2, 3, {{2}, {1, 3}});
    unfinishedHeader.replace(24, 4, bigEndian(1000));
    QByteArray noPageSize = journalOf(2, 3, {{2}, {1, 3}});
    noPageSize.replace(24, 4, bigEndian(0));
    // Synced once before a spill, the first page saved after it, under a header of its own.
    QByteArray spilled = journalOf(2, 3, {{2}, {3}});
    spilled.resize((spilled.size() / 512 + 1) * 512, '\0');
    spilled += headerBytes(1, 3) + recordBytes({1, 3});
    // A sector of 4096 bytes: the header takes all of it.
    const QByteArray wideSector = headerBytes(1, 3, 4096) + recordBytes({1, 3});

    const struct {
        const char* what;
        QByteArray journal;
        CrashJournal::File file;
        Verdict verdict;
    } cases[] = {
        {"an empty journal", QByteArray(), threePages, Verdict::None},
        {"a journal never synced", neverSynced, threePages, Verdict::None},
        {"a journal kept between transactions, its header cleared", persisted, threePages, Verdict::None},
        {"a journal SQLite did not write", otherMagic, threePages, Verdict::None},
        {"a header cut short", journalOf(1, 3, {}).left(100), threePages, Verdict::None},
        {"a header with a page size SQLite never writes", unfinishedHeader, threePages, Verdict::None},
        {"an empty file, whose journal SQLite drops",
         journalOf(2, 3, {{2}, {1, 3}}),
         {0, {}, 0},
         Verdict::None},

        {"the file's own first page", journalOf(2, 3, {{2}, {1, 7}}), threePages, Verdict::Belongs},
        {"the first page before the file was written", journalOf(2, 3, {{2}, {1, 6}}), threePages,
         Verdict::Belongs},
        {"the first page saved after a spill", spilled, {3 * pageSize, 4, pageSize}, Verdict::Belongs},
        {"a header padded to a wide sector", wideSector, {3 * pageSize, 3, pageSize}, Verdict::Belongs},
        {"a header naming no page size: the file's",
         noPageSize,
         {3 * pageSize, 4, pageSize},
         Verdict::Belongs},

        {"another file's first page", journalOf(2, 3, {{2}, {1, 3}}), threePages, Verdict::OtherFile},
        {"a first page one ahead of the file", journalOf(2, 3, {{2}, {1, 8}}), threePages,
         Verdict::OtherFile},
        {"another file's first page, after a spill", spilled, threePages, Verdict::OtherFile},
        {"written with no sync, another file's first page", journalOf(0xffffffffu, 3, {{2}, {1, 3}}),
         threePages, Verdict::OtherFile},
        {"a file too short to have a counter", journalOf(1, 1, {{1, 3}}), {20, {}, 0}, Verdict::OtherFile},

        {"synced with no first page", journalOf(2, 3, {{2}, {3}}), threePages, Verdict::NoFirstPage},
        {"the first page after a torn one, never played", journalOf(3, 3, {{2}, {3, 0, true}, {1, 7}}),
         threePages, Verdict::NoFirstPage},
        {"the first page after a page SQLite never writes", journalOf(3, 3, {{2}, {0}, {1, 7}}), threePages,
         Verdict::NoFirstPage},

        // Counting no page: none is written back, but SQLite still gives the file the length the
        // journal says it had.
        {"counting no page, the file's length", journalOf(0, 3, {{2}, {1, 3}}), threePages,
         Verdict::ChangesNothing},
        {"counting no page, the file's length but for part of a page",
         journalOf(0, 3, {{2}}),
         {3 * pageSize - 100, 7, pageSize},
         Verdict::ChangesNothing},
        {"counting no page, a longer file", journalOf(0, 2, {{2}}), threePages, Verdict::NoFirstPage},
        {"counting no page, a file shorter by a page", journalOf(0, 4, {{2}}), threePages,
         Verdict::NoFirstPage},
        {"a torn first page, the file's length", journalOf(1, 3, {{1, 3, true}}), threePages,
         Verdict::ChangesNothing},
        {"a page beyond the original length, never played", journalOf(1, 3, {{5}}), threePages,
         Verdict::ChangesNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(verdictOf(c.journal, c.file), c.verdict);
    }
}

// The database's header read from its first bytes: the counter SQLite adds one to at each
// transaction, and the page size (1 standing for 65536).
TEST(CrashJournal, ReadsTheFilesCounterAndPageSizeFromItsHeader)
{
    QByteArray header(100, '\0');
    header.replace(16, 2, QByteArray("\x00\x01", 2));
    header.replace(24, 4, bigEndian(0x01020304));
    const CrashJournal::File file = CrashJournal::fileOf(header, 65536);
    EXPECT_EQ(file.changeCounter, 0x01020304u);
    EXPECT_EQ(file.pageSize, 65536u);
    EXPECT_FALSE(CrashJournal::fileOf(header.left(27), 27).changeCounter);
}

// A journal that cannot be read is left to SQLite, which must read it too and says why. A pipe in its
// place holds nothing, as SQLite reads it, and does not hold the start up waiting for a writer.
TEST(CrashJournal, AJournalThatCannotBeReadIsSaidAsUnreadable)
{
    const struct {
        const char* what;
        std::function<bool(const QString& path)> make;
        Verdict verdict;
    } cases[] = {
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }, Verdict::Unreadable},
        {"a pipe",
         [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; },
         Verdict::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        files::Database db;
        ASSERT_EQ(db.hold(path), files::FileLock::Outcome::Held);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1024, 'x'));
        }
        EXPECT_EQ(CrashJournal::look(db.lock(), path).verdict, Verdict::None);
        ASSERT_TRUE(c.make(path + "-journal"));
        const CrashJournal::Finding found = CrashJournal::look(db.lock(), path);
        EXPECT_EQ(found.verdict, c.verdict);
        EXPECT_EQ(found.journal, QFileInfo(path).canonicalFilePath() + "-journal");
        EXPECT_EQ(found.error.isEmpty(), c.verdict != Verdict::Unreadable);
    }
}

// A journal another program is writing now is no crash's: SQLite plays none while that program holds
// its write lock. Killed, the program leaves it hot: a transaction too large for SQLite's cache has
// written pages into the file before its first page reached the journal, which then cannot tell
// whose it is.
TEST(CrashJournal, AJournalAnotherProgramIsWritingIsNoCrashs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    {
        files::Database made;
        ASSERT_TRUE(made.create(path));
        ASSERT_TRUE(made.execute("create table T (v text)"));
        ASSERT_TRUE(
            made.execute("insert into T select hex(randomblob(200)) from (with recursive n(i) as "
                         "(select 1 union all select i + 1 from n where i < 2000) select i from n)"));
        ASSERT_TRUE(made.commit());
    }
    OtherSqliteProgram writer(path, "pragma cache_size = 10; begin; update T set v = lower(v);");
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(QFile::exists(path + "-journal"));
    files::Database db;
    ASSERT_EQ(db.hold(path), files::FileLock::Outcome::Held);
    EXPECT_EQ(CrashJournal::look(db.lock(), path).verdict, Verdict::None);
    writer.end();
    EXPECT_EQ(CrashJournal::look(db.lock(), path).verdict, Verdict::NoFirstPage);
}
