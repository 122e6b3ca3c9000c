#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWindow>

#include "platform/Window.h"

namespace {

// A window made as the alert windows are: hidden, and owned by the window given (if any).
class Unseen : public platform::Window {
    Q_OBJECT
public:
    static inline QWidget* owner = nullptr;
    static inline bool refuse = false;
    Unseen() : platform::Window(owner) {}
    static Unseen* Instance() { return platform::Window::instance<Unseen>(); }

protected:
    void Layout() override
    {
        platform::WindowSettings s;
        s.title = QStringLiteral("Unseen");
        s.frame = platform::WindowSettings::Frame::ModalDialog;
        s.visible = false;
        applySettings(s);
    }
    bool canClose() override { return !refuse; }
};

enum class Handle { None, WithoutPlatformWindow, PlatformWindow };

Handle handleOf(const QWidget* w)
{
    if (!w->windowHandle()) return Handle::None;
    return w->windowHandle()->handle() ? Handle::PlatformWindow : Handle::WithoutPlatformWindow;
}

}  // namespace

// Closing a window destroys it whatever Qt has made for it: no QWindow yet, a QWindow without
// a platform window (a window with an owner has one before it is ever shown, and Qt's own
// close then sends no close event), a platform window never shown, or a shown window. A window
// that refuses to close stays open and registered.
TEST(WindowClose, AWindowClosedUnseenIsUnregisteredAndDestroyed)
{
    QWidget desk;
    desk.resize(200, 100);
    desk.show();
    // A window of its own once had a handle made (as a modal window shown over it does): from
    // then on Qt makes every new window that it owns with a QWindow at once.
    QWidget shownBefore(&desk, Qt::Window);
    shownBefore.winId();
    QApplication::processEvents();

    const struct {
        const char* what;
        QWidget* owner;
        bool makeHandle;
        bool show;
        bool refuse;
        Handle before;
    } cases[] = {
        {"no owner, never shown", nullptr, false, false, false, Handle::None},
        {"an owner, never shown", &desk, false, false, false, Handle::WithoutPlatformWindow},
        {"an owner, never shown, refusing", &desk, false, false, true, Handle::WithoutPlatformWindow},
        {"a platform window, never shown", nullptr, true, false, false, Handle::PlatformWindow},
        {"an owner, shown", &desk, false, true, false, Handle::PlatformWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unseen::owner = c.owner;
        Unseen::refuse = c.refuse;
        QPointer<Unseen> window = Unseen::Instance();
        if (c.makeHandle) window->winId();
        if (c.show) window->showWindow();
        ASSERT_EQ(handleOf(window), c.before);
        bool closedSignal = false;
        QObject::connect(window, &platform::Window::closed, [&] { closedSignal = true; });

        EXPECT_EQ(window->close(), !c.refuse);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.refuse) {
            EXPECT_FALSE(closedSignal);
            ASSERT_TRUE(window);
            EXPECT_EQ(platform::Window::findOpen<Unseen>(), window.data());
            Unseen::refuse = false;
            EXPECT_TRUE(window->close());
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            EXPECT_TRUE(closedSignal);
        }
        EXPECT_FALSE(window) << "still alive";
        EXPECT_EQ(platform::Window::findOpen<Unseen>(), nullptr);
        delete window.data();
    }
    Unseen::owner = nullptr;
}

#include "WindowCloseTest.moc"
