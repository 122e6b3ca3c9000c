#pragma once

#include "platform/Ui.h"

// The program's real Ui, with Qt's own windows and dialogs, for as long as it lives; the Ui
// installed before comes back after. What handles, activation and stacking decide is tested
// through it, since the scripted Ui makes no real window.
class RealUi {
public:
    RealUi() : before_(&platform::Ui::current()) { platform::Ui::install(&real_); }
    ~RealUi() { platform::Ui::install(before_ == &real_ ? nullptr : before_); }
    RealUi(const RealUi&) = delete;
    RealUi& operator=(const RealUi&) = delete;

private:
    platform::QtUi real_;
    platform::Ui* before_;
};
