#pragma once

#include <QString>
#include <optional>

namespace files {
class FileLock;
struct RunRecord;
struct RecordRead;
}  // namespace files

// What the start says of a journal a crash left beside the database when it is not that file's (a
// backup put back since): SQLite would play it into the file. None when SQLite may play it: no
// journal, the file's own, one that never reached any file.
std::optional<QString> foreignJournalProblem(const files::FileLock& lock, const QString& databaseFile);

// The same for a journal an earlier run refused beside this very file (`record`): refused again,
// whatever it holds. None when no such journal stands beside it.
std::optional<QString> refusedJournalProblem(const files::FileLock& lock, const QString& databaseFile,
                                             const files::RunRecord& record);

// The same for a crash's journal that SQLite would play, where the record that says whether an earlier run
// refused it (`recordFile`, read as `record`) cannot be read: it may have been, and is not played
// unasked. None when no journal SQLite would play stands beside the file.
std::optional<QString> unknownJournalProblem(const files::FileLock& lock, const QString& databaseFile,
                                             const QString& recordFile, const files::RecordRead& record);
