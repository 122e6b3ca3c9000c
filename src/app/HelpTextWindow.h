#pragma once

#include "platform/PushButton.h"
#include "platform/TextArea.h"
#include "platform/Window.h"

// What the manual and the statistics help share: a read-only text that follows the
// window's size and a button "Fermer" in the bottom-right corner.
class HelpTextWindow : public platform::Window {
    Q_OBJECT
public:
    platform::TextArea* EditField1() const;
    platform::PushButton* PushButton1() const;

protected:
    void CreateControls() override;
    void CreateControls0();
    void PushButton1_Action(platform::PushButton* control);
    // The window's settings but for its title and kind.
    static platform::WindowSettings helpSettings();
    virtual QString helpText() const = 0;
};
