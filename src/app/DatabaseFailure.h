#pragma once

#include <QString>

namespace files {
class Database;
}  // namespace files

// How every road that reads or writes the database says that an operation failed. A file no longer
// the program's own is said as such (MovedDatabase.h), `lost` telling what was not done. Any other
// failure says what failed (`what`, a sentence without its full stop), then why, in the database's
// words (another program holding the file, the disk, the share, the file's attributes unreadable),
// then `fate` when given: what the window shows, what became of the work. Nothing a failed operation
// read is shown as its answer.
QString databaseFailureMessage(const files::Database& db, const QString& what, const QString& lost,
                               const QString& fate = QString());
// Shows that message.
void reportDatabaseFailure(const files::Database& db, const QString& what, const QString& lost,
                           const QString& fate = QString());
// Whether the cause lies with something the user can act on (another program holding the file, the
// disk, the share, a limit of the system) rather than with the program.
bool databaseFailedOutside(const files::Database& db);
