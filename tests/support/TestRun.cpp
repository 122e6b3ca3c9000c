#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "files/FileSizeSignal.h"
#include "platform/FileDialogs.h"
#include "platform/ProgramFont.h"
#include "platform/ProgramStyle.h"
#include "platform/SideWindows.h"
#include "platform/Translations.h"
#include "support/NetworkGuard.h"

int runGuiTests(int argc, char** argv)
{
    // The signal handling, locale and font main sets, so tests see what users see.
    files::catchFileSizeSignal();
    platform::useFrenchLocale();
    QApplication application(argc, argv);
    platform::restoreUserLocale();
    platform::installProgramFont();
    platform::installProgramStyle();
    platform::setUpFileDialogs();
    platform::SideWindows::install();
    // Qt's dialogs keep their state in Qt's own settings file: never the user's.
    QTemporaryDir qtSettings;
    if (!qtSettings.isValid()) return 1;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtSettings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings.path());
    ::testing::InitGoogleTest(&argc, argv);
    installNetworkGuard();
    return RUN_ALL_TESTS();
}
