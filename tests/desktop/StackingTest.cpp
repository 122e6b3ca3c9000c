#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <functional>

#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "coherence/AlerteWindow.h"
#include "desktop/DesktopFixture.h"
#include "form/Window1.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/Ui.h"
#include "stats/Stat_W.h"

using desktop::Road;

namespace {

class Stacking : public DesktopFixture, public ::testing::WithParamInterface<Road> {};

// The floating guide, shown as the pointer rests on "1- Transferts", and owned by `w`. A guide
// left open shows before the pointer gets there: only its owner tells that it was shown again.
HelpFlottant_W* showGuide(Window1* w)
{
    w->AideFlottantCB()->setValue(true);
    platform::Label* name = w->VariableST(0);
    desktop::moveTo(name, QPoint(4, name->height() / 2));
    HelpFlottant_W* guide = nullptr;
    const auto shownBesideW = [&] {
        guide = platform::Window::findOpen<HelpFlottant_W>();
        return desktop::shownNow(guide) && guide->windowHandle()->transientParent() == w->windowHandle();
    };
    waitFor(shownBesideW);
    desktop::settle();
    return shownBesideW() ? guide : nullptr;
}

// A click on the owner's title where `owned` leaves it clear; where it hides that title, it is
// first moved aside, as a user would.
bool clickTitleBeside(QWidget* window, QWidget* owned)
{
    if (owned->frameGeometry().intersects(QRect(window->frameGeometry().left() + 40,
                                                window->frameGeometry().top(),
                                                window->frameGeometry().width() - 120, 4))) {
        const QPoint aside(window->frameGeometry().right() - owned->frameGeometry().width() + 40,
                           window->frameGeometry().top() + 60);
        owned->move(aside);
        if (!waitFor([&] { return owned->frameGeometry().topLeft() == aside; })) return false;
        desktop::settle();
    }
    return desktop::clickTitle(window, owned);
}

void expectAbove(QWidget* upper, QWidget* lower)
{
    desktop::settle();
    EXPECT_TRUE(desktop::isAbove(upper, lower))
        << qPrintable(desktop::describe(upper)) << " is below " << qPrintable(desktop::describe(lower));
}

}  // namespace

// The floating guide stays above the evaluation window through what the user does beside it: a
// click in a field of the evaluation window, on the patient file's title, inside the guide then in
// "Prénom", and an alert of "Vérifier le codage", on each road to the evaluation window.
TEST_P(Stacking, TheFloatingGuideStaysAboveTheEvaluationWindow)
{
    inEvaluation(GetParam(), [this](Window1* w) {
        HelpFlottant_W* guide = showGuide(w);
        ASSERT_NE(guide, nullptr) << "the guide shows";
        expectAbove(guide, w);
        const struct {
            const char* click;
            std::function<void()> run;
        } steps[] = {
            {"in a field", [&] { desktop::click(w->PrenomEF()); }},
            {"on the patient file's title", [&] { ASSERT_TRUE(clickTitleBeside(patients, guide)); }},
            {"inside the guide, then in Prénom",
             [&] {
                 desktop::click(guide->aideEF());
                 desktop::settle();
                 desktop::click(w->PrenomEF());
             }},
            {"during an alert and after it",
             [&] {
                 desktop::codeIncoherently(w);
                 bool seen = false;
                 ModalAnswerer<AlerteWindow> alerts([&](AlerteWindow* alert) {
                     const QPointer<AlerteWindow> open(alert);
                     ASSERT_TRUE(desktop::isShown(alert));
                     desktop::settle();
                     if (!seen) {
                         // The alert is not covered by the guide.
                         seen = true;
                         expectAbove(alert, guide);
                     }
                     desktop::click(alert->PushButton1());
                     EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
                 });
                 ModalAnswerer<QMessageBox> message([](QMessageBox* box) { box->accept(); });
                 desktop::click(w->VerifCodagePB());
                 EXPECT_TRUE(waitFor([&] { return seen && !platform::Ui::blocking(); }, 30000));
             }},
        };
        const QPointer<HelpFlottant_W> open(guide);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.click);
            step.run();
            ASSERT_TRUE(open && !open->isHidden()) << "the guide closed";
            expectAbove(guide, w);
        }
    });
}

// Left open when its evaluation window closes, the guide stacks like any window: a click on the
// patient file comes above it, and so does the next evaluation window. Shown again from a caption
// of that window, it belongs to it and keeps above it through a click in a field and on the
// patient file's title. On each road to both evaluation windows.
TEST_P(Stacking, TheFloatingGuideKeepsAboveOnlyTheEvaluationWindowItShowsBeside)
{
    QPointer<HelpFlottant_W> guide;
    inEvaluation(GetParam(), [&](Window1* w) {
        guide = showGuide(w);
        ASSERT_NE(guide, nullptr) << "the guide shows";
        expectAbove(guide, w);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(guide && desktop::shownNow(guide)) << "the guide stays open";
    ASSERT_TRUE(desktop::clickContent(patients, guide)) << "the patient file shows";
    expectAbove(patients, guide);
    inEvaluation(GetParam(), [&](Window1* w) {
        expectAbove(w, guide);
        desktop::click(w->PrenomEF());
        expectAbove(w, guide);
        ASSERT_EQ(showGuide(w), guide) << "the open guide shows again, owned by the new window";
        expectAbove(guide, w);
        desktop::click(w->PrenomEF());
        expectAbove(guide, w);
        ASSERT_TRUE(clickTitleBeside(patients, guide));
        expectAbove(guide, w);
    });
}

INSTANTIATE_TEST_SUITE_P(EachRoad, Stacking, ::testing::Values(Road::NewPatient, Road::NewGrid, Road::Stored),
                         desktop::roadTestName);

using FloatingHelp = DesktopFixture;

class StatisticsHelpStacking : public DesktopFixture, public ::testing::WithParamInterface<Road> {};

// The statistics help keeps above the dashboard only: left open when the dashboard closes, a click
// on the patient file comes above it; closed or not, an evaluation window opened next comes above
// it, on each road, and stays above it through a click in a field.
TEST_P(StatisticsHelpStacking, KeepsAboveOnlyTheDashboard)
{
    for (const bool dashboardCloses : {false, true}) {
        SCOPED_TRACE(dashboardCloses ? "the dashboard closed" : "the dashboard open");
        Stat_W* dashboard = nullptr;
        HelpStat_W* help = nullptr;
        ASSERT_NO_FATAL_FAILURE(openStatisticsHelp(dashboard, help));
        expectAbove(help, dashboard);
        if (dashboardCloses) {
            // Pressed in the dashboard, as the user who has just clicked in it does.
            ASSERT_TRUE(desktop::becomesActive(dashboard))
                << "the dashboard is in use, not "
                << qPrintable(desktop::describe(QApplication::activeWindow()));
            desktop::control("w");  // "Fermer la fenêtre"
            ASSERT_TRUE(waitFor([] { return !platform::Window::findOpen<Stat_W>(); }))
                << "the dashboard closes; open: " << qPrintable(openClasses().join(QStringLiteral(", ")));
            ASSERT_TRUE(desktop::becomesActive(patients));
            ASSERT_TRUE(desktop::shownNow(help)) << "the help stays open";
            ASSERT_TRUE(desktop::clickContent(patients, help));
            expectAbove(patients, help);
        }
        const QPointer<HelpStat_W> open(help);
        inEvaluation(GetParam(), [&](Window1* w) {
            ASSERT_TRUE(open && desktop::shownNow(open)) << "the help stays open";
            expectAbove(w, open);
            desktop::click(w->PrenomEF());
            expectAbove(w, open);
        });
        if (HasFatalFailure()) return;
        if (!dashboardCloses) {
            ASSERT_TRUE(desktop::clickContent(dashboard, help));
            expectAbove(help, dashboard);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachRoad, StatisticsHelpStacking,
                         ::testing::Values(Road::NewPatient, Road::NewGrid, Road::Stored),
                         desktop::roadTestName);

class StatisticsHelpBesideTheDashboard : public DesktopFixture,
                                         public ::testing::WithParamInterface<desktop::DashboardRoad> {};

// The statistics help stays above the dashboard, however the dashboard was opened, through a click
// in the dashboard, on its title, inside the help then in the dashboard, and the export's file
// dialog, which it does not cover.
TEST_P(StatisticsHelpBesideTheDashboard, StaysAboveIt)
{
    Stat_W* dashboard = nullptr;
    HelpStat_W* help = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStatisticsHelp(dashboard, help, GetParam()));
    expectAbove(help, dashboard);
    const struct {
        const char* click;
        std::function<void()> run;
    } steps[] = {
        {"in the dashboard", [&] { ASSERT_TRUE(desktop::clickContent(dashboard, help)); }},
        {"on the dashboard's title", [&] { ASSERT_TRUE(clickTitleBeside(dashboard, help)); }},
        {"inside the help, then in the dashboard",
         [&] {
             ASSERT_TRUE(desktop::clickContent(help, nullptr));
             desktop::settle();
             ASSERT_TRUE(desktop::clickContent(dashboard, help));
         }},
        {"during the export's file dialog and after it",
         [&] {
             ModalAnswerer<QFileDialog> dialog([&](QFileDialog* d) {
                 ASSERT_TRUE(desktop::isShown(d));
                 // The dialog is not covered by the help.
                 expectAbove(d, help);
                 d->reject();
             });
             desktop::click(dashboard->ExportExcelPB());
             EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1 && !platform::Ui::blocking(); }));
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click);
        step.run();
        expectAbove(help, dashboard);
    }
}

INSTANTIATE_TEST_SUITE_P(EachDashboardRoad, StatisticsHelpBesideTheDashboard, desktop::eachDashboardRoad(),
                         desktop::dashboardRoadTestName);

// While the user works in another program, neither the guide nor the statistics help stays above
// its window; back in the program, they are above their windows again.
TEST_F(FloatingHelp, NoHelpStaysAboveAnotherProgramInUse)
{
    Stat_W* dashboard = nullptr;
    HelpStat_W* help = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStatisticsHelp(dashboard, help));
    inEvaluation(Road::NewPatient, [&](Window1* w) {
        HelpFlottant_W* guide = showGuide(w);
        ASSERT_NE(guide, nullptr) << "the guide shows";
        const QRect everything = help->frameGeometry() | guide->frameGeometry() | w->frameGeometry();
        {
            desktop::OtherProgram other(everything.adjusted(-20, -20, 20, 20));
            ASSERT_TRUE(other.inUse());
            ASSERT_TRUE(desktop::shownNow(guide) && desktop::shownNow(help)) << "both helps show";
            EXPECT_TRUE(other.covers(guide)) << "the guide is above another program";
            EXPECT_TRUE(other.covers(help)) << "the statistics help is above another program";
            EXPECT_TRUE(other.covers(w));
        }
        desktop::click(w->PrenomEF());
        ASSERT_TRUE(desktop::becomesActive(w));
        expectAbove(guide, w);
        expectAbove(help, dashboard);
    });
}
