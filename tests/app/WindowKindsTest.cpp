#include <QApplication>
#include <QWindow>
#include <functional>

#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "app/Help_W.h"
#include "support/AppFixture.h"

namespace {

class WindowKinds : public AppFixture {};

}  // namespace

// What each kind of window tells the window system when it shows: the statistics help floats above
// every window, the floating guide is a dialog that its owner keeps above it (without blocking
// anything), and neither takes the keyboard from the window the user works in. (The headless
// platform activates every window it shows, so what is read is how each asks to be shown.)
TEST_F(WindowKinds, EachHelpWindowStandsAndShowsAsItsKindSays)
{
    ASSERT_TRUE(startApp());
    const struct {
        const char* kind;
        std::function<platform::Window*()> open;
        Qt::WindowType type;
        bool staysOnTop;
        bool takesKeyboard;
    } cases[] = {
        {"document window", [] { return Help_W::Instance(); }, Qt::Window, false, true},
        {"floating window", [] { return HelpStat_W::Instance(); }, Qt::Tool, true, false},
        {"modeless dialog", [] { return HelpFlottant_W::Instance(); }, Qt::Dialog, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        platform::Window* w = c.open();
        QApplication::processEvents();
        ASSERT_FALSE(w->isHidden()) << "visible from its creation";
        EXPECT_EQ(w->windowType(), c.type);
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.staysOnTop);
        EXPECT_EQ(w->windowModality(), Qt::NonModal);
        EXPECT_EQ(w->testAttribute(Qt::WA_ShowWithoutActivating), !c.takesKeyboard);
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->property("_q_showWithoutActivating").toBool(), !c.takesKeyboard);
    }
}

// The statistics help floats above the program's windows while the program is in use only: once
// the user turns to another program it stops covering that program's windows, and it comes back
// on top with the program.
TEST_F(WindowKinds, TheFloatingHelpLeavesTheTopWhileAnotherProgramIsInUse)
{
    ASSERT_TRUE(startApp());
    platform::Window* help = HelpStat_W::Instance();
    QApplication::processEvents();
    ASSERT_NE(help->windowHandle(), nullptr);
    const auto onTop = [help] { return help->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint); };
    ASSERT_TRUE(onTop());
    const struct {
        Qt::ApplicationState state;
        bool onTop;
    } steps[] = {
        {Qt::ApplicationInactive, false},
        {Qt::ApplicationActive, true},
        {Qt::ApplicationHidden, false},
        {Qt::ApplicationActive, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        emit qApp->applicationStateChanged(step.state);
        EXPECT_EQ(onTop(), step.onTop);
        EXPECT_FALSE(help->isHidden());
    }
    // Only the floating window: the manual, a document window, never floats.
    platform::Window* manual = Help_W::Instance();
    QApplication::processEvents();
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(manual->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}
