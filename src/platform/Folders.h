#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace platform {

// The user's folders. Tests point them at a temporary directory (or at none).
class Folders {
public:
    // A folder as it was looked for: found, or where it was looked for and the system's answer (an
    // errno; 0 when no folder is named at all, or a test's override names none).
    struct Lookup {
        std::optional<QString> folder;
        QString wanted;
        int error = 0;
    };
    // The Preferences folder, created when missing; none when it cannot be had.
    static std::optional<QString> preferences() { return lookUpPreferences().folder; }
    static Lookup lookUpPreferences();
    // The Documents folder when it exists; never created.
    static std::optional<QString> documents() { return lookUpDocuments().folder; }
    static Lookup lookUpDocuments();
    // Where a file the user saves is proposed: the Documents folder, else the home folder.
    static QString forSaving(const QString& fileName);

    static void overridePreferences(std::optional<QString> folder);
    // Asked anew at each look-up, so a test can make the folder vanish mid-way.
    static void overridePreferences(std::function<std::optional<QString>()> provider);
    static void overrideDocuments(std::optional<QString> folder);
    static void clearOverrides();
    // Tests make the system's answer to the look at a folder here (a share's server that does not
    // answer): a non-zero errno makes the look at `folder` fail with it.
    static std::function<int(const QString& folder)>& lookHook();
};

}  // namespace platform
