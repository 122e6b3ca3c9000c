/*
 * Shows the "A propos" dialog: a fixed-size modal window with a read-only description, the logo,
 * the version and a Fermer button. Layout sets the window's frame and size. CreateControls builds
 * the four controls from one table and binds their handlers by control name. Clicks on the logo
 * and on the version label both open the program's website, and the button closes the dialog.
 */
#include "app/About_W.h"

#include <QPainter>

#include "app/Constants.h"
#include "app/Pictures.h"
#include "platform/Colours.h"
#include "platform/Layout.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"

// The tables name only the design values that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

QString description()
{
    // Paragraphs are separated by "\r\r". The support address and the web host come from constants
    // and are appended at the end.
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

WINDOW_CONTROL(About_W, platform::TextArea, EditField1)
WINDOW_CONTROL(About_W, platform::Canvas, Canvas1)
WINDOW_CONTROL(About_W, platform::Label, StaticText2)
WINDOW_CONTROL(About_W, platform::PushButton, PushButton1)

void About_W::Layout()
{
    // Fields left unset keep their defaults; the frame is movable and modal, with no resizing and
    // no minimize or maximize buttons.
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

// Control creation is delegated to CreateControls0.
void About_W::CreateControls() { CreateControls0(); }

void About_W::CreateControls0()
{
    using platform::ControlKind;
    // The table is static, so description() is evaluated once, when the first dialog builds it,
    // and later dialogs reuse that text.
    static const std::vector<platform::Placed> table{
        {"EditField1",
         ControlKind::TextArea,
         {.left = 127,
          .top = 14,
          .width = 360,
          .height = 210,
          .tabIndex = 0,
          .fontSize = 11,
          .caption = description(),
          .textColor = colours::kBlack,
          .backColor = colours::kWhite,
          .readOnly = true}},
        {"Canvas1", ControlKind::Canvas, {.left = 27, .top = 35, .width = 81, .height = 99, .tabIndex = 1}},
        {"StaticText2",
         ControlKind::Label,
         {.left = 27,
          .top = 146,
          .width = 100,
          .height = 20,
          .tabIndex = 2,
          .fontSize = 10,
          .textColor = colours::kBlack}},
        {"PushButton1",
         ControlKind::PushButton,
         {.left = 34,
          .top = 206,
          .width = 69,
          .height = 20,
          .tabIndex = 3,
          .fontSize = 12,
          .caption = QStringLiteral("Fermer"),
          .isDefault = true}},
    };
    using namespace platform;
    // Bindings are keyed by control name, and a control may appear more than once, as Canvas1 does
    // here for painting and clicks.
    static const Bindings bindings{
        {"Canvas1", on::paint(&About_W::Canvas1_Paint)},
        {"Canvas1", on::mouseDown(&About_W::Canvas1_MouseDown)},
        {"StaticText2", on::open(&About_W::StaticText2_Open)},
        {"StaticText2", on::mouseDown(&About_W::StaticText2_MouseDown)},
        {"PushButton1", on::action(&About_W::PushButton1_Action)},
    };
    // The controls exist after build, so the focus and cursor settings below come after it.
    build(*this, table, bindings);
    // The logo and the version are links.
    Canvas1()->setFocusPolicy(Qt::NoFocus);
    // The hand cursor marks the logo and the version as clickable.
    Canvas1()->setCursor(Qt::PointingHandCursor);
    StaticText2()->setCursor(Qt::PointingHandCursor);
}

void About_W::Canvas1_Paint(platform::Canvas*, QPainter& painter)
{
    // Drawn at its own size; what falls outside the canvas is not seen.
    painter.drawPixmap(0, 0, ImageLogo());
}

bool About_W::Canvas1_MouseDown(platform::Canvas*, int, int)
{
    platform::Ui::current().openUrl(constants::webSite);
    return false;
}

void About_W::StaticText2_Open(platform::Label* label)
{
    // The label's text is set when it opens, from the short version.
    label->setText(QStringLiteral("Tavelor v ") + platform::shortVersion());
}

bool About_W::StaticText2_MouseDown(platform::Label*, int x, int y)
{
    // A click on the version is forwarded to the logo's handler with the same coordinates, so both
    // open the same site and return its result.
    return Canvas1_MouseDown(Canvas1(), x, y);
}

// Fermer only closes the dialog.
void About_W::PushButton1_Action(platform::PushButton*) { close(); }
