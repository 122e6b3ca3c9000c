#include "stats/Stat_W.h"

void Stat_W::Layout()
{
    platform::WindowSettings s;
    s.width = 683;
    s.height = 593;
    s.minWidth = 683;
    s.maxWidth = 683;
    s.minHeight = 542;
    s.maxHeight = 32000;
    s.title = QStringLiteral("Tableau de bord");
    s.frame = platform::WindowSettings::Frame::Document;
    s.closeButton = true;
    s.minimizeButton = true;
    s.maximizeButton = false;
    s.resizeable = true;
    applySettings(s);
}
