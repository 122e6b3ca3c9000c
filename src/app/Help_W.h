#pragma once

#include "app/HelpTextWindow.h"

// The user manual.
class Help_W : public HelpTextWindow {
    Q_OBJECT
public:
    static Help_W* Instance() { return platform::Window::instance<Help_W>(); }

protected:
    void Layout() override;
    QString helpText() const override;
};
