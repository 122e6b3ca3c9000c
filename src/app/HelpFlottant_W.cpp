#include "app/HelpFlottant_W.h"

#include "platform/Colours.h"
#include "platform/Layout.h"
#include "platform/SideWindows.h"

// The tables name only the design values that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

WINDOW_CONTROL(HelpFlottant_W, platform::TextArea, aideEF)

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
    platform::SideWindows::join(this);
}

void HelpFlottant_W::CreateControls() { CreateControls0(); }

void HelpFlottant_W::CreateControls0()
{
    static const std::vector<platform::Placed> table{
        {"aideEF",
         platform::ControlKind::TextArea,
         {.width = 447,
          .height = 184,
          .fontSize = 10,
          .caption = QStringLiteral("bla bla"),
          .textColor = colours::kBlack,
          .backColor = colours::kWhite,
          .lockRight = true,
          .lockBottom = true}},
    };
    platform::build(*this, table);
}
