#include "support/TestHome.h"

#include <QDir>
#include <QFile>

#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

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
    platform::TextFile::hooks() = {};
    platform::FileReplacement::failureHook() = nullptr;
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
    if (f.open(QIODevice::WriteOnly)) f.write(content);
}
