#pragma once

#include "app/HelpTextWindow.h"

// How to read the statistics dashboard; it stays above the document windows.
class HelpStat_W : public HelpTextWindow {
    Q_OBJECT
public:
    static HelpStat_W* Instance() { return platform::Window::instance<HelpStat_W>(); }

protected:
    void Layout() override;
    QString helpText() const override;
};
