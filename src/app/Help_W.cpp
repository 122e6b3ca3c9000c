#include "app/Help_W.h"

#include "app/HelpTexts.h"

void Help_W::Layout()
{
    platform::WindowSettings s = helpSettings();
    s.title = QStringLiteral("Aide Tavelor");
    s.frame = platform::WindowSettings::Frame::Document;
    applySettings(s);
}

QString Help_W::helpText() const { return ManualText(); }
