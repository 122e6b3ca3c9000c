#include "platform/SideWindows.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/Window.h"
#include "platform/WindowSystem.h"

namespace platform {

namespace {

// The window of the program whose handle is `handle`.
Window* windowOf(const QWindow* handle)
{
    if (!handle) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == handle) return qobject_cast<Window*>(widget);
    }
    return nullptr;
}

}  // namespace

SideWindows::SideWindows() : QObject(qApp)
{
    setObjectName(QStringLiteral("SideWindows"));
    // The window in use changes within the program (a modal window takes the keyboard when it shows
    // and gives it back when it goes) and when another program comes in front or leaves.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &SideWindows::follow);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &SideWindows::follow);
}

SideWindows* SideWindows::installed()
{
    return qApp ? qApp->findChild<SideWindows*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void SideWindows::install()
{
    if (!installed()) new SideWindows;
}

void SideWindows::join(QWidget* window)
{
    SideWindows* layer = installed();
    if (!layer) {
        qWarning("SideWindows: %s joins before the layer is installed", window->metaObject()->className());
        return;
    }
    if (layer->windows_.contains(window)) return;
    layer->windows_.append(window);
    // Shown (again, with a new owner perhaps): it maps in the layer the rule gives it.
    window->installEventFilter(layer);
}

bool SideWindows::keepsAbove(const QWidget* window)
{
    return asksAbove(window) && windowSystemKeepsAbove(window->windowHandle());
}

bool SideWindows::asksAbove(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool SideWindows::eventFilter(QObject* watched, QEvent* event)
{
    // Sent before the window is mapped, its handle made and its owner given.
    if (event->type() == QEvent::Show) {
        auto* window = static_cast<QWidget*>(watched);
        setAbove(window, belongsAbove(window));
        if (Window* owner = windowOf(window->windowHandle()->transientParent()))
            connect(owner, &Window::closed, this, &SideWindows::ownerClosed, Qt::UniqueConnection);
    }
    return QObject::eventFilter(watched, event);
}

void SideWindows::ownerClosed()
{
    const auto* owner = qobject_cast<const QWidget*>(sender());
    if (!owner || !owner->windowHandle()) return;
    // A copy: closing a window changes the window in use, which may prune the list.
    const QList<QPointer<QWidget>> windows = windows_;
    for (const QPointer<QWidget>& window : windows) {
        const QWindow* handle = window ? window->windowHandle() : nullptr;
        if (handle && handle->transientParent() == owner->windowHandle() && !window->isHidden())
            window->close();
    }
}

bool SideWindows::belongsAbove(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    const QWindow* owner = handle ? handle->transientParent() : nullptr;
    // No window of the program is in use while another program is; a modal window shown over the
    // program is the one in use, so the side window does not cover it.
    const QWindow* inUse = QGuiApplication::focusWindow();
    return owner && owner->isVisible() && inUse && (inUse == owner || inUse == handle);
}

void SideWindows::setAbove(QWidget* window, bool above)
{
    if (asksAbove(window) == above) return;
    // The widget's flags say it without a new handle (setWindowFlags would unmap the window and map
    // it again), and the handle, which the window system changes in place on a mapped window, says
    // the same: a later setWindowFlags starts from what the window system has.
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, above));
    if (QWindow* handle = window->windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, above);
}

void SideWindows::follow()
{
    windows_.removeAll(QPointer<QWidget>());
    bool left = false;
    for (QWidget* window : std::as_const(windows_)) {
        const bool above = belongsAbove(window);
        left = left || (!window->isHidden() && asksAbove(window) && !above);
        setAbove(window, above);
    }
    // Out of the layer, a window stays where it was, above the window that made it leave (an alert,
    // a dialog): the window now in use comes above it.
    if (!left) return;
    if (QWindow* inUse = QGuiApplication::focusWindow()) inUse->raise();
}

}  // namespace platform
