#include <QDir>
#include <QPointer>
#include <QPrintDialog>
#include <functional>
#include <string_view>

#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "desktop/DesktopFixture.h"
#include "form/Window1.h"
#include "patients/RechercheW.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "printing/PrintWindow.h"
#include "stats/Stat_W.h"
#include "support/ModalAnswerer.h"

using desktop::Road;

namespace {

class Keyboard : public DesktopFixture, public ::testing::WithParamInterface<Road> {};

}  // namespace

// The pointer rests on a variable's name: the floating guide shows beside the evaluation window,
// and what the user types next still goes into the field in use. So it goes the first time the
// guide shows, when it shows again with another text, and in the next evaluation window, on each
// road to it.
TEST_P(Keyboard, TheFloatingGuideLeavesTheKeyboardInTheFieldInUse)
{
    for (const char* when : {"first evaluation window", "a new evaluation window"}) {
        SCOPED_TRACE(when);
        inEvaluation(GetParam(), [](Window1* w) {
            w->AideFlottantCB()->setValue(true);
            for (const int variable : {0, 12}) {
                SCOPED_TRACE(variable);
                w->NomEF()->setText(QString());
                desktop::click(w->NomEF());
                ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == w->NomEF(); }));
                HelpFlottant_W* before = platform::Window::findOpen<HelpFlottant_W>();
                const QString earlierText = before ? before->aideEF()->text() : QString();
                // Names the guide does not cover where it stands.
                platform::Label* name = w->VariableST(variable);
                desktop::moveTo(name, QPoint(4, name->height() / 2));
                ASSERT_TRUE(waitFor([&] {
                    HelpFlottant_W* guide = platform::Window::findOpen<HelpFlottant_W>();
                    return guide && guide->aideEF()->text() != earlierText && desktop::shownNow(guide);
                })) << "the guide shows";
                desktop::settle();
                desktop::type(QStringLiteral("xyz"));
                EXPECT_TRUE(waitFor(
                    [&] {
                        return w->NomEF()->text().compare(QLatin1String("xyz"), Qt::CaseInsensitive) == 0;
                    },
                    2000))
                    << "Nom holds \"" << qPrintable(w->NomEF()->text()) << "\"; the keyboard is in "
                    << qPrintable(desktop::describe(QApplication::activeWindow()));
                EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(w));
            }
        });
    }
}

// The print template shows beside the evaluation window without taking its keyboard: a key typed
// next goes to that window, on each road to it.
TEST_P(Keyboard, ThePrintTemplateShowsWithoutTakingTheKeyboard)
{
    inEvaluation(GetParam(), [this](Window1* w) {
        w->NomEF()->setText(QStringLiteral("DUPONT"));
        // Printed into the PDF file the dialog proposes.
        ModalAnswerer<QPrintDialog> answer([](QPrintDialog* dialog) { dialog->accept(); });
        desktop::click(w->PrintPB());
        ASSERT_TRUE(waitFor([&] {
            return !QDir(home->documents()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty();
        })) << "the page was printed";
        ASSERT_NE(platform::Window::findOpen<PrintWindow>(), nullptr) << "the template was made";
        desktop::settle();
        QWidget* typedIn = desktop::keyboardWindow();
        EXPECT_EQ(typedIn, w) << "a key goes to " << qPrintable(desktop::describe(typedIn));
        EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(w));
    });
}

// The evaluation window closes each way the user has while the floating guide is open beside it:
// the keyboard goes back to the patient file, where a search typed next belongs, and the guide
// closes with it, on each road to the evaluation window.
TEST_P(Keyboard, TheKeyboardGoesBackToThePatientFileWhenTheEvaluationWindowCloses)
{
    const struct {
        const char* way;
        std::function<void(Window1*)> close;
    } ways[] = {
        {"Fermer sans enregistrer", [](Window1* w) { desktop::click(w->QuitPB()); }},
        {"Enregistrer et fermer",
         [](Window1* w) {
             w->NomEF()->setText(QStringLiteral("DUPONT"));
             for (int row = 0; row < 24; ++row) w->box(ColonneCase::aucunpb, row)->setValue(true);
             desktop::click(w->EnregistrerPB());
         }},
        {"Ctrl+W", [](Window1*) { desktop::control("w"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        inEvaluation(GetParam(), [&](Window1* w) {
            w->AideFlottantCB()->setValue(true);
            platform::Label* name = w->VariableST(0);
            desktop::moveTo(name, QPoint(4, name->height() / 2));
            ASSERT_TRUE(waitFor([] {
                return desktop::shownNow(platform::Window::findOpen<HelpFlottant_W>());
            })) << "the guide shows";
            desktop::settle();
            QPointer<Window1> open(w);
            way.close(w);
            EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); })) << "it closes";
        });
        desktop::settle();
        // Given back by the program once the window manager has chosen, by way of the manager.
        EXPECT_TRUE(desktop::becomesActive(patients))
            << "the keyboard is in " << qPrintable(desktop::describe(QApplication::activeWindow()));
        QWidget* typedIn = desktop::keyboardWindow();
        EXPECT_EQ(typedIn, patients) << "a key goes to " << qPrintable(desktop::describe(typedIn));
        EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(patients));
        EXPECT_EQ(platform::Window::findOpen<HelpFlottant_W>(), nullptr) << "the guide stays open";
    }
}

INSTANTIATE_TEST_SUITE_P(EachRoad, Keyboard, ::testing::Values(Road::NewPatient, Road::NewGrid, Road::Stored),
                         desktop::roadTestName);

// The statistics help shows beside the dashboard without taking its keyboard: a key typed next goes
// to the dashboard. So it goes when the help shows, and when its link is clicked again with the help
// open.
class StatisticsHelp : public DesktopFixture, public ::testing::WithParamInterface<desktop::DashboardRoad> {};

TEST_P(StatisticsHelp, ShowsWithoutTakingTheKeyboard)
{
    Stat_W* dashboard = nullptr;
    HelpStat_W* help = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStatisticsHelp(dashboard, help, GetParam()));
    for (const char* when : {"shown", "shown again"}) {
        SCOPED_TRACE(when);
        if (when != std::string_view("shown")) {
            desktop::uncover(dashboard->StaticText1());
            desktop::click(dashboard->StaticText1());
        }
        desktop::settle();
        QWidget* typedIn = desktop::keyboardWindow();
        EXPECT_EQ(typedIn, dashboard) << "a key goes to " << qPrintable(desktop::describe(typedIn));
        EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(dashboard));
        EXPECT_EQ(platform::Window::findOpen<HelpStat_W>(), help) << "one help";
    }
}

INSTANTIATE_TEST_SUITE_P(EachDashboardRoad, StatisticsHelp, desktop::eachDashboardRoad(),
                         desktop::dashboardRoadTestName);
