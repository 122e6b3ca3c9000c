#pragma once

#include "platform/Window.h"

// The patient-file window, the first window of the program.
class RechercheW : public platform::Window {
    Q_OBJECT
public:
    static RechercheW* Instance() { return platform::Window::instance<RechercheW>(); }

protected:
    void Layout() override;
    void Event_Open() override;
};
