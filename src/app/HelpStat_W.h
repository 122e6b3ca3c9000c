#pragma once

#include "app/HelpTextWindow.h"

// How to read the statistics dashboard: a tool window that the dashboard shows and keeps above
// itself.
class HelpStat_W : public HelpTextWindow {
    Q_OBJECT

protected:
    void Layout() override;
    QString helpText() const override;
};
