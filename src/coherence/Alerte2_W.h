#pragma once

#include "coherence/AlerteArrays.h"
#include "coherence/AlerteWindow.h"

// The second alert: a heavy loss of the higher or motor functions against bodily activities kept
// intact. The eight discriminant variables in two columns; the check marks them and writes the
// explanation lines.
class Alerte2_W : public AlerteWindow {
    Q_OBJECT
public:
    static Alerte2_W* Instance() { return platform::Window::instance<Alerte2_W>(); }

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

namespace alerte2_w {
using Alerte_ST = coherence::AlerteArrays<Alerte2_W>::Alerte_ST;
using LibelleST = coherence::AlerteArrays<Alerte2_W>::LibelleST;
using Var_R = coherence::AlerteArrays<Alerte2_W>::Var_R;
using Var_ST = coherence::AlerteArrays<Alerte2_W>::Var_ST;
}  // namespace alerte2_w
