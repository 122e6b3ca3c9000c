#pragma once

// Runs the test program's tests in a QApplication set up as main sets up the program's, on the
// platform QT_QPA_PLATFORM names; returns the program's exit status.
int runGuiTests(int argc, char** argv);
