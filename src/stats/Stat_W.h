#pragma once

#include "platform/Window.h"

// The statistics dashboard; for now the window alone, with its single instance.
class Stat_W : public platform::Window {
    Q_OBJECT
public:
    static Stat_W* Instance() { return platform::Window::instance<Stat_W>(); }

protected:
    void Layout() override;
};
