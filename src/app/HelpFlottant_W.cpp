#include "app/HelpFlottant_W.h"

platform::TextArea* HelpFlottant_W::aideEF() const
{
    return controlAs<platform::TextArea>(QStringLiteral("aideEF"));
}

void HelpFlottant_W::Layout()
{
    platform::WindowSettings s;
    s.width = 447;
    s.height = 184;
    s.title = QStringLiteral("Sans_titre");
    s.frame = platform::WindowSettings::Frame::Modeless;
    s.closeButton = true;
    s.minimizeButton = true;
    s.maximizeButton = false;
    s.resizeable = true;
    applySettings(s);
}

void HelpFlottant_W::CreateControls() { CreateControls0(); }

void HelpFlottant_W::CreateControls0()
{
    platform::Design d;
    d.width = 447;
    d.height = 184;
    d.fontSize = 10;
    d.textColor = 0x000000;
    d.backColor = 0xFFFFFF;
    d.caption = QStringLiteral("bla bla");
    d.lockRight = true;
    d.lockBottom = true;
    auto* area = new platform::TextArea;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    add(area, QStringLiteral("aideEF"), d);
}
