#pragma once

#include <QString>

// What the program leaves to us to choose, in one place.
namespace constants {

inline const QString supportMail = QStringLiteral("support@tavelorpro.example");
inline const QString webHost = QStringLiteral("www.tavelorpro.example");
inline const QString webSite = QStringLiteral("https://") + webHost;
inline const QString versionFilePath = QStringLiteral("/files/aggir/majtavelorpro.txt");
inline const QString downloadPagePath = QStringLiteral("/aggir/");
inline const QString footerPagePath = QStringLiteral("/sorpalo/tavelorpro_from.html");

inline const QString preferencesFileName = QStringLiteral("tavelorpro.pref");
inline const QString databaseFileName = QStringLiteral("TavelorProDB.rsd");
// The path of the database last opened, so that a start that finds none there asks before
// making an empty one.
inline const QString lastDatabaseFileName = QStringLiteral("tavelorpro.base");
// What a run kept (copies of a database removed under it) or refused (a crash's journal), for the
// starts after it.
inline const QString runRecordFileName = QStringLiteral("tavelorpro.garde");

}  // namespace constants
