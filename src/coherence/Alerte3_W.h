#pragma once

#include "coherence/AlerteArrays.h"
#include "coherence/AlerteWindow.h"

namespace platform {
class Line;
}

// The third alert: Orientation or Cohérence coded C against an outdoor or managing activity coded
// A. Twelve variables in three groups, an arrow from the left group to the lower right one.
class Alerte3_W : public AlerteWindow {
    Q_OBJECT
public:
    static Alerte3_W* Instance() { return platform::Window::instance<Alerte3_W>(); }

    platform::Line* Line1() const;
    platform::Line* Line2() const;
    platform::Line* Line3() const;
    platform::Line* Line4() const;

    void StaticText1_Open(platform::Label* control);
    void Alerte_ST_Open(platform::Label* member);
    void PushButton1_Action(platform::PushButton* control);
    void PushButton1_Open(platform::PushButton* control);
    void Var_ST_Open(platform::Label* member);

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void CreateControls1();
};

namespace alerte3_w {
using Alerte_ST = coherence::AlerteArrays<Alerte3_W>::Alerte_ST;
using LibelleST = coherence::AlerteArrays<Alerte3_W>::LibelleST;
using Var_R = coherence::AlerteArrays<Alerte3_W>::Var_R;
using Var_ST = coherence::AlerteArrays<Alerte3_W>::Var_ST;
}  // namespace alerte3_w
