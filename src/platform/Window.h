#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/Design.h"

namespace platform {

struct WindowSettings {
    int width = 300;
    int height = 300;
    int minWidth = 64;
    int minHeight = 64;
    int maxWidth = 32000;
    int maxHeight = 32000;
    QString title;
    enum class Frame { Document, ModalDialog, MovableModal, Floating, Modeless } frame = Frame::Document;
    bool closeButton = true;
    bool resizeable = false;
    bool minimizeButton = true;
    bool maximizeButton = false;
    bool visible = true;
    // False: the window shows without taking the keyboard from the window in use, as floating
    // and modeless windows always do.
    bool activates = true;
    bool menuBarVisible = false;
    std::optional<QRgb> backColor;
};

// A window of the program: one open instance per class at most, its controls kept by
// name (and index), laid out from design values, its Open events run while it is made.
class Window : public QWidget {
    Q_OBJECT
public:
    Window();
    ~Window() override;

    enum class Showing { AsDesigned, ByCaller };
    // The open window of class T, or a new one (made, laid out, Open events run, and shown unless
    // its settings say hidden, or unless its caller shows it: placed and owned first, it is then
    // mapped once).
    template <class T>
    static T* instance(Showing showing = Showing::AsDesigned)
    {
        if (T* open = findOpen<T>()) return open;
        T* window = new T;
        window->create(QString::fromLatin1(T::staticMetaObject.className()), showing);
        return window;
    }
    // The open window of class T without making one.
    template <class T>
    static T* findOpen()
    {
        return qobject_cast<T*>(findOpen(QString::fromLatin1(T::staticMetaObject.className())));
    }
    static Window* findOpen(const QString& className);
    static QList<Window*> openWindows();
    // True while a window whose frame is modal shows, however it was shown.
    static bool modalShown();
    // The window in front (the active one, else the last one shown).
    static Window* frontmost();

    // Controls
    void add(QWidget* control, const QString& name, int index, const Design& design);
    void add(QWidget* control, const QString& name, const Design& design) { add(control, name, -1, design); }
    QWidget* control(const QString& name, int index = -1) const;
    // dynamic_cast, not qobject_cast: it also tells control-array members apart (ArrayMember.h).
    template <class T>
    T* controlAs(const QString& name, int index = -1) const
    {
        return dynamic_cast<T*>(control(name, index));
    }
    const std::vector<QWidget*>& controls() const { return controls_; }
    // The layout notes each binding row it is given, and whether a control of that name took it;
    // the names no control ever took are handlers lost to a renamed control.
    void noteBinding(const QString& name, bool bound);
    QStringList unboundBindings() const;
    // A control's place and size in window coordinates (of the content area, below any
    // menu bar), whatever its container.
    QRect designGeometry(const QWidget* control) const;
    // Runs once, with the other Open events, while the window is made.
    void onOpen(std::function<void()> handler) { openHandlers_.push_back(std::move(handler)); }

    void applySettings(const WindowSettings& settings);
    const WindowSettings& settings() const { return settings_; }
    // Shows the window, or brings an open one to the front unchanged (one that leaves the keyboard
    // where it is is only shown). With an owner, the window manager keeps it above that window, and
    // a window modal over one window blocks that one; it is no child of its owner. This is the one
    // way a window gets its owner.
    void showWindow(QWidget* owner = nullptr);

    // Called by the menu bar to know which window shows it.
    bool menuBarVisible() const { return settings_.menuBarVisible; }
    // Puts a menu bar above the content area; design coordinates and sizes stay those of
    // the content area, which moves down by the bar's height.
    void setMenuBar(QWidget* bar);
    QWidget* menuBar() const { return menuBar_.data(); }

signals:
    void closed();

protected:
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void Event_Open() {}

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // False refuses the close (the window stays open).
    virtual bool canClose() { return true; }

private:
    void create(const QString& className, Showing showing);
    // Shows without taking the keyboard from the window in use.
    bool passive() const;
    void own(QWidget* owner);
    // The open window last shown or in use that `accepted` takes.
    static Window* lastShown(const std::function<bool(const Window*)>& accepted);
    static void noteShown(Window* window);
    void applyTabOrder();
    void applySizes();
    void unregister();
    QWidget* containerFor(const QString& parentName, int parentIndex) const;

    QString className_;
    WindowSettings settings_;
    std::vector<QWidget*> controls_;
    std::vector<std::function<void()>> openHandlers_;
    QMap<QString, bool> bindings_;  // a binding row's name: bound to at least one control
    bool created_ = false;
    QPointer<QWidget> menuBar_;
    int contentTop_ = 0;  // the menu bar's height
};

// Applies a design's font, colours and kind settings to a control (also used for
// controls that live outside a Window, such as a printed page's template).
void applyDesignLook(QWidget* control, const Design& design);
QFont designFont(const Design& design);

}  // namespace platform
