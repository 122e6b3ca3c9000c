#include "coherence/AlerteWindow.h"

#include "form/Window1.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"

platform::Label* AlerteWindow::StaticText1() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText1"));
}

platform::PushButton* AlerteWindow::PushButton1() const
{
    return controlAs<platform::PushButton>(QStringLiteral("PushButton1"));
}

platform::Label* AlerteWindow::Alerte_ST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("Alerte_ST"), index);
}

platform::Label* AlerteWindow::LibelleST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("LibelleST"), index);
}

platform::Rectangle* AlerteWindow::Var_R(int index) const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Var_R"), index);
}

platform::Label* AlerteWindow::Var_ST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("Var_ST"), index);
}

void AlerteWindow::copyLevel(platform::Label* member)
{
    const platform::Label* level = Window1::Instance()->nivo2ST(member->Index());
    member->setText(level ? level->text() : QString());
}
