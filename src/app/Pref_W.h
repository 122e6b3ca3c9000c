/*
 * Declares the preferences window. It has one accessor per control built in Pref_W.cpp, the Layout
 * and CreateControls overrides, and the handlers the bindings table links to. Instance returns the
 * window through platform::Window::instance, and the two open handlers of the buttons do nothing.
 */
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
    void FermerBTN_Action(platform::PushButton* control);
    void FermerBTN_Open(platform::PushButton*) {}
    void EnregistrerBTN_Action(platform::PushButton* control);
    void EnregistrerBTN_Open(platform::PushButton*) {}
};
