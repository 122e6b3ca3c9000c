#pragma once

#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "platform/Window.h"

// The preferences window: the one setting, look for a newer version at every start.
class Pref_W : public platform::Window {
    Q_OBJECT
public:
    static Pref_W* Instance() { return platform::Window::instance<Pref_W>(); }

    platform::CheckBox* majautoCB() const;
    platform::PushButton* FermerBTN() const;
    platform::PushButton* EnregistrerBTN() const;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void CreateControls0();
    void majautoCB_Open(platform::CheckBox* box);
    void FermerBTN_Action();
    void FermerBTN_Open() {}
    void EnregistrerBTN_Action();
    void EnregistrerBTN_Open() {}
};
