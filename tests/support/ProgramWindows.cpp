/*
 * Lists the program's window classes for the tests that walk every window, each name paired with a
 * function that returns that window through its own accessor. Most classes are reached through a
 * static Instance(); the two help windows are reached through platform::Window::instance with
 * their type instead.
 */
#include "support/ProgramWindows.h"

#include "app/About_W.h"
#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "app/Help_W.h"
#include "app/Pref_W.h"
#include "coherence/Alerte1_W.h"
#include "coherence/Alerte2_W.h"
#include "coherence/Alerte3_W.h"
#include "coherence/Alerte4_W.h"
#include "form/Window1.h"
#include "patients/RechercheW.h"
#include "printing/PrintWindow.h"
#include "stats/Courbe.h"
#include "stats/Stat_W.h"

const std::vector<ProgramWindow>& programWindows()
{
    // A function-local static: it is built on the first call, and every caller then gets the same
    // vector by reference. No window opens until a test calls an entry's open.
    static const std::vector<ProgramWindow> windows{
        {"RechercheW", [] { return RechercheW::Instance(); }},
        {"Window1", [] { return Window1::Instance(); }},
        {"Alerte1_W", [] { return Alerte1_W::Instance(); }},
        {"Alerte2_W", [] { return Alerte2_W::Instance(); }},
        {"Alerte3_W", [] { return Alerte3_W::Instance(); }},
        {"Alerte4_W", [] { return Alerte4_W::Instance(); }},
        {"PrintWindow", [] { return PrintWindow::Instance(); }},
        {"Stat_W", [] { return Stat_W::Instance(); }},
        {"Courbe", [] { return Courbe::Instance(); }},
        {"Pref_W", [] { return Pref_W::Instance(); }},
        {"About_W", [] { return About_W::Instance(); }},
        {"Help_W", [] { return Help_W::Instance(); }},
        {"HelpStat_W", [] { return platform::Window::instance<HelpStat_W>(); }},
        {"HelpFlottant_W", [] { return platform::Window::instance<HelpFlottant_W>(); }},
    };
    return windows;
}
