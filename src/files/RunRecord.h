#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "files/KeptFile.h"
#include "files/WriteOutcome.h"

namespace files {

// A copy of a database the program kept itself, or a database it held and could not keep.
struct RecordedCopy {
    // The database it was.
    QString from;
    // The copy, and the name it has until whole where the file system makes no file without a name;
    // both empty when nothing could be kept.
    QString path;
    QString unfinished;
    // The copy as the system knows it: a file put under its name since is not it.
    quint64 device = 0;
    quint64 inode = 0;
    // Why nothing could be kept.
    QString problem;
    // Said to the user in a message.
    bool shown = false;

    bool kept() const { return !path.isEmpty(); }
};

// A crash's journal the program refused to play into the file it held: found again beside the same
// file, it is refused again.
struct RecordedJournal {
    QString journal;
    // The file it was found beside, as the system knows it.
    QString database;
    quint64 device = 0;
    quint64 inode = 0;
    // The journal itself: its length and first bytes (its header holds a number drawn for each).
    qint64 size = 0;
    QByteArray header;
};

// What runs of the program kept or refused, remembered in the configuration folder so that a later
// start names it or refuses it again, whatever then stands at the database's name.
struct RunRecord {
    QList<RecordedCopy> copies;
    QList<RecordedJournal> journals;

    // None when it cannot be read; empty when there is none.
    static std::optional<RunRecord> read(const QString& file);
    QByteArray bytes() const;
};

// Where a copy stands now, judged by the file under each of its names.
enum class CopyNow { Gone, Whole, Unfinished };
CopyNow copyNow(const RecordedCopy& copy);

// What a journal at `journal` beside the file of `database` (a descriptor) would be recorded as; none
// when there is no journal there, or no file.
std::optional<RecordedJournal> journalBeside(const QString& journal, int database);
// Whether the two name the same journal beside the same file.
bool sameJournal(const RecordedJournal& a, const RecordedJournal& b);

// The record's file, written the moment something is learnt: a session that ends right after still
// leaves it. Read again before each change, so that nothing another change wrote is lost. Never
// written over the files the program keeps (`kept`).
class RunRecordFile {
public:
    RunRecordFile() = default;
    RunRecordFile(const QString& path, QList<KeptFile> kept) : path_(path), kept_(std::move(kept)) {}

    QString path() const { return path_; }
    bool isSet() const { return !path_.isEmpty(); }
    // Changes it as `change` does, and writes it when `change` answers true. A record that cannot be
    // read is not written over: what it holds may still be read later.
    WriteOutcome update(const std::function<bool(RunRecord&)>& change) const;

    // A copy of `from` about to have a name (CopyNaming); those of it that never had one are dropped.
    void noteCopy(const QString& from, const QString& path, const QString& unfinished, int fd) const;
    // `from` held with no name left, and not kept: why.
    void noteLost(const QString& from, const QString& problem) const;
    // A journal refused beside the file held.
    void noteJournal(const RecordedJournal& journal) const;

private:
    QString path_;
    QList<KeptFile> kept_;
};

}  // namespace files
