#include "app/HelpTextWindow.h"

#include "platform/Colours.h"
#include "platform/Layout.h"

// The tables name only the design values that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

WINDOW_CONTROL(HelpTextWindow, platform::TextArea, EditField1)
WINDOW_CONTROL(HelpTextWindow, platform::PushButton, PushButton1)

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
    using platform::ControlKind;
    const std::vector<platform::Placed> table{
        {"EditField1",
         ControlKind::TextArea,
         {.left = 20,
          .top = 14,
          .width = 463,
          .height = 524,
          .tabIndex = 0,
          .fontName = QStringLiteral("Courier"),
          .fontSize = 12,
          .caption = helpText(),
          .textColor = colours::kBlack,
          .backColor = colours::kWhite,
          .readOnly = true,
          .lockRight = true,
          .lockBottom = true}},
        {"PushButton1",
         ControlKind::PushButton,
         {.left = 414,
          .top = 550,
          .width = 69,
          .height = 20,
          .tabIndex = 1,
          .fontSize = 12,
          .caption = QStringLiteral("Fermer"),
          .isDefault = true,
          .lockLeft = false,
          .lockTop = false,
          .lockRight = true,
          .lockBottom = true}},
    };
    static const platform::Bindings bindings{
        {"PushButton1", platform::on::action(&HelpTextWindow::PushButton1_Action)},
    };
    platform::build(*this, table, bindings);
    // "Courier" may be missing: any fixed-width face will do.
    QFont font = EditField1()->font();
    font.setStyleHint(QFont::TypeWriter);
    EditField1()->setFont(font);
}

void HelpTextWindow::PushButton1_Action(platform::PushButton*) { close(); }
