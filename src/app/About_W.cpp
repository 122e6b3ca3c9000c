#include "app/About_W.h"

#include "app/Constants.h"
#include "app/Pictures.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"

#include <QPainter>

namespace {

QString description()
{
    return QStringLiteral(
               "Tavelor Pro est conçu et entretenu par une petite équipe de développeurs qui travaillent "
               "aux côtés de professionnels de l'accompagnement des personnes âgées : médecins, infirmiers, "
               "travailleurs sociaux et équipes d'établissements.\r\r"
               "Notre but est simple : que le codage de la grille AGGIR prenne le moins de temps possible, "
               "qu'il soit juste, et que chaque évaluation reste lisible et facile à retrouver des années "
               "plus tard.\r\r"
               "Le programme évolue avec les remarques de ses utilisateurs. Pour nous écrire : ") +
           constants::supportMail + QStringLiteral("\r\rPour les nouvelles versions : ") + constants::webHost;
}

}  // namespace

platform::TextArea* About_W::EditField1() const
{
    return controlAs<platform::TextArea>(QStringLiteral("EditField1"));
}

platform::Canvas* About_W::Canvas1() const { return controlAs<platform::Canvas>(QStringLiteral("Canvas1")); }

platform::Label* About_W::StaticText2() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText2"));
}

platform::PushButton* About_W::PushButton1() const
{
    return controlAs<platform::PushButton>(QStringLiteral("PushButton1"));
}

void About_W::Layout()
{
    platform::WindowSettings s;
    s.width = 510;
    s.height = 245;
    s.title = QStringLiteral("A propos de ...");
    s.frame = platform::WindowSettings::Frame::MovableModal;
    s.closeButton = true;
    s.minimizeButton = false;
    s.maximizeButton = false;
    s.resizeable = false;
    applySettings(s);
}

void About_W::CreateControls() { CreateControls0(); }

void About_W::CreateControls0()
{
    platform::Design text;
    text.left = 127;
    text.top = 14;
    text.width = 360;
    text.height = 210;
    text.tabIndex = 0;
    text.readOnly = true;
    text.fontSize = 11;
    text.textColor = 0x000000;
    text.backColor = 0xFFFFFF;
    text.caption = description();
    auto* area = new platform::TextArea;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    add(area, QStringLiteral("EditField1"), text);

    platform::Design logo;
    logo.left = 27;
    logo.top = 35;
    logo.width = 81;
    logo.height = 99;
    logo.tabIndex = 1;
    auto* canvas = new platform::Canvas;
    canvas->setFocusPolicy(Qt::NoFocus);
    canvas->setCursor(Qt::PointingHandCursor);
    add(canvas, QStringLiteral("Canvas1"), logo);
    connect(canvas, &platform::Canvas::paint, this, &About_W::Canvas1_Paint);
    connect(canvas, &platform::Canvas::mouseDown, this, [this] { Canvas1_MouseDown(); });

    platform::Design version;
    version.left = 27;
    version.top = 146;
    version.width = 100;
    version.height = 20;
    version.tabIndex = 2;
    version.fontSize = 10;
    version.textColor = 0x000000;
    auto* label = new platform::Label;
    label->setCursor(Qt::PointingHandCursor);
    add(label, QStringLiteral("StaticText2"), version);
    onOpen([this, label] { StaticText2_Open(label); });
    connect(label, &platform::Label::mouseDown, this, [this] { StaticText2_MouseDown(); });

    platform::Design button;
    button.left = 34;
    button.top = 206;
    button.width = 69;
    button.height = 20;
    button.tabIndex = 3;
    button.fontSize = 12;
    button.caption = QStringLiteral("Fermer");
    button.isDefault = true;
    auto* close = new platform::PushButton;
    add(close, QStringLiteral("PushButton1"), button);
    connect(close, &platform::PushButton::action, this, &About_W::PushButton1_Action);
}

void About_W::Canvas1_Paint(QPainter& painter)
{
    // Drawn at its own size; what falls outside the canvas is not seen.
    painter.drawPixmap(0, 0, ImageLogo());
}

bool About_W::Canvas1_MouseDown()
{
    platform::Ui::current().openUrl(constants::webSite);
    return false;
}

void About_W::StaticText2_Open(platform::Label* label)
{
    label->setText(QStringLiteral("Tavelor v ") + platform::shortVersion());
}

bool About_W::StaticText2_MouseDown() { return Canvas1_MouseDown(); }

void About_W::PushButton1_Action() { close(); }
