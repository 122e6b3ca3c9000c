#pragma once

#include <QString>

// The messages about the preferences file, shown at start-up and by the preferences window.
namespace preferencesmessages {

inline const QString noFolder = QStringLiteral("Il n'y a pas de dossier de préférences sur cette machine");
inline const QString locked =
    QStringLiteral("Tavelor Pro ne peut fonctionner sur un disque protégé en écriture");
inline const QString cannotCreate = QStringLiteral(
    "Tavelor Pro ne peut pas fonctionner sur ce disque car le fichier de préférence ne peut être créé.");

}  // namespace preferencesmessages
