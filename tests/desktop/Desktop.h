#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>

class QWidget;

// The suite's own X server and window manager, and a connection of the tests' own to them:
// input goes through the server as a user's does, and what the window manager decided is read
// from its properties on the root window.
namespace desktop {

// Starts the X server on a free display, then the window manager named (openbox or xfwm4) on it,
// and points DISPLAY at them; false, said on stderr, when either cannot start. Both end with
// stop(), and with this process however it ends.
bool start(const std::string& manager);
void stop();
// The window manager start() was given.
const std::string& windowManager();

// The X window of a shown top-level window.
unsigned long xWindow(const QWidget* window);
// What the window manager calls the active window; 0 for none.
unsigned long activeWindow();
// The windows the window manager manages, the lowest first.
QList<unsigned long> stacking();
// True when both are managed and `upper` is stacked above `lower`.
bool isAbove(const QWidget* upper, const QWidget* lower);
// The windows the window manager manages, in the order it took them.
QList<unsigned long> managed();
// True when the window manager manages the window (it is mapped and framed).
bool isManaged(const QWidget* window);
// The frame the window manager drew around the shown window, on the screen; empty for none.
QRect frame(const QWidget* window);
// The X server's screen.
QRect screen();
// True when the window's state, as the window manager keeps it, holds `name`
// ("_NET_WM_STATE_ABOVE").
bool hasState(const QWidget* window, const char* name);
// Asks the window manager to add or remove a state of the window, as a pager or the window's menu
// does for the user.
void askState(const QWidget* window, bool add, const char* name);

// Waits until the X server and then the window manager have handled everything sent so far,
// running Qt's events meanwhile, twice over: what the program did in answer is handled too.
void settle();

// The pointer moves to a point of the control (its middle by default), through the X server.
void moveTo(const QWidget* control, QPoint at = QPoint(-1, -1));
void click(const QWidget* control, QPoint at = QPoint(-1, -1));
// A click on the window's title bar, drawn by the window manager, where neither `clear` nor a window
// of the program stacked above it covers it; false when no such place is left. It returns once the
// window manager has let the pointer go.
bool clickTitle(const QWidget* window, const QWidget* clear = nullptr);
// A click on a point of the window's content, where neither `clear` nor a window of the program
// stacked above it covers it and nothing reacts to a click; false when no such place is left.
bool clickContent(const QWidget* window, const QWidget* clear);
// Moves every other window of the program that covers the control's centre (stands above its
// window there) aside, as the user would before clicking it.
void uncover(const QWidget* control);
// Typed key by key, as the keyboard sends them (letters, digits and spaces).
void type(const QString& text);
// A key pressed and let go alone, by its name ("Return").
void press(const char* keysym);
// A key with the Control key held, such as a menu shortcut: "w" for Ctrl+W.
void control(const char* keysym);
// The window manager held still (stopped) while it lives, as a busy machine holds it back: what the
// program does meanwhile, it meets all at once when it goes on. Nothing may wait for it meanwhile
// (settle(), a click on a title).
class WindowManagerHeld {
public:
    WindowManagerHeld();
    ~WindowManagerHeld();
    WindowManagerHeld(const WindowManagerHeld&) = delete;
    WindowManagerHeld& operator=(const WindowManagerHeld&) = delete;
};

// The window to which a key typed now goes, as Qt receives it (the Shift key alone, which
// changes nothing); none when no window of the program takes it within the deadline.
QWidget* keyboardWindow();

// A window of another program (a client of its own on the X server), mapped over `area` with the
// keyboard given to it by a click in it, as the user turns to another program; closed with it.
class OtherProgram {
public:
    explicit OtherProgram(const QRect& area);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    // Mapped, managed and active.
    bool inUse() const;
    // True when the window manager shows `window` and stacks this program's window above it; false
    // for a window not on screen, which covers nothing and is covered by nothing.
    bool covers(const QWidget* window) const;

private:
    unsigned long window_ = 0;
};

// A window's title, or a word for none, for failure messages.
QString describe(const QWidget* window);

}  // namespace desktop
