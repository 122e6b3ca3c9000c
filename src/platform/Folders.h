#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace platform {

// The user's folders. Tests point them at a temporary directory (or at none).
class Folders {
public:
    // The Preferences folder, created when missing; none when it cannot be had.
    static std::optional<QString> preferences();
    // The Documents folder when it exists; never created.
    static std::optional<QString> documents();
    // Where a file the user saves is proposed: the Documents folder, else the home folder.
    static QString forSaving(const QString& fileName);

    static void overridePreferences(std::optional<QString> folder);
    // Asked anew at each look-up, so a test can make the folder vanish mid-way.
    static void overridePreferences(std::function<std::optional<QString>()> provider);
    static void overrideDocuments(std::optional<QString> folder);
    static void clearOverrides();
};

}  // namespace platform
