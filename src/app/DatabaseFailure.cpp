#include "app/DatabaseFailure.h"

#include <sqlite3.h>

#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "platform/Ui.h"

namespace {

// The last error's cause as the database says it; never empty, even without a code.
QString databaseFailureCause(const files::Database& db)
{
    QString cause = db.errorMessage();
    if (cause.isEmpty() && db.errorCode() != 0)
        cause = files::databaseMessage(db.errorCode(), QString::fromUtf8(sqlite3_errstr(db.errorCode())));
    // A statement that ran and answered nothing where an answer was due.
    if (cause.isEmpty()) cause = QStringLiteral("la base de données n'a donné aucune réponse");
    return cause;
}

}  // namespace

QString databaseFailureMessage(const files::Database& db, const QString& what, const QString& lost,
                               const QString& fate)
{
    const QString moved = lostDatabaseMessage(db, lost);
    if (!moved.isEmpty()) return moved;
    QString cause = databaseFailureCause(db);
    if (!cause.endsWith(QLatin1Char('.'))) cause += QLatin1Char('.');
    return what + QLatin1Char('\r') + QStringLiteral("Cause : ") + cause +
           (fate.isEmpty() ? QString() : QLatin1Char(' ') + fate);
}

void reportDatabaseFailure(const files::Database& db, const QString& what, const QString& lost,
                           const QString& fate)
{
    platform::Ui::current().message(databaseFailureMessage(db, what, lost, fate));
}

bool databaseFailedOutside(const files::Database& db)
{
    // Another program holding the file past the wait, and the disk or the share failing to read or
    // write it, are no fault of the program.
    const int code = db.errorCode() & 0xff;
    return db.failedOutside() || code == SQLITE_BUSY || code == SQLITE_IOERR;
}
