#include "desktop/Desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Xlib's macros clash with Qt's names: its headers come last, and the clashing macros go.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Bool
#undef Status
#undef Unsorted
#undef CursorShape

namespace desktop {

namespace {

struct State {
    pid_t server = 0;
    pid_t bus = 0;  // the session bus a window manager may need
    pid_t manager = 0;
    Display* display = nullptr;
    Window probe = 0;    // an unmapped window of ours, for round trips through the window manager
    std::string folder;  // the window manager's home and logs
    std::string managerName;
};

State& state()
{
    static State s;
    return s;
}

// Runs `argv` in a child that ends with this process (SIGTERM when its parent dies, whatever
// killed it), its output in `log`. `keepFd` stays open in the child under the same number.
pid_t spawn(const std::vector<const char*>& argv, const std::string& log, int keepFd = -1,
            const std::vector<std::string>& environment = {})
{
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0) return child;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, STDIN_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd) close(fd);
    }
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
}

// The whole start-up of the suite's desktop may take this long on a busy machine: each step waits
// as long as the process it waits for lives, within this much of the test's 120 s.
constexpr qint64 startUpMs = 60000;

// Time left of the start-up begun at `startUp`, at least 0.
int leftOf(const QElapsedTimer& startUp) { return int(std::max<qint64>(0, startUpMs - startUp.elapsed())); }

// Whether the child still runs: once it has ended, it is collected and forgotten.
bool alive(pid_t& child)
{
    if (child <= 0) return false;
    if (waitpid(child, nullptr, WNOHANG) == 0) return true;
    child = 0;
    return false;
}

// The first line a child writes into the pipe `fd`, which is then closed; empty when none comes
// within `milliseconds`. A child that ends closes the pipe, which ends the wait at once.
std::string firstLine(int fd, int milliseconds)
{
    std::string line;
    pollfd readable{fd, POLLIN, 0};
    QElapsedTimer timer;
    timer.start();
    while (poll(&readable, 1, int(std::max<qint64>(0, milliseconds - timer.elapsed()))) > 0) {
        char c;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    close(fd);
    return line;
}

// Ends a child: asked first, then forced when it does not end within the deadline.
void end(pid_t& child)
{
    if (child <= 0) return;
    kill(child, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    while (waitpid(child, nullptr, WNOHANG) == 0) {
        if (timer.elapsed() > 5000) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            break;
        }
        usleep(5000);
    }
    child = 0;
}

void printLog(const std::string& path)
{
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) std::fputs(line, stderr);
        std::fclose(f);
    }
}

// The connection of another program's window, while one shows.
Display*& other()
{
    static Display* d = nullptr;
    return d;
}

Atom atom(const char* name) { return XInternAtom(state().display, name, False); }

QList<unsigned long> rootWindows(const char* property)
{
    QList<unsigned long> result;
    Display* d = state().display;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), atom(property), 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (format == 32) {
            const auto* windows = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i) result.append(windows[i]);
        }
        XFree(data);
    }
    return result;
}

// Runs Qt's events until `done` holds, or the deadline passes; the tests' connection is read
// meanwhile by `done` itself.
bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        pollfd fd{ConnectionNumber(state().display), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    return true;
}

// Asks the window manager for the frame of the unmapped window `probe` and waits for its answer:
// once it has answered, it has handled everything the server gave it before.
bool frameExtentsAnswered(Window probe, int milliseconds)
{
    State& s = state();
    const Atom extents = atom("_NET_FRAME_EXTENTS");
    XDeleteProperty(s.display, probe, extents);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(s.display, DefaultRootWindow(s.display), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &request);
    XFlush(s.display);
    return waitUntil(
        [&] {
            while (XPending(s.display)) {
                XEvent event;
                XNextEvent(s.display, &event);
                if (event.type == PropertyNotify && event.xproperty.window == probe &&
                    event.xproperty.atom == extents && event.xproperty.state == PropertyNewValue)
                    return true;
            }
            return false;
        },
        milliseconds);
}

// A round trip through the window manager on our probe window.
bool windowManagerRoundTrip() { return frameExtentsAnswered(state().probe, 5000); }

QPoint globalPoint(const QWidget* control, QPoint at)
{
    return control->mapToGlobal(at.x() < 0 ? control->rect().center() : at);
}

void key(KeySym symbol, bool down)
{
    Display* d = state().display;
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, symbol), down, CurrentTime);
}

}  // namespace

bool start(const std::string& manager)
{
    State& s = state();
    s.managerName = manager;
    QElapsedTimer startUp;
    startUp.start();
    char folder[] = "/tmp/tavelor-desktop-XXXXXX";
    if (!mkdtemp(folder)) return false;
    s.folder = folder;
    const std::string serverLog = s.folder + "/server.log";
    const std::string managerLog = s.folder + "/manager.log";

    // The server picks a free display and writes its number into the pipe.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const std::string fd = std::to_string(pipeFds[1]);
    s.server = spawn({"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                      "-noreset", nullptr},
                     serverLog, pipeFds[1]);
    close(pipeFds[1]);
    const std::string number = firstLine(pipeFds[0], leftOf(startUp));
    if (number.empty()) {
        std::fprintf(stderr, "The X server did not start:\n");
        printLog(serverLog);
        stop();
        return false;
    }
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    s.display = XOpenDisplay(display.c_str());
    if (!s.display) {
        std::fprintf(stderr, "No connection to the X server %s\n", display.c_str());
        stop();
        return false;
    }

    // The window manager reads no configuration of the user's.
    std::vector<std::string> environment{"HOME=" + s.folder, "XDG_CONFIG_HOME=" + s.folder + "/config",
                                         "XDG_CACHE_HOME=" + s.folder + "/cache",
                                         "XDG_DATA_HOME=" + s.folder + "/data"};
    if (manager == "openbox") {
        s.manager = spawn({"openbox", "--sm-disable", nullptr}, managerLog, -1, environment);
    } else if (manager == "xfwm4") {
        // xfwm4 reads its settings through a session bus: one of its own, which ends with it. Only
        // the window manager is told of it; no accessibility bus is asked for.
        if (pipe(pipeFds) != 0) {
            stop();
            return false;
        }
        const std::string busFd = std::to_string(pipeFds[1]);
        const std::string address = "unix:path=" + s.folder + "/bus";
        const std::string printAddress = "--print-address=" + busFd;
        const std::string listen = "--address=" + address;
        s.bus = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", printAddress.c_str(),
                       listen.c_str(), nullptr},
                      managerLog, pipeFds[1], environment);
        close(pipeFds[1]);
        if (firstLine(pipeFds[0], leftOf(startUp)).empty()) {
            std::fprintf(stderr, "The session bus did not start:\n");
            printLog(managerLog);
            stop();
            return false;
        }
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
        environment.push_back("NO_AT_BRIDGE=1");
        s.manager =
            spawn({"xfwm4", "--compositor=off", "--sm-client-disable", nullptr}, managerLog, -1, environment);
    } else {
        std::fprintf(stderr, "No such window manager in the suite: %s\n", manager.c_str());
        stop();
        return false;
    }
    // A loaded machine may take many seconds to start it: waited for while it lives.
    const bool managed =
        waitUntil([&] { return !rootWindows("_NET_SUPPORTING_WM_CHECK").isEmpty() || !alive(s.manager); },
                  leftOf(startUp)) &&
        alive(s.manager);
    if (!managed) {
        std::fprintf(stderr, "The window manager did not start (%s):\n",
                     s.manager ? "still starting after the time allowed" : "it ended");
        printLog(managerLog);
        stop();
        return false;
    }
    // The manager names itself before its start-up is over, and drops what it is asked until then:
    // a window mapped then would never show. It is asked again until it answers, about a window of
    // its own, so that a late answer is never taken for that of a later round trip.
    const Window first = XCreateSimpleWindow(s.display, DefaultRootWindow(s.display), 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(s.display, first, PropertyChangeMask);
    bool answers = false;
    while (!answers && leftOf(startUp) > 0 && alive(s.manager)) answers = frameExtentsAnswered(first, 100);
    XDestroyWindow(s.display, first);
    s.probe = XCreateSimpleWindow(s.display, DefaultRootWindow(s.display), 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(s.display, s.probe, PropertyChangeMask);
    XSync(s.display, False);
    if (!answers) {
        std::fprintf(stderr, "The window manager did not answer:\n");
        printLog(managerLog);
        stop();
        return false;
    }
    return true;
}

const std::string& windowManager() { return state().managerName; }

void stop()
{
    State& s = state();
    if (s.display) XCloseDisplay(s.display);
    s.display = nullptr;
    end(s.manager);
    end(s.bus);
    end(s.server);
    if (!s.folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(s.folder, ignored);
        s.folder.clear();
    }
}

unsigned long xWindow(const QWidget* window)
{
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return handle ? handle->winId() : 0;
}

unsigned long activeWindow()
{
    const QList<unsigned long> active = rootWindows("_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active.first();
}

QList<unsigned long> stacking()
{
    // xfwm4 may leave the stacking order unwritten while it manages one window alone, which is
    // then the whole order.
    const QList<unsigned long> order = rootWindows("_NET_CLIENT_LIST_STACKING");
    if (!order.isEmpty()) return order;
    const QList<unsigned long> managed = rootWindows("_NET_CLIENT_LIST");
    return managed.size() <= 1 ? managed : order;
}

bool isAbove(const QWidget* upper, const QWidget* lower)
{
    const QList<unsigned long> order = stacking();
    const qsizetype up = order.indexOf(xWindow(upper));
    const qsizetype low = order.indexOf(xWindow(lower));
    return up >= 0 && low >= 0 && up > low;
}

QList<unsigned long> managed() { return rootWindows("_NET_CLIENT_LIST"); }

bool isManaged(const QWidget* window)
{
    const unsigned long id = xWindow(window);
    return id && managed().contains(id);
}

QRect frame(const QWidget* window)
{
    Display* d = state().display;
    ::Window child = xWindow(window);
    if (!child) return QRect();
    // The window manager's frame is the ancestor of the window that is a child of the root.
    for (;;) {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, child, &root, &parent, &children, &count)) return QRect();
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        child = parent;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, child, &attributes)) return QRect();
    const int border = attributes.border_width;
    return QRect(attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border);
}

QRect screen()
{
    Display* d = state().display;
    return QRect(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
}

bool hasState(const QWidget* window, const char* name)
{
    Display* d = state().display;
    const unsigned long id = xWindow(window);
    if (!id) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, id, atom("_NET_WM_STATE"), 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        const auto* states = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && format == 32; ++i) found = found || states[i] == atom(name);
        XFree(data);
    }
    return found;
}

void askState(const QWidget* window, bool add, const char* name)
{
    Display* d = state().display;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = xWindow(window);
    request.xclient.message_type = atom("_NET_WM_STATE");
    request.xclient.format = 32;
    request.xclient.data.l[0] = add ? 1 : 0;
    request.xclient.data.l[1] = static_cast<long>(atom(name));
    request.xclient.data.l[3] = 2;  // from a pager, as the user asks it
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
    XFlush(d);
}

void settle()
{
    for (int pass = 0; pass < 2; ++pass) {
        XSync(state().display, False);
        if (!windowManagerRoundTrip()) std::fprintf(stderr, "The window manager did not answer in time\n");
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void moveTo(const QWidget* control, QPoint at)
{
    // From a corner first: a pointer already there would enter nothing.
    XTestFakeMotionEvent(state().display, -1, 0, 0, CurrentTime);
    const QPoint p = globalPoint(control, at);
    XTestFakeMotionEvent(state().display, -1, p.x(), p.y(), CurrentTime);
    XSync(state().display, False);
}

void click(const QWidget* control, QPoint at)
{
    moveTo(control, at);
    XTestFakeButtonEvent(state().display, 1, True, CurrentTime);
    XTestFakeButtonEvent(state().display, 1, False, CurrentTime);
    XSync(state().display, False);
}

namespace {

// Where windows of the program stand above `window` on the screen, and where `clear` stands.
QList<QRect> coveringFrames(const QWidget* window, const QWidget* clear)
{
    QList<QRect> frames;
    if (clear) frames.append(clear->frameGeometry());
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window && w->isVisible() && isAbove(w, window)) frames.append(w->frameGeometry());
    }
    return frames;
}

bool coveredAt(const QList<QRect>& frames, QPoint p)
{
    return std::any_of(frames.cbegin(), frames.cend(), [p](const QRect& frame) { return frame.contains(p); });
}

// True when no client holds the pointer: a grab of our own then succeeds, and is let go at once.
bool pointerFree()
{
    Display* d = state().display;
    const int grabbed = XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None,
                                     None, CurrentTime);
    if (grabbed == GrabSuccess) XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    return grabbed == GrabSuccess;
}

}  // namespace

bool clickTitle(const QWidget* window, const QWidget* clear)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    const int y = frame.top() + (inside.top() - frame.top()) / 2;
    const QList<QRect> covered = coveringFrames(window, clear);
    // Clear of the window menu's icon on the left and of the buttons on the right.
    std::optional<QPoint> free;
    for (int x = frame.left() + 40; x < frame.right() - 80 && !free; x += 10) {
        if (!coveredAt(covered, QPoint(x, y))) free = QPoint(x, y);
    }
    if (!free) return false;
    const QPoint p = *free;
    Display* d = state().display;
    XTestFakeMotionEvent(d, -1, p.x(), p.y(), CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    // After a click on a title, a window manager may hold the pointer while it waits for a second
    // click, and take the next click, wherever it is, for that one (xfwm4 does, until the pointer
    // moves a few pixels away or its double-click time is over): the pointer moves along the title,
    // and the next click waits until the pointer is let go.
    XTestFakeMotionEvent(d, -1, p.x() + 20, p.y(), CurrentTime);
    XSync(d, False);
    if (!waitUntil(pointerFree, 5000)) std::fprintf(stderr, "The window manager kept the pointer\n");
    return true;
}

namespace {
// Nothing there reacts to a click: the window's background, a label, a frame.
bool inert(const QWidget* child)
{
    for (const QWidget* w = child; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->focusPolicy() != Qt::NoFocus || w->inherits("platform::Canvas") ||
            w->inherits("QAbstractButton") || w->inherits("QMenuBar"))
            return false;
    }
    return true;
}
}  // namespace

bool clickContent(const QWidget* window, const QWidget* clear)
{
    const QRect inside = window->geometry();
    const QList<QRect> covered = coveringFrames(window, clear);
    for (int y = inside.top() + 10; y < inside.bottom() - 10; y += 10) {
        for (int x = inside.left() + 10; x < inside.right() - 10; x += 10) {
            const QPoint p(x, y);
            if (coveredAt(covered, p) || !inert(window->childAt(window->mapFromGlobal(p)))) continue;
            XTestFakeMotionEvent(state().display, -1, p.x(), p.y(), CurrentTime);
            XTestFakeButtonEvent(state().display, 1, True, CurrentTime);
            XTestFakeButtonEvent(state().display, 1, False, CurrentTime);
            XSync(state().display, False);
            return true;
        }
    }
    return false;
}

void uncover(const QWidget* control)
{
    QWidget* target = control->window();
    const QPoint point = globalPoint(control, QPoint(-1, -1));
    const auto covering = [&] {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != target && w->isVisible() && w->frameGeometry().contains(point) && isAbove(w, target))
                found.append(w);
        }
        return found;
    };
    if (covering().isEmpty()) return;
    // Brought to the front first, by a click on its title; what still covers it then is moved away.
    if (clickTitle(target)) settle();
    const QRect screen(0, 0, 1280, 1024);
    for (QWidget* w : covering()) {
        const QSize size = w->frameGeometry().size();
        for (const QPoint corner : {QPoint(screen.right() - size.width(), screen.bottom() - size.height()),
                                    QPoint(screen.right() - size.width(), 0),
                                    QPoint(0, screen.bottom() - size.height()), QPoint(0, 0)}) {
            if (QRect(corner, size).intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
                continue;
            w->move(corner);
            waitUntil([w, corner] { return w->frameGeometry().topLeft() == corner; }, 5000);
            break;
        }
    }
    settle();
}

OtherProgram::OtherProgram(const QRect& area)
{
    // Its own connection: to the window manager, another client.
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), area.x(), area.y(), area.width(), area.height(), 0,
                                  0, 0xffffff);
    XStoreName(d, window_, "Another program");
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = area.x();
    hints.y = area.y();
    hints.width = area.width();
    hints.height = area.height();
    XSetWMNormalHints(d, window_, &hints);
    XMapWindow(d, window_);
    XSync(d, False);
    other() = d;
    const unsigned long id = window_;
    if (!waitUntil([id] { return rootWindows("_NET_CLIENT_LIST").contains(id); }, 5000)) return;
    settle();
    XWindowAttributes attributes{};
    ::Window child = 0;
    int x = 0, y = 0;
    XGetWindowAttributes(d, window_, &attributes);
    XTranslateCoordinates(d, window_, DefaultRootWindow(d), attributes.width / 2, attributes.height / 2, &x,
                          &y, &child);
    XTestFakeMotionEvent(state().display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(state().display, 1, True, CurrentTime);
    XTestFakeButtonEvent(state().display, 1, False, CurrentTime);
    XSync(state().display, False);
    waitUntil([id] { return activeWindow() == id; }, 5000);
    // The program learns that it is no longer in use after a short delay of Qt's own.
    waitUntil([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 5000);
    settle();
}

OtherProgram::~OtherProgram()
{
    if (Display* d = other()) {
        XCloseDisplay(d);
        other() = nullptr;
    }
    settle();
}

bool OtherProgram::inUse() const { return window_ && activeWindow() == window_; }

bool OtherProgram::covers(const QWidget* window) const
{
    const QList<unsigned long> order = stacking();
    const qsizetype low = order.indexOf(xWindow(window));
    const qsizetype up = order.indexOf(window_);
    return window->isVisible() && low >= 0 && up >= 0 && up > low;
}

void type(const QString& text)
{
    for (const QChar c : text) {
        const QByteArray name = c == QLatin1Char(' ') ? QByteArray("space") : QString(c).toLatin1();
        const KeySym symbol = XStringToKeysym(name.constData());
        key(symbol, true);
        key(symbol, false);
    }
    XSync(state().display, False);
}

void press(const char* keysym)
{
    const KeySym symbol = XStringToKeysym(keysym);
    key(symbol, true);
    key(symbol, false);
    XSync(state().display, False);
}

void control(const char* keysym)
{
    const KeySym symbol = XStringToKeysym(keysym);
    key(XK_Control_L, true);
    key(symbol, true);
    key(symbol, false);
    key(XK_Control_L, false);
    XSync(state().display, False);
}

WindowManagerHeld::WindowManagerHeld()
{
    XSync(state().display, False);
    ::kill(state().manager, SIGSTOP);
}

WindowManagerHeld::~WindowManagerHeld() { ::kill(state().manager, SIGCONT); }

namespace {
struct FirstKey : QObject {
    QPointer<QWidget> window;
    bool seen = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                window = widget->window();
                seen = true;
            }
        }
        return false;
    }
};
}  // namespace

QWidget* keyboardWindow()
{
    FirstKey first;
    qApp->installEventFilter(&first);
    key(XK_Shift_L, true);
    key(XK_Shift_L, false);
    XSync(state().display, False);
    waitUntil([&] { return first.seen; }, 5000);
    qApp->removeEventFilter(&first);
    return first.window.data();
}

QString describe(const QWidget* window)
{
    if (!window) return QStringLiteral("(none)");
    return window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                           : window->windowTitle();
}

}  // namespace desktop
