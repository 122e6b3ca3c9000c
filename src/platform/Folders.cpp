#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
bool prefsOverridden = false;
bool docsOverridden = false;
std::optional<QString> prefsOverride;
std::optional<QString> docsOverride;
std::function<std::optional<QString>()> prefsProvider;
}  // namespace

std::optional<QString> Folders::preferences()
{
    QString folder;
    if (prefsProvider) {
        const auto provided = prefsProvider();
        if (!provided) return std::nullopt;
        folder = *provided;
    } else if (prefsOverridden) {
        if (!prefsOverride) return std::nullopt;
        folder = *prefsOverride;
    } else {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
    if (folder.isEmpty()) return std::nullopt;
    if (!QDir().mkpath(folder)) return std::nullopt;
    return QDir(folder).absolutePath();
}

std::optional<QString> Folders::documents()
{
    QString folder;
    if (docsOverridden) {
        if (!docsOverride) return std::nullopt;
        folder = *docsOverride;
    } else {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return std::nullopt;
    return QDir(folder).absolutePath();
}

QString Folders::forSaving(const QString& fileName)
{
    return QDir(documents().value_or(QDir::homePath())).filePath(fileName);
}

void Folders::overridePreferences(std::optional<QString> folder)
{
    prefsOverridden = true;
    prefsOverride = std::move(folder);
}

void Folders::overridePreferences(std::function<std::optional<QString>()> provider)
{
    prefsProvider = std::move(provider);
}

void Folders::overrideDocuments(std::optional<QString> folder)
{
    docsOverridden = true;
    docsOverride = std::move(folder);
}

void Folders::clearOverrides()
{
    prefsOverridden = docsOverridden = false;
    prefsProvider = nullptr;
    prefsOverride.reset();
    docsOverride.reset();
}

}  // namespace platform
