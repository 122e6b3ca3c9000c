#include "app/MovedDatabase.h"

#include <QDir>

#include "platform/TextFile.h"

QString movedDatabaseMessage(const QString& path, const QString& lost)
{
    const QString eol = platform::TextFile::lineEnd();
    return QStringLiteral("Le fichier de la base de données ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" a été remplacé ou déplacé depuis que Tavelor Pro l'a ouvert.") + eol + eol +
           lost + eol + eol +
           QStringLiteral(
               "Pour travailler sur le fichier qui est maintenant à sa place, quittez Tavelor Pro "
               "puis relancez-le.");
}
