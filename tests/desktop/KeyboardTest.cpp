#include <QDir>
#include <QPointer>
#include <QPrintDialog>
#include <functional>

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

namespace {

class Keyboard : public DesktopFixture {};

// An evaluation window in front, the guide's box ticked.

Window1* evaluationTypingInNom()
{
    Window1* w = Window1::Instance();
    w->showWindow();
    if (!desktop::isShown(w)) return nullptr;
    w->AideFlottantCB()->setValue(true);
    return w;
}

}  // namespace

// The pointer rests on a variable's name: the floating guide shows beside the evaluation window,
// and what the user types next still goes into the field in use. So it goes the first time the
// guide shows, when it shows again with another text, and when an open guide goes over to a new
// evaluation window.
TEST_F(Keyboard, TheFloatingGuideLeavesTheKeyboardInTheFieldInUse)
{
    QPointer<Window1> w = evaluationTypingInNom();
    ASSERT_TRUE(w);
    const struct {
        const char* when;
        std::function<void()> before;
        int variable;
    } steps[] = {
        {"first show", [] {}, 0},
        {"shown again", [] {}, 12},
        {"given to a new evaluation window",
         [&w] {
             w->QuitPB()->push();
             waitFor([&w] { return !w; });
             w = evaluationTypingInNom();
         },
         0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.when);
        step.before();
        ASSERT_TRUE(w);
        w->NomEF()->setText(QString());
        desktop::click(w->NomEF());
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == w->NomEF(); }));
        HelpFlottant_W* before = platform::Window::findOpen<HelpFlottant_W>();
        const QString earlierText = before ? before->aideEF()->text() : QString();
        // Names the guide does not cover where it stands.
        platform::Label* name = w->VariableST(step.variable);
        desktop::moveTo(name, QPoint(4, name->height() / 2));
        ASSERT_TRUE(waitFor([&] {
            HelpFlottant_W* guide = platform::Window::findOpen<HelpFlottant_W>();
            return guide && guide->aideEF()->text() != earlierText && desktop::shownNow(guide);
        })) << "the guide shows";
        desktop::settle();
        desktop::type(QStringLiteral("xyz"));
        EXPECT_TRUE(waitFor(
            [&] { return w->NomEF()->text().compare(QLatin1String("xyz"), Qt::CaseInsensitive) == 0; }, 2000))
            << "Nom holds \"" << qPrintable(w->NomEF()->text()) << "\"; the keyboard is in "
            << qPrintable(desktop::describe(QApplication::activeWindow()));
        EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(w));
    }
}

// A help and the print template show beside the window in use without taking its keyboard: a key
// typed next goes to that window.
TEST_F(Keyboard, AHelpOrTheTemplateShowsWithoutTakingTheKeyboard)
{
    const struct {
        const char* shown;
        std::function<platform::Window*()> openInUse;
        std::function<void(platform::Window*)> show;
        std::function<QWidget*()> shownWindow;
    } cases[] = {
        {"the statistics help",
         [] {
             Stat_W* dashboard = Stat_W::Instance();
             dashboard->showWindow();
             return dashboard;
         },
         [](platform::Window* dashboard) { desktop::click(static_cast<Stat_W*>(dashboard)->StaticText1()); },
         [] { return platform::Window::findOpen<HelpStat_W>(); }},
        {"the print template",
         [] {
             Window1* w = Window1::Instance();
             w->NomEF()->setText(QStringLiteral("DUPONT"));
             w->showWindow();
             return w;
         },
         [this](platform::Window* w) {
             // Printed into the PDF file the dialog proposes.
             ModalAnswerer<QPrintDialog> answer([](QPrintDialog* dialog) { dialog->accept(); });
             desktop::click(static_cast<Window1*>(w)->PrintPB());
             ASSERT_TRUE(waitFor([&] {
                 return !QDir(home->documents()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty();
             })) << "the page was printed";
         },
         [] { return platform::Window::findOpen<PrintWindow>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        platform::Window* inUse = c.openInUse();
        ASSERT_TRUE(desktop::isShown(inUse));
        ASSERT_TRUE(desktop::becomesActive(inUse));
        c.show(inUse);
        ASSERT_TRUE(waitFor([&] { return c.shownWindow() != nullptr; })) << "it was made";
        desktop::settle();
        QWidget* typedIn = desktop::keyboardWindow();
        EXPECT_EQ(typedIn, inUse) << "a key goes to " << qPrintable(desktop::describe(typedIn));
        EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(inUse));
        closeAllWindows();
    }
}

// The evaluation window, shown over the patient file as the program shows it, closes each way the
// user has while the floating guide is open beside it: the keyboard goes back to the patient file,
// where a search typed next belongs, and the guide stays open.
TEST_F(Keyboard, TheKeyboardGoesBackToThePatientFileWhenTheEvaluationWindowCloses)
{
    RechercheW* patients = RechercheW::Instance();
    patients->showWindow();
    ASSERT_TRUE(desktop::becomesActive(patients));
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
        ModalAnswerer<Window1> inEvaluation([&](Window1* w) {
            ASSERT_TRUE(desktop::becomesActive(w));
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
        desktop::click(patients->PushButton2());
        ASSERT_TRUE(waitFor([&] {
            return inEvaluation.answered() == 1 && !platform::Window::findOpen<Window1>();
        })) << "the evaluation window closed";
        desktop::settle();
        QWidget* typedIn = desktop::keyboardWindow();
        EXPECT_EQ(typedIn, patients) << "a key goes to " << qPrintable(desktop::describe(typedIn));
        EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(patients));
        HelpFlottant_W* guide = platform::Window::findOpen<HelpFlottant_W>();
        ASSERT_NE(guide, nullptr);
        EXPECT_FALSE(guide->isHidden()) << "the guide stays open";
        guide->close();
        ASSERT_TRUE(desktop::becomesActive(patients));
    }
}
