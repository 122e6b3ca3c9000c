#include "app/HelpTextWindow.h"

platform::TextArea* HelpTextWindow::EditField1() const
{
    return controlAs<platform::TextArea>(QStringLiteral("EditField1"));
}

platform::PushButton* HelpTextWindow::PushButton1() const
{
    return controlAs<platform::PushButton>(QStringLiteral("PushButton1"));
}

platform::WindowSettings HelpTextWindow::helpSettings()
{
    platform::WindowSettings s;
    s.width = 503;
    s.height = 589;
    s.closeButton = true;
    s.minimizeButton = true;
    s.maximizeButton = true;
    s.resizeable = true;
    return s;
}

void HelpTextWindow::CreateControls() { CreateControls0(); }

void HelpTextWindow::CreateControls0()
{
    platform::Design text;
    text.left = 20;
    text.top = 14;
    text.width = 463;
    text.height = 524;
    text.tabIndex = 0;
    text.readOnly = true;
    text.fontName = QStringLiteral("Courier");
    text.fontSize = 12;
    text.textColor = 0x000000;
    text.backColor = 0xFFFFFF;
    text.caption = helpText();
    text.lockRight = true;
    text.lockBottom = true;
    auto* area = new platform::TextArea;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    add(area, QStringLiteral("EditField1"), text);
    // "Courier" may be missing: any fixed-width face will do.
    QFont font = area->font();
    font.setStyleHint(QFont::TypeWriter);
    area->setFont(font);

    platform::Design button;
    button.left = 414;
    button.top = 550;
    button.width = 69;
    button.height = 20;
    button.tabIndex = 1;
    button.fontSize = 12;
    button.caption = QStringLiteral("Fermer");
    button.isDefault = true;
    button.lockLeft = false;
    button.lockTop = false;
    button.lockRight = true;
    button.lockBottom = true;
    auto* close = new platform::PushButton;
    add(close, QStringLiteral("PushButton1"), button);
    connect(close, &platform::PushButton::action, this, &HelpTextWindow::PushButton1_Action);
}

void HelpTextWindow::PushButton1_Action() { close(); }
