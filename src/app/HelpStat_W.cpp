#include "app/HelpStat_W.h"

#include "app/HelpTexts.h"

void HelpStat_W::Layout()
{
    platform::WindowSettings s = helpSettings();
    s.title = QStringLiteral("Aide Statistiques Tavelor Pro");
    s.frame = platform::WindowSettings::Frame::Floating;
    applySettings(s);
}

QString HelpStat_W::helpText() const { return StatisticsHelpLines().join(QLatin1Char('\n')); }
