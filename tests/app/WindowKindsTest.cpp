#include <QApplication>
#include <functional>

#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "app/Help_W.h"
#include "support/AppFixture.h"

namespace {

class WindowKinds : public AppFixture {};

}  // namespace

// What each kind of help window is for the window system: the statistics help is a tool window of
// the whole program, which a window manager keeps above the program's windows and no other
// program's; the floating guide is a dialog that its owner keeps above it, without blocking
// anything; the manual is a window of its own. The two helps ask to show without taking the
// keyboard (the headless platform activates every window it shows: where the keyboard stays, and
// the stacking, are looked at under a window manager).
TEST_F(WindowKinds, EachHelpWindowIsOfItsKind)
{
    ASSERT_TRUE(startApp());
    const struct {
        const char* kind;
        std::function<platform::Window*()> open;
        Qt::WindowType type;
        bool takesKeyboard;
    } cases[] = {
        {"document window", [] { return Help_W::Instance(); }, Qt::Window, true},
        {"floating window", [] { return HelpStat_W::Instance(); }, Qt::Tool, false},
        {"modeless dialog", [] { return HelpFlottant_W::Instance(); }, Qt::Dialog, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        platform::Window* w = c.open();
        QApplication::processEvents();
        ASSERT_FALSE(w->isHidden()) << "visible from its creation";
        EXPECT_EQ(w->windowType(), c.type);
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "it would cover other programs";
        EXPECT_EQ(w->windowModality(), Qt::NonModal);
        EXPECT_EQ(w->testAttribute(Qt::WA_ShowWithoutActivating), !c.takesKeyboard);
    }
}
