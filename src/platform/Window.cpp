#include "platform/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMap>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/CheckBox.h"
#include "platform/Control.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Ui.h"

namespace platform {

namespace {

struct Registry {
    QMap<QString, QPointer<Window>> byClass;
    QList<QPointer<Window>> shownOrder;
};

Registry& registry()
{
    static Registry r;
    return r;
}

struct Anchor {
    QRect designGeometry;  // in the container's coordinates
    QSize containerDesignSize;
    bool left, top, right, bottom;
};

Qt::Alignment qtAlignment(Design::Align a)
{
    switch (a) {
        case Design::Align::Center:
            return Qt::AlignHCenter;
        case Design::Align::Right:
            return Qt::AlignRight;
        case Design::Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

bool isContainer(const QWidget* w)
{
    return qobject_cast<const QGroupBox*>(w) || qobject_cast<const Rectangle*>(w);
}

}  // namespace

QFont designFont(const Design& d)
{
    QFont font = QApplication::font();
    if (!d.fontName.isEmpty() && d.fontName != QLatin1String("System")) font.setFamily(d.fontName);
    // Sizes are applied as pixels so the layout keeps the proportions it was drawn with.
    font.setPixelSize(d.fontSize > 0 ? d.fontSize : 12);
    font.setBold(d.bold);
    font.setItalic(d.italic);
    font.setUnderline(d.underline);
    return font;
}

void applyDesignLook(QWidget* w, const Design& d)
{
    // Set on every control so nothing is inherited from a bold group box.
    w->setFont(designFont(d));
    if (!d.helpTag.isEmpty()) w->setToolTip(toDisplayText(d.helpTag));
    if (d.textColor || d.backColor) {
        QPalette pal = w->palette();
        if (d.textColor) {
            const QColor c = QColor::fromRgb(*d.textColor);
            pal.setColor(QPalette::WindowText, c);
            pal.setColor(QPalette::Text, c);
            pal.setColor(QPalette::ButtonText, c);
        }
        if (d.backColor) {
            const QColor c = QColor::fromRgb(*d.backColor);
            pal.setColor(QPalette::Window, c);
            pal.setColor(QPalette::Base, c);
            w->setAutoFillBackground(true);
        }
        w->setPalette(pal);
    }
    if (auto* label = qobject_cast<Label*>(w)) {
        label->setText(d.caption);
        label->setAlignment(qtAlignment(d.alignment) | (d.multiline ? Qt::AlignTop : Qt::AlignVCenter));
        label->setWordWrap(d.multiline);
        label->setFocusPolicy(Qt::NoFocus);
    } else if (auto* field = qobject_cast<TextField*>(w)) {
        field->setMask(d.mask);
        field->setLimitText(d.limitText);
        field->setReadOnly(d.readOnly);
        field->setAlignment(qtAlignment(d.alignment));
        field->setText(d.caption);
    } else if (auto* area = qobject_cast<TextArea*>(w)) {
        area->setReadOnly(d.readOnly);
        area->setText(d.caption);
    } else if (auto* box = qobject_cast<CheckBox*>(w)) {
        box->setText(d.caption);
        box->setChecked(d.value);
    } else if (auto* button = qobject_cast<PushButton*>(w)) {
        button->setText(d.caption);
        button->setDefaultRole(d.isDefault);
        button->setCancelRole(d.isCancel);
    } else if (auto* group = qobject_cast<GroupBox*>(w)) {
        group->setTitle(d.caption);
    } else if (auto* rect = qobject_cast<Rectangle*>(w)) {
        if (d.fillColor) rect->setFillColor(QColor::fromRgb(*d.fillColor));
        if (d.borderColor) rect->setBorderColor(QColor::fromRgb(*d.borderColor));
        rect->setBorderWidth(d.borderWidth);
    } else if (auto* line = qobject_cast<Line*>(w)) {
        if (d.borderColor) line->setColor(QColor::fromRgb(*d.borderColor));
        line->setPenWidth(d.borderWidth);
        line->setEnds(d, d.ends.x1(), d.ends.y1(), d.ends.x2(), d.ends.y2());
    } else if (auto* panel = qobject_cast<TabPanel*>(w)) {
        panel->setPages(d.items);
    } else if (auto* popup = qobject_cast<PopupMenu*>(w)) {
        popup->addItems(d.items);
        popup->setCurrentIndex(d.listIndex);
    }
    w->setEnabled(d.enabled);
}

Window::Window() : QWidget(nullptr, Qt::Window) { setAttribute(Qt::WA_DeleteOnClose); }

Window::~Window() { unregister(); }

Window* Window::findOpen(const QString& className) { return registry().byClass.value(className).data(); }

QList<Window*> Window::openWindows()
{
    QList<Window*> result;
    for (const auto& w : registry().byClass) {
        if (w) result.append(w.data());
    }
    return result;
}

bool Window::modalShown()
{
    // Read from the windows themselves, so nothing is left to count when one is shown, hidden,
    // closed or destroyed by any path.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* window = qobject_cast<const Window*>(widget);
        if (!window || !window->isVisible()) continue;
        const WindowSettings::Frame frame = window->settings_.frame;
        if (frame == WindowSettings::Frame::ModalDialog || frame == WindowSettings::Frame::MovableModal)
            return true;
    }
    return false;
}

Window* Window::frontmost()
{
    if (auto* active = qobject_cast<Window*>(QApplication::activeWindow())) {
        if (findOpen(active->className_) == active) return active;
    }
    return lastShown([](const Window*) { return true; });
}

Window* Window::lastShown(const std::function<bool(const Window*)>& accepted)
{
    const auto& order = registry().shownOrder;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        Window* w = it->data();
        if (w && findOpen(w->className_) == w && !w->isHidden() && accepted(w)) return w;
    }
    return nullptr;
}

void Window::noteShown(Window* window)
{
    auto& order = registry().shownOrder;
    order.removeAll(QPointer<Window>(window));
    order.append(QPointer<Window>(window));
}

void Window::create(const QString& className, Showing showing)
{
    className_ = className;
    // Registered first, so that Open handlers asking for this class get this window.
    registry().byClass.insert(className, QPointer<Window>(this));
    Layout();
    CreateControls();
    // A table's row left without a control is a handler that will never run: say so, and go on.
    for (const QString& name : unboundBindings())
        qWarning("%s: no control named %s takes its event", qPrintable(className), qPrintable(name));
    applyTabOrder();
    created_ = true;
    for (auto& handler : openHandlers_) handler();
    openHandlers_.clear();
    Event_Open();
    if (showing == Showing::AsDesigned && settings_.visible && findOpen(className) == this) showWindow();
}

void Window::unregister()
{
    auto& r = registry();
    auto it = r.byClass.find(className_);
    if (it != r.byClass.end() && it->data() == this) r.byClass.erase(it);
    r.shownOrder.removeAll(QPointer<Window>(this));
    r.shownOrder.removeAll(QPointer<Window>());
}

void Window::applySettings(const WindowSettings& s)
{
    settings_ = s;
    setWindowTitle(s.title);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // A tool window: its owner, when it is shown with one, keeps it above itself; it never stays
    // above other programs' windows.
    if (s.frame == WindowSettings::Frame::Floating)
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Not modal; a dialog, since Qt tells X11 the owner of dialog and tool windows only.
    if (s.frame == WindowSettings::Frame::Modeless)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (s.frame == WindowSettings::Frame::ModalDialog || s.frame == WindowSettings::Frame::MovableModal)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (s.closeButton) flags |= Qt::WindowCloseButtonHint;
    if (s.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    if (s.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (s.frame == WindowSettings::Frame::ModalDialog || s.frame == WindowSettings::Frame::MovableModal)
        setWindowModality(Qt::ApplicationModal);
    // Decided with the window's kind, before anything can give it its handle: the window system
    // is told only when the handle is made, and a window told too late takes the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating, passive());
    applySizes();
    if (s.backColor) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor::fromRgb(*s.backColor));
        setPalette(pal);
        setAutoFillBackground(true);
    }
}

void Window::applySizes()
{
    const WindowSettings& s = settings_;
    // Limits first, so that sizes set earlier do not clamp the new size.
    if (s.resizeable) {
        setMinimumSize(s.minWidth, s.minHeight + contentTop_);
        setMaximumSize(s.maxWidth, s.maxHeight + contentTop_);
        resize(s.width, s.height + contentTop_);
    } else {
        setFixedSize(s.width, s.height + contentTop_);
    }
}

void Window::setMenuBar(QWidget* bar)
{
    if (!bar || bar == menuBar_) return;
    if (menuBar_) menuBar_->deleteLater();
    menuBar_ = bar;
    bar->setParent(this);
    const int top = bar->sizeHint().height();
    const int delta = top - contentTop_;
    contentTop_ = top;
    // Controls already on the window move down with the content area.
    for (QWidget* w : controls_) {
        if (w->parentWidget() != this) continue;
        w->move(w->x(), w->y() + delta);
        QVariant v = w->property("anchor");
        if (v.isValid()) {
            QList<int> a = v.value<QList<int>>();
            a[1] += delta;
            a[5] += delta;
            w->setProperty("anchor", QVariant::fromValue(a));
        }
    }
    applySizes();
    bar->setGeometry(0, 0, width(), contentTop_);
    bar->show();
}

QWidget* Window::containerFor(const QString& parentName, int parentIndex) const
{
    if (parentName.isEmpty()) return const_cast<Window*>(this);
    QWidget* parent = control(parentName, parentIndex);
    return parent ? parent : const_cast<Window*>(this);
}

void Window::add(QWidget* w, const QString& name, int index, const Design& d)
{
    control::setName(w, name);
    if (index >= 0) control::setIndex(w, index);
    control::setTabIndex(w, d.tabIndex);
    QWidget* container = containerFor(d.parent, d.parentIndex);
    w->setParent(container);
    controls_.push_back(w);

    // Design positions are window coordinates (of the content area, below any menu bar):
    // convert once into the container's.
    const QPoint origin =
        (container == this ? QPoint(0, 0) : container->mapTo(this, QPoint(0, 0))) - QPoint(0, contentTop_);
    const QRect geometry(d.left - origin.x(), d.top - origin.y(), d.width, d.height);
    w->setGeometry(geometry);
    applyDesignLook(w, d);
    if (d.lockRight || d.lockBottom || !d.lockLeft || !d.lockTop) {
        Anchor a{geometry, container->size(), d.lockLeft, d.lockTop, d.lockRight, d.lockBottom};
        w->setProperty("anchor", QVariant::fromValue(QList<int>{
                                     a.designGeometry.x(), a.designGeometry.y(), a.designGeometry.width(),
                                     a.designGeometry.height(), a.containerDesignSize.width(),
                                     a.containerDesignSize.height(), a.left, a.top, a.right, a.bottom}));
    }
    w->setVisible(d.visible);
    if (d.panelPage >= 0) {
        for (QWidget* other : controls_) {
            if (auto* panel = qobject_cast<TabPanel*>(other)) {
                panel->addToPage(d.panelPage, w);
                break;
            }
        }
    }
}

QWidget* Window::control(const QString& name, int index) const
{
    for (QWidget* w : controls_) {
        if (control::name(w) == name && control::index(w) == index) return w;
    }
    return nullptr;
}

void Window::noteBinding(const QString& name, bool bound)
{
    bool& taken = bindings_[name];
    taken = taken || bound;
}

QStringList Window::unboundBindings() const
{
    QStringList names;
    for (auto it = bindings_.cbegin(); it != bindings_.cend(); ++it) {
        if (!it.value()) names << it.key();
    }
    return names;
}

QRect Window::designGeometry(const QWidget* w) const
{
    return QRect(w->mapTo(this, QPoint(0, 0)) - QPoint(0, contentTop_), w->size());
}

void Window::applyTabOrder()
{
    // Tab positions order the controls within their container; containers are walked
    // in place.
    std::vector<QWidget*> chain;
    std::function<void(QWidget*)> walk = [&](QWidget* container) {
        std::vector<QWidget*> children;
        for (QWidget* w : controls_) {
            if (w->parentWidget() == container) children.push_back(w);
        }
        std::stable_sort(children.begin(), children.end(),
                         [](QWidget* a, QWidget* b) { return control::tabIndex(a) < control::tabIndex(b); });
        for (QWidget* w : children) {
            if (isContainer(w)) {
                walk(w);
            } else if (w->focusPolicy() & Qt::TabFocus) {
                chain.push_back(w);
            }
        }
    };
    walk(this);
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Window::showWindow(QWidget* owner)
{
    if (owner) own(owner->window());
    noteShown(this);
    // show() and raise() would leave a minimised window minimised.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // A window manager may take a raise for a request to make the window active (xfwm4 does): a
    // window that leaves the keyboard where it is comes to the front by being mapped, or by the
    // layer of the windows shown beside another.
    if (passive()) return;
    raise();
    activateWindow();
}

void Window::own(QWidget* owner)
{
    if (owner == this) return;
    QWindow* ownerHandle = owner->windowHandle();
    if (!ownerHandle) return;
    // Its handle (not a native mark) before it is first shown, so that the owner is told at the
    // first map instead of at a second one.
    if (!windowHandle()) QWidget::create();
    QWindow* handle = windowHandle();
    if (!handle || handle->transientParent() == ownerHandle) return;
    // The window system reads the owner when the window is mapped: an open window is shown again.
    const bool open = !isHidden();
    if (open) hide();
    handle->setTransientParent(ownerHandle);
    if (open) show();
}

void Window::closeEvent(QCloseEvent* event)
{
    if (!canClose()) {
        event->ignore();
        return;
    }
    const bool active = isActiveWindow();
    // Unregistered at once: a new request for this class makes a new window while this
    // one is being deleted.
    unregister();
    emit closed();
    QWidget::closeEvent(event);
    // The keyboard goes back to the window the user worked in before this one, never to a help
    // window beside it, which a window manager may choose.
    if (!active) return;
    if (Window* w = lastShown([](const Window* candidate) { return !candidate->passive(); })) {
        QTimer::singleShot(0, w, [w] {
            if (!w->isHidden()) w->activateWindow();
        });
    }
}

bool Window::passive() const
{
    return !settings_.activates || settings_.frame == WindowSettings::Frame::Floating ||
           settings_.frame == WindowSettings::Frame::Modeless;
}

void Window::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool isEscape = event->key() == Qt::Key_Escape;
    if (isReturn || isEscape) {
        for (QWidget* w : controls_) {
            auto* button = qobject_cast<PushButton*>(w);
            if (!button || button->isHidden() || !button->isEnabled()) continue;
            if ((isReturn && button->defaultRole()) || (isEscape && button->cancelRole())) {
                button->push();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), contentTop_);
    for (QWidget* w : controls_) {
        const QVariant v = w->property("anchor");
        if (!v.isValid() || !w->parentWidget()) continue;
        const QList<int> a = v.value<QList<int>>();
        const int dx = w->parentWidget()->width() - a[4];
        const int dy = w->parentWidget()->height() - a[5];
        int x = a[0], y = a[1], width = a[2], height = a[3];
        const bool left = a[6], top = a[7], right = a[8], bottom = a[9];
        if (right && left)
            width += dx;
        else if (right)
            x += dx;
        if (bottom && top)
            height += dy;
        else if (bottom)
            y += dy;
        w->setGeometry(x, y, width, height);
    }
}

namespace {

// The window-modal window that blocks `window` (one it owns, however far down), the last one of a
// chain of such windows; none when no such window shows.
QWidget* windowModalOver(const QWidget* window)
{
    const QWindow* blocked = window->windowHandle();
    if (!blocked) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || w->isHidden() || w->windowModality() != Qt::WindowModal || !w->windowHandle())
            continue;
        for (const QWindow* owner = w->windowHandle()->transientParent(); owner;
             owner = owner->transientParent()) {
            if (owner != blocked) continue;
            QWidget* further = windowModalOver(w);
            return further ? further : w;
        }
    }
    return nullptr;
}

}  // namespace

void Window::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Qt hands the keyboard back to an application-modal window when a window manager gives it
        // to a window that the modal one blocks (a click on its content or on its title), but not
        // to a window-modal one: that is done here.
        if (QWidget* modal = windowModalOver(this)) {
            modal->activateWindow();
        } else {
            // The window in use comes last in the shown order, as the window the keyboard goes
            // back to.
            noteShown(this);
        }
    }
    QWidget::changeEvent(event);
}

}  // namespace platform
