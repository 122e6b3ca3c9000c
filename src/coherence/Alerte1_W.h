#pragma once

#include "coherence/AlerteWindow.h"

// The first alert: Déplacements intérieurs coded A for a person whose Cohérence or Orientation
// is coded C. Fixed texts only.
class Alerte1_W : public AlerteWindow {
    Q_OBJECT
public:
    static Alerte1_W* Instance() { return platform::Window::instance<Alerte1_W>(); }

    platform::Label* StaticText2() const;

    void StaticText1_Open(platform::Label* control);
    void StaticText2_Open(platform::Label* control);
    void PushButton1_Action(platform::PushButton* control);
    void PushButton1_Open(platform::PushButton* control);

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
};
