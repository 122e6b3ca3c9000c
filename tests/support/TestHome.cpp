/*
 * Sets up a temporary home for tests. The constructor makes config, and Documents when asked, and
 * points platform::Folders at them. The destructor clears those overrides and the TextFile and
 * FileReplacement hooks. leaveEarlierStart writes what an earlier start would leave: preferences,
 * an empty database with the schema, and the note naming that database.
 */
#include "support/TestHome.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "app/Constants.h"
#include "app/DatabaseSchema.h"
#include "files/FileReplacement.h"
#include "files/TextFile.h"
#include "platform/Folders.h"

TestHome::TestHome(bool withDocuments)
{
    QDir(dir_.path()).mkpath(QStringLiteral("config"));
    platform::Folders::overridePreferences(preferences());
    if (withDocuments) {
        QDir(dir_.path()).mkpath(QStringLiteral("Documents"));
        platform::Folders::overrideDocuments(documents());
    } else {
        platform::Folders::overrideDocuments(std::nullopt);
    }
}

TestHome::~TestHome()
{
    platform::Folders::clearOverrides();
    // Reset here, so a hook one test set does not reach the next test that makes its own TestHome.
    files::TextFile::hooks() = {};
    files::FileReplacement::failureHook() = nullptr;
}

QString TestHome::preferences() const { return QDir(dir_.path()).filePath(QStringLiteral("config")); }
QString TestHome::documents() const { return QDir(dir_.path()).filePath(QStringLiteral("Documents")); }
QString TestHome::preferencesFile() const
{
    return QDir(preferences()).filePath(QStringLiteral("tavelorpro.pref"));
}
QString TestHome::databaseFile() const
{
    return QDir(documents()).filePath(QStringLiteral("TavelorProDB.rsd"));
}

void TestHome::writePreferences(const QByteArray& content) const
{
    QFile f(preferencesFile());
    // When the file cannot be opened, nothing is written and nothing is reported.
    if (f.open(QIODevice::WriteOnly)) f.write(content);
}

bool TestHome::untouched() const
{
    const QDir config(preferences());
    return !QFileInfo::exists(databaseFile()) &&
           !QFileInfo::exists(config.filePath(constants::databaseFileName)) &&
           !QFileInfo::exists(config.filePath(constants::lastDatabaseFileName));
}

void TestHome::leaveEarlierStart(const QByteArray& content) const
{
    // Where the program looks first: Documents, or the Preferences folder when there is none.
    const QString database = QFileInfo(documents()).isDir()
                                 ? databaseFile()
                                 : QDir(preferences()).filePath(constants::databaseFileName);
    ::leaveEarlierStart(preferences(), database, content);
}

void leaveEarlierStart(const QString& preferencesFolder, const QString& database,
                       const QByteArray& preferences)
{
    const QDir config(preferencesFolder);
    QFile pref(config.filePath(constants::preferencesFileName));
    if (pref.open(QIODevice::WriteOnly)) pref.write(preferences);
    // SQLite's own, so that no hook a test set on the program's files sees it.
    sqlite3* db = nullptr;
    // Each statement's result is ignored. sqlite3_close runs even when the open failed, since a
    // failed sqlite3_open can still return a handle to release, and closing null does nothing.
    if (sqlite3_open(QFile::encodeName(database).constData(), &db) == SQLITE_OK) {
        for (const QString& sql : {databaseschema::createPatients, databaseschema::createGrilles,
                                   databaseschema::createPatientIndex})
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    QFile note(config.filePath(constants::lastDatabaseFileName));
    // The note holds the database path in the file-system encoding, followed by a newline.
    if (note.open(QIODevice::WriteOnly)) note.write(QFile::encodeName(database) + "\n");
}
