/*
 * Checks that every window the program shows fits wholly inside the screen, reaching each one
 * through the interface as a user would. Each PlacementCase pairs a test name with a `show`
 * function that opens its windows and passes each one to the test's `check` once it is on screen;
 * `check` counts the windows and compares each frame with `desktop::screen()`. Modal windows are
 * caught by ModalAnswerer callbacks, which run `check` and then dismiss the window, so the wait
 * for `platform::Ui::blocking()` to clear can end. A case with a null `show` checks only the
 * patient file.
 */
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <functional>
#include <ostream>

#include "app/About_W.h"
#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "app/Help_W.h"
#include "app/MenuBar1.h"
#include "app/Pref_W.h"
#include "coherence/AlerteWindow.h"
#include "desktop/DesktopFixture.h"
#include "form/Window1.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Control.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "stats/Courbe.h"
#include "stats/Stat_W.h"

using desktop::Road;

namespace {

// Declared ahead because PlacementCase's `show` takes a Placement& before the fixture is defined.
class Placement;

using Check = std::function<void(QWidget*)>;

// Each window the program shows, reached as the user reaches it; `show` hands each window of the
// case to `check` once it is on screen.
struct PlacementCase {
    const char* name;
    // Null for the patient-file case; the test then checks `patients` directly instead of calling
    // this.
    std::function<void(Placement&, const Check&)> show;
};

// Lets GoogleTest print a parameter by its case name instead of by its raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

// The using-declarations make the fixture's protected helpers and `patients` public, so the free
// case functions below can use them through `t`.
class Placement : public DesktopFixture, public ::testing::WithParamInterface<PlacementCase> {
public:
    using DesktopFixture::chooseMenuItem;
    using DesktopFixture::inEvaluation;
    using DesktopFixture::openDashboard;
    using DesktopFixture::openStatisticsHelp;
    using DesktopFixture::patients;
    using DesktopFixture::selectStored;
};

// The evaluation window, on each road.
std::function<void(Placement&, const Check&)> evaluation(Road road)
{
    // Captures `road` by value because the returned function runs later, after this call has
    // returned.
    return [road](Placement& t, const Check& check) { t.inEvaluation(road, [&](Window1* w) { check(w); }); };
}

// The guide beside each caption and beside the preset menu: the program places it.
void guides(Placement& t, const Check& check)
{
    t.inEvaluation(Road::NewPatient, [&](Window1* w) {
        w->AideFlottantCB()->setValue(true);
        // Seventeen variable captions plus PatADomMD give eighteen captions, each checked in turn
        // with the guide already on from the checkbox above.
        std::vector<QWidget*> captions{w->PatADomMD()};
        for (int k = 0; k < 17; ++k) captions.push_back(w->VariableST(k));
        for (QWidget* caption : captions) {
            SCOPED_TRACE(qPrintable(platform::control::name(caption) + QLatin1Char(' ') +
                                    QString::number(platform::control::index(caption))));
            // Keeps the guide's current text so the wait below needs a new text; otherwise the
            // guide still open from the previous caption would pass at once.
            const QString before = desktop::shownNow(platform::Window::findOpen<HelpFlottant_W>())
                                       ? platform::Window::findOpen<HelpFlottant_W>()->aideEF()->text()
                                       : QString();
            desktop::uncover(caption);
            // Points 4 pixels in from the caption's left edge, halfway down, so the pointer rests
            // on the caption itself.
            desktop::moveTo(caption, QPoint(4, caption->height() / 2));
            HelpFlottant_W* guide = nullptr;
            ASSERT_TRUE(waitFor([&] {
                guide = platform::Window::findOpen<HelpFlottant_W>();
                return desktop::shownNow(guide) && guide->aideEF()->text() != before;
            })) << "the guide shows";
            desktop::settle();
            // The guide moves for each caption, so its placement is checked once per caption
            // rather than once per window.
            check(guide);
        }
    });
}

void alerts(Placement& t, const Check& check)
{
    t.inEvaluation(Road::NewPatient, [&](Window1* w) {
        desktop::codeIncoherently(w);
        // Counts the alerts, which may come one after another; the wait below needs at least one,
        // so coding that raised no alert fails.
        int seen = 0;
        ModalAnswerer<AlerteWindow> answer([&](AlerteWindow* alert) {
            const QPointer<AlerteWindow> open(alert);
            ASSERT_TRUE(desktop::isShown(alert));
            desktop::settle();
            ++seen;
            check(alert);
            desktop::click(alert->PushButton1());
            EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
        });
        // Any closing message box after the alerts is checked as well, then accepted so the check
        // can finish.
        ModalAnswerer<QMessageBox> message([&](QMessageBox* box) {
            ASSERT_TRUE(desktop::isShown(box));
            check(box);
            box->accept();
        });
        desktop::click(w->VerifCodagePB());
        // Allows 30 seconds because the coherence check and its chain of alerts can take longer
        // than the default wait.
        EXPECT_TRUE(waitFor([&] { return seen > 0 && !platform::Ui::blocking(); }, 30000));
    });
}

void printDialog(Placement& t, const Check& check)
{
    t.inEvaluation(Road::NewPatient, [&](Window1* w) {
        ModalAnswerer<QPrintDialog> dialog([&](QPrintDialog* d) {
            ASSERT_TRUE(desktop::isShown(d));
            check(d);
            d->reject();
        });
        desktop::click(w->PrintPB());
        EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1 && !platform::Ui::blocking(); }));
    });
}

void dashboard(Placement& t, const Check& check)
{
    Stat_W* window = nullptr;
    HelpStat_W* help = nullptr;
    // Opens the dashboard together with its statistics help, so both are checked before the export
    // file dialog, for three windows in this case.
    ASSERT_NO_FATAL_FAILURE(t.openStatisticsHelp(window, help));
    desktop::settle();
    check(window);
    check(help);
    ModalAnswerer<QFileDialog> dialog([&](QFileDialog* d) {
        ASSERT_TRUE(desktop::isShown(d));
        check(d);
        d->reject();
    });
    desktop::uncover(window->ExportExcelPB());
    desktop::click(window->ExportExcelPB());
    EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1 && !platform::Ui::blocking(); }));
}

void curve(Placement& t, const Check& check)
{
    t.selectStored(false);
    // A fatal assertion inside selectStored ends only that helper, so the failure is checked here
    // to stop before clicking a patient that may not be selected.
    if (::testing::Test::HasFatalFailure()) return;
    desktop::uncover(t.patients->VoirCourbePB());
    desktop::click(t.patients->VoirCourbePB());
    Courbe* window = nullptr;
    ASSERT_TRUE(waitFor([&] { return desktop::shownNow(window = platform::Window::findOpen<Courbe>()); }))
        << "the curve shows";
    desktop::settle();
    check(window);
}

void manual(Placement& t, const Check& check)
{
    desktop::uncover(t.patients->PushButton1());
    desktop::click(t.patients->PushButton1());  // "Aide"
    Help_W* window = nullptr;
    ASSERT_TRUE(waitFor([&] { return desktop::shownNow(window = platform::Window::findOpen<Help_W>()); }))
        << "the manual shows";
    desktop::settle();
    check(window);
}

void aboutBox(Placement& t, const Check& check)
{
    ModalAnswerer<About_W> about([&](About_W* box) {
        const QPointer<About_W> open(box);
        ASSERT_TRUE(desktop::isShown(box));
        check(box);
        desktop::click(box->PushButton1());
        EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
    });
    // A fatal failure inside chooseMenuItem would otherwise be missed and the wait would then run
    // against a menu that never opened.
    ASSERT_NO_FATAL_FAILURE(t.chooseMenuItem(QStringLiteral("AProposdeTavelorPro")));
    EXPECT_TRUE(waitFor([&] { return about.answered() == 1 && !platform::Ui::blocking(); }));
}

void preferences(Placement& t, const Check& check)
{
    ASSERT_NO_FATAL_FAILURE(t.chooseMenuItem(QStringLiteral("EditionPréférences")));
    Pref_W* window = nullptr;
    ASSERT_TRUE(waitFor([&] { return desktop::shownNow(window = platform::Window::findOpen<Pref_W>()); }))
        << "the preferences show";
    desktop::settle();
    check(window);
}

void pageSetup(Placement& t, const Check& check)
{
    // The answerer is installed before the menu choice because the page setup dialog blocks as
    // soon as it opens.
    ModalAnswerer<QPageSetupDialog> dialog([&](QPageSetupDialog* d) {
        ASSERT_TRUE(desktop::isShown(d));
        check(d);
        d->reject();
    });
    ASSERT_NO_FATAL_FAILURE(t.chooseMenuItem(QStringLiteral("FichierMiseenpage")));
    EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1 && !platform::Ui::blocking(); }));
}

void deletionQuestion(Placement& t, const Check& check)
{
    t.selectStored(false);
    if (::testing::Test::HasFatalFailure()) return;
    ModalAnswerer<QMessageBox> question([&](QMessageBox* box) {
        ASSERT_TRUE(desktop::isShown(box));
        check(box);
        // Rejecting the question leaves the patient in place, so later cases start from the same
        // state.
        box->reject();
    });
    desktop::click(t.patients->DelPatientPB());
    EXPECT_TRUE(waitFor([&] { return question.answered() == 1 && !platform::Ui::blocking(); }));
}

}  // namespace

// Each window the program shows, reached as the user does, shows whole on the suite's 1280×1024
// screen, frame and title bar included, wherever the window manager or the program puts it.
TEST_P(Placement, EveryWindowShowsWholeOnTheScreen)
{
    // Counts every window passed to `check`; the final expectation makes a case fail when its road
    // showed nothing.
    int checked = 0;
    const auto check = [&](QWidget* window) {
        ++checked;
        const QRect frame = desktop::frame(window);
        EXPECT_FALSE(frame.isEmpty()) << qPrintable(desktop::describe(window)) << " has no frame";
        // Uses `contains` on the whole frame, so a window that goes even one pixel past any edge
        // fails and its position and size are reported.
        EXPECT_TRUE(desktop::screen().contains(frame))
            << qPrintable(desktop::describe(window)) << " stands at " << frame.x() << "," << frame.y() << " "
            << frame.width() << "x" << frame.height() << ", beyond the screen";
    };
    if (GetParam().show == nullptr) {
        check(patients);
    } else {
        GetParam().show(*this, check);
    }
    // A `show` that stops at a failed assertion before reaching any window still shows up here as
    // a failure.
    EXPECT_GT(checked, 0) << "no window showed";
}

// Takes each test name from the case's `name` field, so every name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    EachWindow, Placement,
    ::testing::Values(PlacementCase{"PatientFile", nullptr},
                      PlacementCase{"EvaluationWindowOfANewPatient", evaluation(Road::NewPatient)},
                      PlacementCase{"EvaluationWindowOfANewGrid", evaluation(Road::NewGrid)},
                      PlacementCase{"StoredEvaluation", evaluation(Road::Stored)},
                      PlacementCase{"FloatingGuide", guides}, PlacementCase{"Alerts", alerts},
                      PlacementCase{"PrintDialog", printDialog},
                      PlacementCase{"DashboardHelpAndExport", dashboard}, PlacementCase{"Curve", curve},
                      PlacementCase{"Manual", manual}, PlacementCase{"AboutBox", aboutBox},
                      PlacementCase{"Preferences", preferences}, PlacementCase{"PageSetup", pageSetup},
                      PlacementCase{"QuestionDeletingAPatient", deletionQuestion}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });
