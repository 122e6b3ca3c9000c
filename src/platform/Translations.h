#pragma once

#include <QString>

class QTranslator;

namespace platform {

// Qt's own French texts for its standard dialogs, context menus and buttons. Returns the
// installed translator (owned by the application object), or nullptr when the translation
// file is missing: the dialogs then keep the texts Qt ships with. The folder defaults to Qt's
// own translations folder.
QTranslator* installQtFrenchTranslations(const QString& folder = QString());

}  // namespace platform
