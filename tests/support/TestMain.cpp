#include "support/NetworkGuard.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every GUI test program runs headless: no display is needed to list or run them.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    installNetworkGuard();
    return RUN_ALL_TESTS();
}
