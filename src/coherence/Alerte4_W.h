#pragma once

#include "coherence/AlerteArrays.h"
#include "coherence/AlerteWindow.h"

// The fourth alert: the four higher and motor functions coded A against bodily activities mostly
// coded B or C. Eight variables in two columns.
class Alerte4_W : public AlerteWindow {
    Q_OBJECT
public:
    static Alerte4_W* Instance() { return platform::Window::instance<Alerte4_W>(); }

    void StaticText1_Open(platform::Label* control);
    void Alerte_ST_Open(platform::Label* member);
    void PushButton1_Action(platform::PushButton* control);
    void PushButton1_Open(platform::PushButton* control);
    void Var_ST_Open(platform::Label* member);

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
};

namespace alerte4_w {
using Alerte_ST = coherence::AlerteArrays<Alerte4_W>::Alerte_ST;
using LibelleST = coherence::AlerteArrays<Alerte4_W>::LibelleST;
using Var_R = coherence::AlerteArrays<Alerte4_W>::Var_R;
using Var_ST = coherence::AlerteArrays<Alerte4_W>::Var_ST;
}  // namespace alerte4_w
