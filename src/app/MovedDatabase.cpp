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

QString movedDatabaseMessage(const platform::Database& db, const QString& lost)
{
    if (!db.lock().lost()) return movedDatabaseMessage(db.path(), lost);
    const QString eol = platform::TextFile::lineEnd();
    return QStringLiteral(
               "Tavelor Pro a perdu le verrou qu'il tenait sur le fichier de la base de données ") +
           QDir::toNativeSeparators(db.path()) +
           QStringLiteral(
               " : le partage réseau qui tient le fichier l'a laissé aller (après une coupure du "
               "réseau, par exemple), et un autre exemplaire a pu y écrire depuis.") +
           eol + eol + lost + eol + eol +
           QStringLiteral("Pour reprendre le travail sur ce fichier, quittez Tavelor Pro puis relancez-le.");
}

QString lostDatabaseMessage(const platform::Database& db, const QString& lost)
{
    return db.failedOnMovedFile() ? movedDatabaseMessage(db, lost) : QString();
}

bool reportLostDatabase(const platform::Database& db, const QString& lost)
{
    const QString message = lostDatabaseMessage(db, lost);
    if (message.isEmpty()) return false;
    platform::Ui::current().message(message);
    return true;
}
