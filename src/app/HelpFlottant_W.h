#pragma once

#include "platform/TextArea.h"
#include "platform/Window.h"

// The floating help of the evaluation window: a text area that its callers place, title
// and fill.
class HelpFlottant_W : public platform::Window {
    Q_OBJECT
public:
    platform::TextArea* aideEF() const;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void CreateControls0();
};
