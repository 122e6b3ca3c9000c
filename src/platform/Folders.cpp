#include "platform/Folders.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace platform {

namespace {
bool prefsOverridden = false;
bool docsOverridden = false;
std::optional<QString> prefsOverride;
std::optional<QString> docsOverride;
std::function<std::optional<QString>()> prefsProvider;

// The system's answer to a look at the folder: 0 when it is one, ENOTDIR when it is something else.
int lookAt(const QString& folder)
{
    if (const auto& hook = Folders::lookHook())
        if (const int forced = hook(folder)) return forced;
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

// Makes the folder and those missing above it; the system's answer where one cannot be made or looked
// at, which a failure to make it tells apart from a folder that is not there.
int makeFolder(const QString& folder)
{
    const int looked = lookAt(folder);
    if (looked != ENOENT) return looked;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder)
        if (const int above = makeFolder(parent)) return above;
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) return 0;
    // Made by another program meanwhile.
    return errno == EEXIST ? lookAt(folder) : errno;
}

Folders::Lookup found(const QString& folder, int error)
{
    if (error) return {std::nullopt, folder, error};
    return {folder, folder, 0};
}
}  // namespace

Folders::Lookup Folders::lookUpPreferences()
{
    QString folder;
    if (prefsProvider) {
        const auto provided = prefsProvider();
        if (!provided) return {};
        folder = *provided;
    } else if (prefsOverridden) {
        if (!prefsOverride) return {};
        folder = *prefsOverride;
    } else {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
    if (folder.isEmpty()) return {};
    folder = QDir(folder).absolutePath();
    return found(folder, makeFolder(folder));
}

Folders::Lookup Folders::lookUpDocuments()
{
    QString folder;
    if (docsOverridden) {
        if (!docsOverride) return {};
        folder = *docsOverride;
    } else {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    if (folder.isEmpty()) return {};
    folder = QDir(folder).absolutePath();
    return found(folder, lookAt(folder));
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
    lookHook() = nullptr;
}

std::function<int(const QString& folder)>& Folders::lookHook()
{
    static std::function<int(const QString& folder)> hook;
    return hook;
}

}  // namespace platform
