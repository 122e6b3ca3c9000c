#pragma once

#include <QString>
#include <QStringList>

// The texts that ship with the help windows.
QString ManualText();
// The statistics help, line by line.
QStringList StatisticsHelpLines();
