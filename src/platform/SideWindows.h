#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

// The layer of the windows shown beside another window: the floating guide beside its evaluation
// window, the statistics help beside the dashboard. A window joins it once, in one line
// (`SideWindows::join(this)`), and from then on:
// - it keeps above its owner (the window it was shown beside, its transient parent) while that
//   owner or the side window itself is the window in use;
// - the rest of the time it stacks like any window: while another window of the program or another
//   program is in use, and while a window modal over the whole program shows (an alert, a
//   question, a dialog); a window made active then comes above it;
// - it closes with its owner: it serves that window alone, and a window manager may keep a window
//   whose owner is gone above every window of the program (xfwm4 does). Shown again, it is a new
//   window.
// A window manager may stack a window owned by a modal window below that window, and restack it
// there on each click (openbox does): a raise lasts until then, the above layer holds.
class SideWindows : public QObject {
    Q_OBJECT
public:
    // Once, after the QApplication is made and before any window shows.
    static void install();
    // The window keeps to the layer's rule for the rest of its life.
    static void join(QWidget* window);
    // True while the window is in the above layer, as its flags and the window system both have it:
    // the window manager may not have granted it yet, or may have taken it back.
    static bool keepsAbove(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SideWindows();
    static SideWindows* installed();
    // Puts each side window in or out of the layer as the window in use now asks.
    void follow();
    // Closes the side windows of the window that sent its `closed` signal.
    void ownerClosed();
    static bool belongsAbove(const QWidget* window);
    // What the window asks of the window system: in the layer or not.
    static bool asksAbove(const QWidget* window);
    static void setAbove(QWidget* window, bool above);

    QList<QPointer<QWidget>> windows_;
};

}  // namespace platform
