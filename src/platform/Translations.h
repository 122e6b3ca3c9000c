#pragma once

#include <QString>

class QTranslator;

namespace platform {

// Qt's own French texts for its standard dialogs, context menus and buttons. Returns the
// installed translator (owned by the application object), or nullptr when the translation
// file is missing: the dialogs then keep the texts Qt ships with. The folder defaults to Qt's
// own translations folder.
QTranslator* installQtFrenchTranslations(const QString& folder = QString());

// French (France) as Qt's default locale and as the system locale Qt reads, whatever the
// desktop's: the standard dialogs (file sizes, dates of the file dialog, paper units) take the
// system one, which Qt reads from the environment once. Call before the QApplication exists.
// The program's own texts use fixed formats and do not change.
void useFrenchLocale();
// Gives the environment back its LC_ALL and LANGUAGE as the user set them, or none, so that
// the programs the program starts (browser, mail client) speak the user's language; Qt keeps
// the French system locale it has read. Call once the QApplication exists, before any program is started.
void restoreUserLocale();

}  // namespace platform
