#include "app/MovedDatabase.h"

#include <QDir>

#include "platform/Database.h"
#include "platform/TextFile.h"
#include "platform/Ui.h"

QString movedDatabaseMessage(const QString& path, const QString& lost)
{
    const QString eol = platform::TextFile::lineEnd();
    return QStringLiteral("Le fichier de la base de données ") + QDir::toNativeSeparators(path) +
           QStringLiteral(
               " a été remplacé, déplacé ou modifié par un autre programme depuis que Tavelor Pro "
               "l'a ouvert.") +
           eol + eol + lost + eol + eol +
           QStringLiteral(
               "Pour travailler sur le fichier qui est maintenant à sa place, quittez Tavelor Pro "
               "puis relancez-le.");
}

QString lostDatabaseMessage(const platform::Database& db, const QString& lost)
{
    return db.failedOnMovedFile() ? movedDatabaseMessage(db.path(), lost) : QString();
}

bool reportLostDatabase(const platform::Database& db, const QString& lost)
{
    const QString message = lostDatabaseMessage(db, lost);
    if (message.isEmpty()) return false;
    platform::Ui::current().message(message);
    return true;
}
