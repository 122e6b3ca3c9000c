#pragma once

#include <QString>
#include <optional>

namespace files {
class FileLock;
}  // namespace files

// What the start says of a journal a crash left beside the database when it is not that file's (a
// backup put back since): SQLite would play it into the file. None when SQLite may play it: no
// journal, the file's own, one that never reached any file.
std::optional<QString> foreignJournalProblem(const files::FileLock& lock, const QString& databaseFile);
