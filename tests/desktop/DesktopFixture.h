#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "app/HelpStat_W.h"
#include "app/MenuBar1.h"
#include "app/TestWait.h"
#include "desktop/Desktop.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "grid/GridTables.h"
#include "patients/RechercheW.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "stats/Stat_W.h"
#include "support/AppFixture.h"
#include "support/ModalAnswerer.h"
#include "support/RealUi.h"
#include "support/StoredEvaluation.h"

namespace desktop {

// The window manager has framed the window and Qt has drawn it.
inline bool shownNow(const QWidget* window)
{
    return window && window->isVisible() && isManaged(window) && window->windowHandle() &&
           window->windowHandle()->isExposed();
}

inline bool isShown(const QWidget* window)
{
    return waitFor([window] { return shownNow(window); });
}

// Waits until the window manager has made the window the active one, and Qt knows it.
inline bool becomesActive(const QWidget* window)
{
    return waitFor(
        [window] { return activeWindow() == xWindow(window) && QApplication::activeWindow() == window; });
}

// The roads by which the user reaches the evaluation window from the patient file.
enum class Road {
    NewPatient,  // "Créer un nouveau patient et une nouvelle grille": modal over the patient file
    NewGrid,     // "Créer une nouvelle grille" for the selected patient: modal over the patient file
    Stored,      // "Visualiser la grille sélectionnée…": on its own
};

inline const char* roadName(Road road)
{
    switch (road) {
        case Road::NewPatient:
            return "new patient";
        case Road::NewGrid:
            return "new grid";
        case Road::Stored:
            break;
    }
    return "stored evaluation";
}

// Names the road in failure messages.
inline void PrintTo(Road road, std::ostream* out) { *out << roadName(road); }

// Names the road in a test's name.
inline std::string roadTestName(const ::testing::TestParamInfo<Road>& info)
{
    switch (info.param) {
        case Road::NewPatient:
            return "NewPatient";
        case Road::NewGrid:
            return "NewGrid";
        case Road::Stored:
            break;
    }
    return "Stored";
}

// The roads by which the user opens the dashboard from the patient file.
enum class DashboardRoad {
    Shortcut,  // Ctrl+S
    Button,    // "Statistiques"
    Menu,      // Fichier > Statistiques…
};

inline auto eachDashboardRoad()
{
    return ::testing::Values(DashboardRoad::Shortcut, DashboardRoad::Button, DashboardRoad::Menu);
}

inline const char* dashboardRoadName(DashboardRoad road)
{
    switch (road) {
        case DashboardRoad::Shortcut:
            return "Shortcut";
        case DashboardRoad::Button:
            return "Button";
        case DashboardRoad::Menu:
            break;
    }
    return "Menu";
}

// Names the road in failure messages and in a test's name.
inline void PrintTo(DashboardRoad road, std::ostream* out) { *out << dashboardRoadName(road); }

inline std::string dashboardRoadTestName(const ::testing::TestParamInfo<DashboardRoad>& info)
{
    return dashboardRoadName(info.param);
}

// Answers the question by a click on its button `caption`, and waits until it is gone.
inline void clickAnswer(QMessageBox* box, const QString& caption)
{
    QAbstractButton* button = nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == caption) button = b;
    }
    ASSERT_NE(button, nullptr);
    const QPointer<QMessageBox> open(box);
    click(button);
    EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
}

// Orientation and Cohérence at C, all else at A: incoherent, so "Vérifier le codage" shows alerts.
inline void codeIncoherently(Window1* w)
{
    for (int v = 0; v < grid::kVariableCount; ++v) {
        const grid::VariableRows& rows = grid::kVariables[v];
        for (int r = rows.firstRow; r < rows.firstRow + rows.rowCount; ++r)
            (v == 15 || v == 16 ? w->nefaitpascb(r) : w->aucunpbcb(r))->setValue(true);
    }
}

// Each variable at its level in `levels` ('B' by one adverb, 'C' by "NE FAIT PAS"), every other at A;
// each row starts again from "Aucun adverbe ne pose pb", which clears its other boxes.
inline void codeLevels(Window1* w, const std::map<int, char>& levels)
{
    for (int v = 0; v < grid::kVariableCount; ++v) {
        const char level = levels.count(v) ? levels.at(v) : 'A';
        const grid::VariableRows& rows = grid::kVariables[v];
        for (int r = rows.firstRow; r < rows.firstRow + rows.rowCount; ++r) {
            w->aucunpbcb(r)->setValue(true);
            if (level == 'B') w->spontanementcb(r)->setValue(true);
            if (level == 'C') w->nefaitpascb(r)->setValue(true);
        }
    }
}

}  // namespace desktop

// A started program on the suite's desktop, with the real Ui: its windows, messages and dialogs
// are real windows that the window manager places, stacks and activates. The patient file shows
// as the program shows it at start-up, one patient with one stored evaluation in the database.
class DesktopFixture : public AppFixture {
protected:
    void SetUp() override
    {
        App::InstallMenuBar();
        ASSERT_TRUE(startApp());
        ASSERT_TRUE(app->BaseAG->execute(
            "insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, Age) "
            "values (1, 'DUPONT', 'Jean', '12 rue des Lilas', 'A100', '1935-02-03 00:00:00', 85)"));
        ASSERT_TRUE(storeEvaluation(*app->BaseAG, 1, 1, "Martin", "2024-01-02 00:00:00"));
        ASSERT_TRUE(app->BaseAG->commit());
        // As the program shows it at start-up.
        patients = RechercheW::Instance();
        ASSERT_TRUE(desktop::isShown(patients));
        ASSERT_TRUE(desktop::becomesActive(patients));
    }

    // Finds the stored patient and selects it, and its evaluation when `evaluationToo`.
    void selectStored(bool evaluationToo)
    {
        if (patients->Listbox1()->rowCount() == 0) {
            desktop::uncover(patients->RecherchePB());
            desktop::click(patients->RecherchePB());
            ASSERT_TRUE(waitFor([this] { return patients->Listbox1()->rowCount() == 1; }))
                << "the patient is found";
        }
        // A row already selected is left as it is, as the user leaves it.
        platform::ListBox* list = patients->Listbox1();
        if (list->listIndex() != 0) {
            const QPoint first = list->visualRect(list->listModel()->index(0, 0)).center();
            desktop::uncover(list);
            desktop::click(list->viewport(), first);
            desktop::settle();
        }
        ASSERT_TRUE(waitFor([&] {
            return list->listIndex() == 0 && patients->NewgrillePatientPB()->isEnabled();
        })) << "the patient is selected";
        if (!evaluationToo) return;
        platform::ListBox* grids = patients->Listbox2();
        ASSERT_TRUE(waitFor([&] { return grids->rowCount() > 0; }));
        if (grids->listIndex() != 0 || !patients->VisugrillePatientPB()->isEnabled()) {
            desktop::uncover(grids);
            desktop::click(grids->viewport(), grids->visualRect(grids->listModel()->index(0, 0)).center());
            desktop::settle();
        }
        ASSERT_TRUE(waitFor([&] {
            return grids->listIndex() == 0 && patients->VisugrillePatientPB()->isEnabled();
        })) << "the evaluation is selected";
    }

    // Walks `road` from the patient file to the evaluation window, runs `inside` once that window is
    // shown and in use, then closes it if `inside` left it open, and returns once it is closed.
    void inEvaluation(desktop::Road road, const std::function<void(Window1*)>& inside)
    {
        using desktop::Road;
        if (road != Road::NewPatient) {
            selectStored(road == Road::Stored);
            if (HasFatalFailure()) return;
        }
        const auto run = [&inside](Window1* w) {
            ASSERT_TRUE(desktop::isShown(w));
            ASSERT_TRUE(desktop::becomesActive(w));
            const QPointer<Window1> open(w);
            inside(w);
            if (open && !open->isHidden()) open->close();
        };
        QWidget* button = road == Road::NewPatient ? patients->PushButton2()
                          : road == Road::NewGrid  ? patients->NewgrillePatientPB()
                                                   : patients->VisugrillePatientPB();
        desktop::uncover(button);
        if (road == Road::Stored) {
            desktop::click(button);
            Window1* w = nullptr;
            ASSERT_TRUE(waitFor([&] { return (w = platform::Window::findOpen<Window1>()) != nullptr; }))
                << "the evaluation window showed";
            run(w);
        } else {
            ModalAnswerer<Window1> answer(run);
            desktop::click(button);
            ASSERT_TRUE(waitFor([&] { return answer.answered() == 1; })) << "the evaluation window showed";
        }
        EXPECT_TRUE(waitFor([] { return !platform::Window::findOpen<Window1>(); })) << "it closed";
        // Gone from the screen too: a click sent before would reach its frame.
        desktop::settle();
    }

    // The dashboard by `road` from the patient file, in use.
    void openDashboard(Stat_W*& dashboard, desktop::DashboardRoad road = desktop::DashboardRoad::Shortcut)
    {
        using desktop::DashboardRoad;
        switch (road) {
            case DashboardRoad::Shortcut:
                desktop::control("s");
                break;
            case DashboardRoad::Button:
                desktop::uncover(patients->PushButton5());
                desktop::click(patients->PushButton5());
                break;
            case DashboardRoad::Menu:
                ASSERT_NO_FATAL_FAILURE(chooseMenuItem(QStringLiteral("FichierStatistiques")));
                break;
        }
        ASSERT_TRUE(waitFor([&] { return (dashboard = platform::Window::findOpen<Stat_W>()) != nullptr; }));
        ASSERT_TRUE(desktop::becomesActive(dashboard));
    }

    // The dashboard, then its help through a click on the dashboard's heading, shown. A help
    // already open may have been moved over the heading: it is moved aside first, as a user would.
    void openStatisticsHelp(Stat_W*& dashboard, HelpStat_W*& help,
                            desktop::DashboardRoad road = desktop::DashboardRoad::Shortcut)
    {
        ASSERT_NO_FATAL_FAILURE(openDashboard(dashboard, road));
        desktop::uncover(dashboard->StaticText1());
        desktop::click(dashboard->StaticText1());
        ASSERT_TRUE(waitFor([&] {
            return desktop::shownNow(help = platform::Window::findOpen<HelpStat_W>());
        })) << "the statistics help shows";
    }

    // An item of the patient file's menu bar, by two clicks: on its menu's title, then on it.
    void chooseMenuItem(const QString& name)
    {
        QMenuBar* bar = MenuBar1::Instance()->bar();
        QAction* item = MenuBar1::Instance()->item(name);
        ASSERT_TRUE(bar && item && bar->window() == patients) << "the patient file shows the menu bar";
        QMenu* menu = nullptr;
        for (QAction* title : bar->actions()) {
            if (title->menu() && title->menu()->actions().contains(item)) menu = title->menu();
        }
        ASSERT_TRUE(menu) << qPrintable(name) << " is in a menu";
        desktop::uncover(bar);
        desktop::click(bar, bar->actionGeometry(menu->menuAction()).center());
        // A menu is drawn over the windows without the window manager.
        ASSERT_TRUE(waitFor([&] {
            return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
        })) << "the menu opens";
        desktop::click(menu, menu->actionGeometry(item).center());
    }

    static QStringList openClasses()
    {
        QStringList names;
        for (const platform::Window* w : platform::Window::openWindows())
            names << QString::fromLatin1(w->metaObject()->className());
        names.sort();
        return names;
    }

    RealUi real;
    RechercheW* patients = nullptr;
};
