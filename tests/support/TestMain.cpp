#include <QByteArray>
#include <QtGlobal>

#include "support/TestRun.h"

// Every GUI test program but the desktop suite runs headless: no display is needed to list or run
// them.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runGuiTests(argc, argv);
}
