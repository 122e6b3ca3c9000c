#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstring>

#include "desktop/Desktop.h"
#include "support/TestRun.h"

// The desktop suite: the program's real windows on an X server and a window manager of its own,
// which decide, as on a user's desktop, which window has the keyboard and which stays above which.
// Listing the tests needs neither.
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    // Before any thread: the server and the window manager are started with fork.
    if (!desktop::start()) return 1;
    qputenv("QT_QPA_PLATFORM", "xcb");
    const int status = runGuiTests(argc, argv);
    desktop::stop();
    return status;
}
