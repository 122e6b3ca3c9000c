#pragma once

#include <QString>

namespace platform {
class Database;
}

// What the user is told when the database file was replaced or moved while the program ran (a
// synchronisation or a backup put another file under its name): the program writes only into the
// file it opened and holds, so nothing is written until it is started again. `lost` says what was
// not written and what became of it.
QString movedDatabaseMessage(const QString& path, const QString& lost);
// The same for a file whose lock the share has lost (a network cut): another machine may have
// written it since.
QString movedDatabaseMessage(const platform::Database& db, const QString& lost);

namespace moveddatabase {
inline const QString evaluationKept = QStringLiteral(
    "Cette évaluation n'a pas été enregistrée : elle reste ouverte, et peut encore être imprimée.");
inline const QString nothingDeleted = QStringLiteral("Rien n'a été supprimé.");
}  // namespace moveddatabase
