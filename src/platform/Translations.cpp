#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <optional>

namespace platform {

QTranslator* installQtFrenchTranslations(const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                          QStringLiteral("_"), where) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

namespace {
// A variable as the user started the program with it; none when it was not set.
using UserValue = std::optional<QByteArray>;
UserValue userLcAll;
UserValue userLanguage;

UserValue userValue(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? UserValue(qgetenv(name)) : std::nullopt;
}

void giveBack(const char* name, const UserValue& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}
}  // namespace

void useFrenchLocale()
{
    userLcAll = userValue("LC_ALL");
    userLanguage = userValue("LANGUAGE");
    // LC_ALL outranks every other locale variable of the desktop; but Qt takes the language of
    // LANGUAGE's first entry over it, which would show the dialogs' sizes in that language.
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qunsetenv("LANGUAGE");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void restoreUserLocale()
{
    // Read now, and kept by Qt from then on: the dialogs stay French.
    QLocale::system();
    giveBack("LC_ALL", userLcAll);
    giveBack("LANGUAGE", userLanguage);
}

}  // namespace platform
