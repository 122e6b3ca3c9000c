#include "app/HelpStat_W.h"

#include "app/HelpTexts.h"
#include "platform/SideWindows.h"

void HelpStat_W::Layout()
{
    platform::WindowSettings s = helpSettings();
    s.title = QStringLiteral("Aide Statistiques Tavelor Pro");
    s.frame = platform::WindowSettings::Frame::Floating;
    applySettings(s);
    platform::SideWindows::join(this);
}

QString HelpStat_W::helpText() const { return StatisticsHelpLines().join(QLatin1Char('\n')); }
