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

QString writtenDuringSaveMessage(const QString& path, const QString& lost)
{
    const QString eol = platform::TextFile::lineEnd();
    return QStringLiteral("Un autre programme a écrit dans le fichier de la base de données ") +
           QDir::toNativeSeparators(path) +
           QStringLiteral(
               " pendant que Tavelor Pro y enregistrait (une sauvegarde copiée à sa place, une "
               "synchronisation, par exemple) : ce que le fichier contient maintenant n'est pas connu. "
               "L'enregistrement a pu y être écrit en entier, en partie ou pas du tout, et le fichier "
               "peut être endommagé.") +
           eol + eol + lost + eol + eol +
           QStringLiteral(
               "Pour travailler sur le fichier tel qu'il est maintenant, quittez Tavelor Pro puis "
               "relancez-le, et vérifiez les dernières évaluations ; si le fichier ne s'ouvre plus, "
               "remettez à sa place une sauvegarde.");
}

QString movedDatabaseMessage(const platform::Database& db, const QString& lost)
{
    switch (db.fileState()) {
        case platform::FileState::WrittenDuringSave:
            return writtenDuringSaveMessage(db.path(), lost);
        case platform::FileState::LockLost:
            break;
        default:
            return movedDatabaseMessage(db.path(), lost);
    }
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
