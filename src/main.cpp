#include <QApplication>

#include "app/App.h"
#include "files/FileSizeSignal.h"
#include "patients/RechercheW.h"
#include "platform/FileDialogs.h"
#include "platform/ProgramFont.h"
#include "platform/ProgramStyle.h"
#include "platform/SessionEnd.h"
#include "platform/SideWindows.h"
#include "platform/Translations.h"

int main(int argc, char* argv[])
{
    // A write past a file-size limit fails like one on a full disk instead of killing.
    files::catchFileSizeSignal();
    // Before Qt reads the locale, so the standard dialogs show French dates and sizes.
    platform::useFrenchLocale();
    QApplication application(argc, argv);
    // The browser and mail client that the links open keep the user's own language.
    platform::restoreUserLocale();
    QApplication::setApplicationName(QStringLiteral("Tavelor Pro"));
    QApplication::setApplicationVersion(QStringLiteral(TAVELOR_VERSION));
    // Before any window, so the standard dialogs and menus speak French like the rest.
    platform::installQtFrenchTranslations();
    // Their file dialogs are Qt's own, open no file to tell its type and show French dates, sizes
    // and types whole.
    platform::setUpFileDialogs();
    // The fixed layouts were drawn for this font's widths: no desktop font takes its place.
    platform::installProgramFont();
    // A push button that has the keyboard says so plainly.
    platform::installProgramStyle();
    // Windows shown beside another keep above it while it is in use, and only then.
    platform::SideWindows::install();

    App app;
    // The menu bar and its six commands are in place before the application's Open event.
    App::InstallMenuBar();
    if (!app.Event_Open()) return 1;
    // From here on, a logout or a shutdown ends the program as "Quitter" does, what it holds kept first;
    // before, it ends it at once, as nothing is held yet that a start has not left as it found it.
    platform::onEndOfSession([&app] { app.EndOfSession(); });
    RechercheW::Instance();
    const int status = application.exec();
    app.Event_Close();
    return status;
}
