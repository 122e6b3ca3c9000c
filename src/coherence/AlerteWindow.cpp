#include "coherence/AlerteWindow.h"

#include "form/Window1.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"

WINDOW_CONTROL(AlerteWindow, platform::Label, StaticText1)
WINDOW_CONTROL(AlerteWindow, platform::PushButton, PushButton1)
WINDOW_ARRAY(AlerteWindow, platform::Label, Alerte_ST)
WINDOW_ARRAY(AlerteWindow, platform::Label, LibelleST)
WINDOW_ARRAY(AlerteWindow, platform::Rectangle, Var_R)
WINDOW_ARRAY(AlerteWindow, platform::Label, Var_ST)

void AlerteWindow::copyLevel(platform::Label* member)
{
    const platform::Label* level = Window1::Instance()->nivo2ST(member->Index());
    member->setText(level ? level->text() : QString());
}
