#include <QMessageBox>
#include <QPointer>
#include <functional>

#include "app/About_W.h"
#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "coherence/AlerteWindow.h"
#include "desktop/DesktopFixture.h"
#include "form/Window1.h"
#include "grid/GridTables.h"
#include "patients/RechercheW.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "stats/Stat_W.h"
#include "support/ModalAnswerer.h"

namespace {

class Stacking : public DesktopFixture {};

// A click on the owner's title, then the owned window is still above it. Where the owned window
// hides that title, it is first moved aside, as a user would.
void expectAboveAfterAClickOn(QWidget* owned, QWidget* owner)
{
    ASSERT_TRUE(desktop::isShown(owned));
    if (owned->frameGeometry().contains(owner->frameGeometry().center().x(),
                                        owner->frameGeometry().top() + 2)) {
        const QPoint aside(owner->frameGeometry().left() + 300, owner->frameGeometry().top() + 60);
        owned->move(aside);
        ASSERT_TRUE(waitFor([&] { return owned->frameGeometry().topLeft() == aside; })) << "moved aside";
        desktop::settle();
    }
    ASSERT_TRUE(desktop::clickTitle(owner, owned)) << "the title is covered";
    desktop::settle();
    EXPECT_TRUE(desktop::isAbove(owned, owner))
        << qPrintable(desktop::describe(owned)) << " is below " << qPrintable(desktop::describe(owner));
}

}  // namespace

// A window shown over another stays above it when the user clicks the one below: the floating guide
// over the evaluation window, the statistics help over the dashboard, a new patient's evaluation
// window over the patient file it blocks.
TEST_F(Stacking, AnOwnedWindowStaysAboveItsOwnerAfterAClickOnIt)
{
    const struct {
        const char* owned;
        std::function<void()> run;
    } cases[] = {
        {"the floating guide",
         [] {
             Window1* w = Window1::Instance();
             w->showWindow();
             ASSERT_TRUE(desktop::isShown(w));
             w->AideFlottantCB()->setValue(true);
             platform::Label* name = w->VariableST(0);
             desktop::moveTo(name, QPoint(4, name->height() / 2));
             ASSERT_TRUE(waitFor([] { return platform::Window::findOpen<HelpFlottant_W>() != nullptr; }));
             expectAboveAfterAClickOn(platform::Window::findOpen<HelpFlottant_W>(), w);
         }},
        {"the statistics help",
         [] {
             Stat_W* dashboard = Stat_W::Instance();
             dashboard->showWindow();
             ASSERT_TRUE(desktop::isShown(dashboard));
             desktop::click(dashboard->StaticText1());
             ASSERT_TRUE(waitFor([] { return platform::Window::findOpen<HelpStat_W>() != nullptr; }));
             expectAboveAfterAClickOn(platform::Window::findOpen<HelpStat_W>(), dashboard);
         }},
        {"a new patient's evaluation window",
         [] {
             RechercheW* patients = RechercheW::Instance();
             patients->showWindow();
             ASSERT_TRUE(desktop::isShown(patients));
             ModalAnswerer<Window1> inEvaluation([&](Window1* w) {
                 expectAboveAfterAClickOn(w, patients);
                 QPointer<Window1> open(w);
                 w->close();
                 EXPECT_TRUE(waitFor([&] { return !open; }));
             });
             desktop::click(patients->PushButton2());
             EXPECT_TRUE(waitFor([&] { return inEvaluation.answered() == 1; }));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owned);
        c.run();
        closeAllWindows();
    }
}

namespace {

QStringList openClasses()
{
    QStringList names;
    for (const platform::Window* w : platform::Window::openWindows())
        names << QString::fromLatin1(w->metaObject()->className());
    names.sort();
    return names;
}

// The user clicks the window that `modal` blocks, then types three menu shortcuts: the modal window
// keeps the keyboard and stays above, and no command runs behind it. Then its button closes it.
void expectItHoldsTheKeyboard(platform::Window* modal, QWidget* blocked, platform::PushButton* button)
{
    const QPointer<platform::Window> open(modal);
    ASSERT_TRUE(desktop::becomesActive(modal));
    ASSERT_TRUE(desktop::clickTitle(blocked, modal)) << "the title is covered";
    desktop::settle();
    QWidget* typedIn = desktop::keyboardWindow();
    EXPECT_EQ(typedIn, modal) << "a key goes to " << qPrintable(desktop::describe(typedIn));
    EXPECT_TRUE(desktop::isAbove(modal, blocked));
    const QStringList before = openClasses();
    // "Fermer la fenêtre", "Statistiques", "Fichier Patients".
    for (const char* key : {"w", "s", "g"}) desktop::control(key);
    desktop::settle();
    EXPECT_EQ(openClasses(), before) << "a command ran";
    ASSERT_TRUE(open && !open->isHidden()) << "it was closed";
    desktop::click(button);
    EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
}

}  // namespace

// A window modal over the program keeps the keyboard when the user clicks the window it blocks, and
// a menu shortcut typed then runs nothing behind it: an alert of "Vérifier le codage" over the
// evaluation window, the about box over the patient file.
TEST_F(Stacking, AModalWindowKeepsTheKeyboardAndRunsNoMenuCommandBehindIt)
{
    const struct {
        const char* modal;
        std::function<void()> run;
    } cases[] = {
        {"an alert",
         [] {
             Window1* w = Window1::Instance();
             // Orientation and Cohérence at C, all else at A: incoherent.
             for (int v = 0; v < grid::kVariableCount; ++v) {
                 const grid::VariableRows& rows = grid::kVariables[v];
                 for (int r = rows.firstRow; r < rows.firstRow + rows.rowCount; ++r)
                     (v == 15 || v == 16 ? w->nefaitpascb(r) : w->aucunpbcb(r))->setValue(true);
             }
             w->showWindow();
             ASSERT_TRUE(desktop::becomesActive(w));
             bool checked = false;
             ModalAnswerer<AlerteWindow> alerts([&](AlerteWindow* alert) {
                 if (!checked) {
                     checked = true;
                     expectItHoldsTheKeyboard(alert, w, alert->PushButton1());
                     return;
                 }
                 const QPointer<AlerteWindow> open(alert);
                 ASSERT_TRUE(desktop::isShown(alert));
                 desktop::settle();
                 desktop::click(alert->PushButton1());
                 EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
             });
             ModalAnswerer<QMessageBox> message([](QMessageBox* box) { box->accept(); });
             desktop::click(w->VerifCodagePB());
             EXPECT_TRUE(waitFor([&] { return checked && !platform::Ui::blocking(); }));
         }},
        {"the about box",
         [this] {
             RechercheW* patients = RechercheW::Instance();
             patients->showWindow();
             ASSERT_TRUE(desktop::becomesActive(patients));
             ModalAnswerer<About_W> about(
                 [&](About_W* box) { expectItHoldsTheKeyboard(box, patients, box->PushButton1()); });
             app->AProposdeTavelorPro_Action();
             EXPECT_EQ(about.answered(), 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modal);
        c.run();
        closeAllWindows();
    }
}
