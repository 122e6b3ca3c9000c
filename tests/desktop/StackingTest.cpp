#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <functional>

#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "coherence/AlerteWindow.h"
#include "desktop/DesktopFixture.h"
#include "form/Window1.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/SideWindows.h"
#include "platform/TextField.h"
#include "platform/Ui.h"
#include "stats/Stat_W.h"

using desktop::Road;

namespace {

class Stacking : public DesktopFixture, public ::testing::WithParamInterface<Road> {};

// The floating guide, shown as the pointer rests on "1- Transferts", and owned by `w`. A guide
// already open shows before the pointer gets there: only its owner tells that it was shown.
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

// A click on the title of `window` where the windows of the program above it leave it clear. Where
// they hide that title, they are first moved out of its way, as a user would: `owned` to the right,
// any other window down.
bool clickTitleBeside(QWidget* window, QWidget* owned)
{
    const QRect title(window->frameGeometry().left() + 40, window->frameGeometry().top(),
                      window->frameGeometry().width() - 120,
                      window->geometry().top() - window->frameGeometry().top());
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !other->frameGeometry().intersects(title) ||
            !desktop::isAbove(other, window))
            continue;
        const QPoint aside =
            other == owned ? QPoint(window->frameGeometry().right() - owned->frameGeometry().width() + 40,
                                    window->frameGeometry().top() + 60)
                           : QPoint(other->frameGeometry().left(), title.bottom() + 30);
        other->move(aside);
        if (!waitFor([&] { return other->frameGeometry().topLeft() == aside; })) return false;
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

// No window of the program stands above `window`, as the window manager stacks them.
void expectOnTop(QWidget* window)
{
    desktop::settle();
    const QList<unsigned long> order = desktop::stacking();
    EXPECT_TRUE(!order.isEmpty() && order.last() == desktop::xWindow(window))
        << qPrintable(desktop::describe(window)) << " is not on top";
}

// The side window is in the layer above the normal windows, or out of it, as the window manager has
// it, and the program sees it so.
void expectInTheLayer(QWidget* window, bool in)
{
    const char* const above = "_NET_WM_STATE_ABOVE";
    EXPECT_TRUE(waitFor([&] {
        return desktop::hasState(window, above) == in && platform::SideWindows::keepsAbove(window) == in;
    })) << qPrintable(desktop::describe(window))
        << (in ? " is out of" : " is in") << " the layer above; the program sees it "
        << (platform::SideWindows::keepsAbove(window) ? "in" : "out");
}

// "Imprimer", its dialog answered by its print button or its cancel button, as the user does.
void printThrough(Window1* w, bool print)
{
    ModalAnswerer<QPrintDialog> dialog([&](QPrintDialog* d) {
        ASSERT_TRUE(desktop::isShown(d));
        desktop::settle();
        auto* buttons = d->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* button = buttons->button(print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        ASSERT_NE(button, nullptr);
        const QPointer<QPrintDialog> open(d);
        desktop::click(button);
        EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
    });
    desktop::uncover(w->PrintPB());
    desktop::click(w->PrintPB());
    EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1 && !platform::Ui::blocking(); }));
}

// Waits until the window manager no longer shows the X window `id`.
bool leavesTheScreen(unsigned long id)
{
    return waitFor([id] { return !desktop::managed().contains(id); });
}

}  // namespace

// The floating guide stays above the evaluation window through what the user does beside it: a
// click in a field of the evaluation window, on the patient file's title, inside the guide then in
// "Prénom", the alerts of "Vérifier le codage", and the print dialog left by either of its buttons,
// on each road to the evaluation window.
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
                 desktop::uncover(w->VerifCodagePB());
                 desktop::click(w->VerifCodagePB());
                 EXPECT_TRUE(waitFor([&] { return seen && !platform::Ui::blocking(); }, 30000));
             }},
            {"after the fourth alert, closed by Fermer",
             [&] {
                 desktop::codeLevels(w, {{2, 'B'}, {3, 'B'}, {4, 'B'}, {6, 'C'}});
                 ModalAnswerer<AlerteWindow> alert([&](AlerteWindow* a) {
                     const QPointer<AlerteWindow> open(a);
                     ASSERT_TRUE(desktop::isShown(a));
                     desktop::settle();
                     desktop::click(a->PushButton1());
                     EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
                 });
                 desktop::uncover(w->VerifCodagePB());
                 desktop::click(w->VerifCodagePB());
                 EXPECT_TRUE(waitFor([&] { return alert.answered() == 1 && !platform::Ui::blocking(); }));
             }},
            {"after the message that nothing is incoherent",
             [&] {
                 desktop::codeLevels(w, {});
                 ModalAnswerer<QMessageBox> message([&](QMessageBox* box) {
                     ASSERT_NO_FATAL_FAILURE(desktop::clickAnswer(box, QStringLiteral("OK")));
                 });
                 desktop::uncover(w->VerifCodagePB());
                 desktop::click(w->VerifCodagePB());
                 EXPECT_TRUE(waitFor([&] { return message.answered() == 1 && !platform::Ui::blocking(); }));
             }},
            {"after the print dialog, printed", [&] { printThrough(w, true); }},
            {"after the print dialog, cancelled", [&] { printThrough(w, false); }},
        };
        const QPointer<HelpFlottant_W> open(guide);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.click);
            step.run();
            ASSERT_TRUE(open && !open->isHidden()) << "the guide closed";
            expectAbove(guide, w);
            // A window manager may restack the guide below on the next click in its window (openbox):
            // it stays above through it.
            desktop::uncover(w->NomEF());
            desktop::click(w->NomEF());
            expectAbove(guide, w);
        }
    });
}

// The guide serves its evaluation window alone and closes with it, on each road: the patient file,
// back in use, has no window of the program above it, before a click on it and after. A hover in the
// next evaluation window shows a new guide, owned by that window, which keeps above it through a
// click in a field and on the patient file's title.
TEST_P(Stacking, TheFloatingGuideClosesWithItsEvaluationWindow)
{
    unsigned long first = 0;
    inEvaluation(GetParam(), [&](Window1* w) {
        HelpFlottant_W* guide = showGuide(w);
        ASSERT_NE(guide, nullptr) << "the guide shows";
        expectAbove(guide, w);
        first = desktop::xWindow(guide);
    });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(leavesTheScreen(first)) << "the guide stays on screen";
    ASSERT_TRUE(desktop::becomesActive(patients));
    expectOnTop(patients);
    ASSERT_TRUE(desktop::clickContent(patients, nullptr));
    expectOnTop(patients);
    inEvaluation(GetParam(), [&](Window1* w) {
        HelpFlottant_W* guide = showGuide(w);
        ASSERT_NE(guide, nullptr) << "a new guide shows";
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

// The statistics help keeps above the dashboard only, in the layer above while the dashboard is in
// use: an evaluation window opened beside the open dashboard comes above the help, on each road, and
// stays above it through a click in a field; back in the dashboard, the help is above it again.
// Closed by Ctrl+W, the dashboard takes its help with it: the patient file, back in use, has no
// window of the program above it, and the dashboard opened again shows a new help above itself.
TEST_P(StatisticsHelpStacking, KeepsAboveOnlyTheDashboardAndClosesWithIt)
{
    Stat_W* dashboard = nullptr;
    HelpStat_W* help = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStatisticsHelp(dashboard, help));
    expectAbove(help, dashboard);
    expectInTheLayer(help, true);
    const QPointer<HelpStat_W> open(help);
    inEvaluation(GetParam(), [&](Window1* w) {
        ASSERT_TRUE(open && desktop::shownNow(open)) << "the help stays open";
        expectAbove(w, open);
        expectInTheLayer(open, false);
        desktop::click(w->PrenomEF());
        expectAbove(w, open);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(open && desktop::shownNow(open)) << "the help stays open";
    ASSERT_TRUE(desktop::clickContent(dashboard, help));
    expectAbove(help, dashboard);
    expectInTheLayer(help, true);

    // Pressed in the dashboard, as the user who has just clicked in it does.
    ASSERT_TRUE(desktop::becomesActive(dashboard))
        << "the dashboard is in use, not " << qPrintable(desktop::describe(QApplication::activeWindow()));
    const unsigned long first = desktop::xWindow(help);
    desktop::control("w");  // "Fermer la fenêtre"
    ASSERT_TRUE(waitFor([] { return !platform::Window::findOpen<Stat_W>(); }))
        << "the dashboard closes; open: " << qPrintable(openClasses().join(QStringLiteral(", ")));
    EXPECT_TRUE(leavesTheScreen(first)) << "the help stays on screen";
    ASSERT_TRUE(desktop::becomesActive(patients));
    expectOnTop(patients);
    ASSERT_NO_FATAL_FAILURE(openStatisticsHelp(dashboard, help));
    expectAbove(help, dashboard);
    expectInTheLayer(help, true);
}

INSTANTIATE_TEST_SUITE_P(EachRoad, StatisticsHelpStacking,
                         ::testing::Values(Road::NewPatient, Road::NewGrid, Road::Stored),
                         desktop::roadTestName);

class StatisticsHelpBesideTheDashboard : public DesktopFixture,
                                         public ::testing::WithParamInterface<desktop::DashboardRoad> {};

// The statistics help stays above the dashboard, in the layer above, however the dashboard was
// opened, through a click in the dashboard, on its title, inside the help then in the dashboard, and
// the export's file dialog, which it does not cover: it leaves the layer while the dialog shows.
TEST_P(StatisticsHelpBesideTheDashboard, StaysAboveIt)
{
    Stat_W* dashboard = nullptr;
    HelpStat_W* help = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStatisticsHelp(dashboard, help, GetParam()));
    expectAbove(help, dashboard);
    expectInTheLayer(help, true);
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
                 expectInTheLayer(help, false);
                 d->reject();
             });
             desktop::uncover(dashboard->ExportExcelPB());
             desktop::click(dashboard->ExportExcelPB());
             EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1 && !platform::Ui::blocking(); }));
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click);
        step.run();
        expectAbove(help, dashboard);
        expectInTheLayer(help, true);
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

// The layer is the window manager's to grant: the help taken out of it from outside the program, as
// a pager does for the user, is out of it for the program too, whatever the program asked.
TEST_F(FloatingHelp, TheStatisticsHelpIsInTheLayerAsTheWindowManagerHasIt)
{
    Stat_W* dashboard = nullptr;
    HelpStat_W* help = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStatisticsHelp(dashboard, help));
    expectInTheLayer(help, true);
    desktop::askState(help, false, "_NET_WM_STATE_ABOVE");
    expectInTheLayer(help, false);
    EXPECT_TRUE(help->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the program no longer asks it";
}
