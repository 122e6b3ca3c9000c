#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstring>
#include <string>

#include "app/TestWait.h"
#include "desktop/Desktop.h"
#include "support/TestRun.h"

// The desktop suite: the program's real windows on an X server and a window manager of its own,
// which decide, as on a user's desktop, which window has the keyboard and which stays above which.
// Listing the tests needs neither.
//
// Each test starts from the patient file as the program shows it at start-up and reaches its
// windows as the user does, by every road the program shows them (the evaluation window modal over
// the patient file for a new patient or a new evaluation, on its own for a stored one): a window
// reached another way may be shown with another owner or modality, and a test on that road proves
// nothing about the user's. Code that handles a window manager is removed only when the tests that
// guard it reach the window by every such road and still pass without it; each test is seen to
// fail with its fix undone. Every wait ends at a deadline with a failure.
//
// The window manager is openbox, or the one `--window-manager=NAME` names (openbox or xfwm4): CTest
// runs the suite once on each.
int main(int argc, char** argv)
{
    std::string manager = "openbox";
    const char* const option = "--window-manager=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, std::strlen(option)) != 0) continue;
        manager = argv[i] + std::strlen(option);
        for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    // Before any thread: the server and the window manager are started with fork.
    if (!desktop::start(manager)) return 1;
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The suite runs beside every other test program: a window may take seconds to show.
    waitForDefault() = 20000;
    const int status = runGuiTests(argc, argv);
    desktop::stop();
    return status;
}
