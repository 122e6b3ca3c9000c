#pragma once

#include <QPointer>

#include "platform/Window.h"

class Window1;

namespace platform {
class Label;
class PushButton;
class Rectangle;
}  // namespace platform

// What the four alert windows have in common: the explanation at the top, the one button, and
// (on the last three) the arrays of variables. The arrays are found by name and index; an index
// with no member gives no control.
class AlerteWindow : public platform::Window {
    Q_OBJECT
public:
    AlerteWindow();

    // While one lives, the alert windows take their letters from that evaluation window.
    class Check {
    public:
        explicit Check(Window1* evaluation);
        ~Check();
        Check(const Check&) = delete;
        Check& operator=(const Check&) = delete;

    private:
        QPointer<Window1> previous_;
    };

    platform::Label* StaticText1() const;
    platform::PushButton* PushButton1() const;

    platform::Label* Alerte_ST(int index) const;
    platform::Label* LibelleST(int index) const;
    platform::Rectangle* Var_R(int index) const;
    platform::Label* Var_ST(int index) const;

protected:
    // A letter takes the level its variable has on the evaluation window now (the one checked,
    // else the open one, never a new one); it does not follow later changes.
    static void copyLevel(platform::Label* member);

private:
    static Window1* evaluation();
};
