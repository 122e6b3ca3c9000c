#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "platform/Window.h"

namespace {

// A window made as the alert windows are: hidden until shown, owned by the window given (if any).
class Unseen : public platform::Window {
    Q_OBJECT
public:
    static inline bool refuse = false;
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

}  // namespace

// Closing a window destroys it, shown or never shown, with or without an owner; a window that
// refuses to close stays open and registered.
TEST(WindowClose, AClosedWindowIsUnregisteredAndDestroyed)
{
    QWidget desk;
    desk.resize(200, 100);
    desk.show();
    QApplication::processEvents();

    const struct {
        const char* what;
        QWidget* owner;
        bool show;
        bool refuse;
    } cases[] = {
        {"never shown", nullptr, false, false},           {"never shown, refusing", nullptr, false, true},
        {"shown without an owner", nullptr, true, false}, {"an owner, shown", &desk, true, false},
        {"an owner, shown, refusing", &desk, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unseen::refuse = c.refuse;
        QPointer<Unseen> window = Unseen::Instance();
        if (c.show) window->showWindow(c.owner);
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
}

#include "WindowCloseTest.moc"
