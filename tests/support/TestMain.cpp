#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ProgramFont.h"
#include "support/NetworkGuard.h"

// Every GUI test program runs headless: no display is needed to list or run them.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The font main sets, so tests see what users see.
    platform::installProgramFont();
    ::testing::InitGoogleTest(&argc, argv);
    installNetworkGuard();
    return RUN_ALL_TESTS();
}
