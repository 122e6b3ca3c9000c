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
// LC_ALL as the user started the program with it; none when it was not set.
std::optional<QByteArray> userLcAll;
}  // namespace

void useFrenchLocale()
{
    userLcAll = qEnvironmentVariableIsSet("LC_ALL") ? std::optional(qgetenv("LC_ALL")) : std::nullopt;
    // LC_ALL outranks every other locale variable of the desktop.
    qputenv("LC_ALL", "fr_FR.UTF-8");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void restoreUserLocale()
{
    // Read now, and kept by Qt from then on: the dialogs stay French.
    QLocale::system();
    if (userLcAll)
        qputenv("LC_ALL", *userLcAll);
    else
        qunsetenv("LC_ALL");
}

}  // namespace platform
