#include <QApplication>
#include <QWindow>
#include <optional>

#include "TestKeys.h"
#include "app/HelpFlottant_W.h"
#include "form/Window1.h"
#include "platform/CheckBox.h"
#include "support/AppFixture.h"
#include "support/RealUi.h"

namespace {

class FloatingGuide : public AppFixture {};

// How the floating guide was shown: the times it was shown and hidden, and where it first showed.
struct GuideShows : QObject {
    int shows = 0;
    int hides = 0;
    std::optional<QPoint> firstAt;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* guide = qobject_cast<HelpFlottant_W*>(o);
        if (guide && e->type() == QEvent::Show) {
            ++shows;
            if (!firstAt) firstAt = guide->geometry().topLeft();
        }
        if (guide && e->type() == QEvent::Hide) ++hides;
        return false;
    }
};

}  // namespace

// A new floating guide is placed and given its owner before it first shows: it is mapped once, where
// it belongs, and never hidden to be shown again.
TEST_F(FloatingGuide, ANewFloatingGuideShowsOnceInItsPlace)
{
    ASSERT_TRUE(startApp());
    RealUi real;
    Window1* w = Window1::Instance();
    ASSERT_TRUE(activate(w));
    w->AideFlottantCB()->setValue(true);
    GuideShows seen;
    qApp->installEventFilter(&seen);
    w->VariableST_MouseEnter(w->VariableST(0));
    QApplication::processEvents();
    qApp->removeEventFilter(&seen);

    HelpFlottant_W* guide = platform::Window::findOpen<HelpFlottant_W>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(seen.shows, 1);
    EXPECT_EQ(seen.hides, 0);
    EXPECT_EQ(seen.firstAt, QPoint(234, 263));
    ASSERT_NE(guide->windowHandle(), nullptr);
    EXPECT_EQ(guide->windowHandle()->transientParent(), w->windowHandle())
        << "owned by the evaluation window";
}
