#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QWindow>
#include <functional>
#include <ostream>

#include "app/About_W.h"
#include "app/MenuBar1.h"
#include "coherence/AlerteWindow.h"
#include "desktop/DesktopFixture.h"
#include "form/Window1.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/TextField.h"
#include "platform/Ui.h"
#include "stats/Stat_W.h"

using desktop::Road;

namespace {

class Modal;

// Each modal window the program shows, on each road to the window it blocks.
struct ModalCase {
    const char* name;
    Road road;  // to the evaluation window, where the modal window shows over it
    // Shows the modal window as the user does, then hands it to `check` with the window it blocks.
    std::function<void(Modal&, const std::function<void(QWidget* modal, QWidget* blocked)>&)> show;
    bool menuCommands;  // false: the modal window keeps the menu commands (the evaluation window)
};

void PrintTo(const ModalCase& c, std::ostream* out) { *out << c.name; }

class Modal : public DesktopFixture, public ::testing::WithParamInterface<ModalCase> {
public:
    using DesktopFixture::inEvaluation;
    using DesktopFixture::openDashboard;
    using DesktopFixture::patients;
    using DesktopFixture::selectStored;
};

void showEvaluation(Modal& t, const std::function<void(QWidget*, QWidget*)>& check)
{
    t.inEvaluation(t.GetParam().road, [&](Window1* w) {
        // The user was typing in "Nom": after the click, what is typed next still goes there.
        desktop::click(w->NomEF());
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == w->NomEF(); }));
        check(w, t.patients);
        w->NomEF()->setText(QString());
        desktop::type(QStringLiteral("ZZTOP"));
        EXPECT_TRUE(waitFor(
            [&] { return w->NomEF()->text().compare(QLatin1String("ZZTOP"), Qt::CaseInsensitive) == 0; },
            2000))
            << "Nom holds \"" << qPrintable(w->NomEF()->text()) << "\"";
    });
}

void showAlert(Modal& t, const std::function<void(QWidget*, QWidget*)>& check)
{
    t.inEvaluation(t.GetParam().road, [&](Window1* w) {
        desktop::codeIncoherently(w);
        bool checked = false;
        ModalAnswerer<AlerteWindow> alerts([&](AlerteWindow* alert) {
            const QPointer<AlerteWindow> open(alert);
            ASSERT_TRUE(desktop::isShown(alert));
            if (!checked) {
                checked = true;
                check(alert, w);
            }
            desktop::settle();
            desktop::click(alert->PushButton1());
            EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
        });
        ModalAnswerer<QMessageBox> message([](QMessageBox* box) { box->accept(); });
        desktop::click(w->VerifCodagePB());
        EXPECT_TRUE(waitFor([&] { return checked && !platform::Ui::blocking(); }, 30000));
    });
}

void showPrintDialog(Modal& t, const std::function<void(QWidget*, QWidget*)>& check)
{
    t.inEvaluation(t.GetParam().road, [&](Window1* w) {
        ModalAnswerer<QPrintDialog> dialog([&](QPrintDialog* d) {
            check(d, w);
            d->reject();
        });
        desktop::click(w->PrintPB());
        EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1 && !platform::Ui::blocking(); }));
    });
}

void showAbout(Modal& t, const std::function<void(QWidget*, QWidget*)>& check)
{
    ModalAnswerer<About_W> about([&](About_W* box) {
        const QPointer<About_W> open(box);
        check(box, t.patients);
        desktop::click(box->PushButton1());
        EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
    });
    MenuBar1::Instance()->item(QStringLiteral("AProposdeTavelorPro"))->trigger();
    EXPECT_TRUE(waitFor([&] { return about.answered() == 1 && !platform::Ui::blocking(); }));
}

void askToDeletePatient(Modal& t, const std::function<void(QWidget*, QWidget*)>& check)
{
    t.selectStored(false);
    if (::testing::Test::HasFatalFailure()) return;
    ModalAnswerer<QMessageBox> question([&](QMessageBox* box) {
        check(box, t.patients);
        desktop::clickAnswer(box, QStringLiteral("Non"));
    });
    desktop::click(t.patients->DelPatientPB());
    EXPECT_TRUE(waitFor([&] { return question.answered() == 1 && !platform::Ui::blocking(); }));
    EXPECT_EQ(t.patients->Listbox1()->rowCount(), 1) << "the patient is kept";
}

void exportStatistics(Modal& t, const std::function<void(QWidget*, QWidget*)>& check)
{
    Stat_W* dashboard = nullptr;
    ASSERT_NO_FATAL_FAILURE(t.openDashboard(dashboard));
    ModalAnswerer<QFileDialog> dialog([&](QFileDialog* d) {
        check(d, dashboard);
        d->reject();
    });
    desktop::click(dashboard->ExportExcelPB());
    EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1 && !platform::Ui::blocking(); }));
}

}  // namespace

// The user clicks the window that a modal window blocks, on its content and on its title: the
// keyboard is back in the modal window, which stays above, and a menu shortcut typed then runs
// nothing behind it.
TEST_P(Modal, TheKeyboardStaysInTheModalWindowAfterAClickOnTheWindowItBlocks)
{
    const ModalCase& c = GetParam();
    int checks = 0;
    c.show(*this, [&](QWidget* modal, QWidget* blocked) {
        ++checks;
        const QPointer<QWidget> open(modal);
        for (const bool onTitle : {false, true}) {
            SCOPED_TRACE(onTitle ? "a click on its title" : "a click on its content");
            ASSERT_TRUE(desktop::becomesActive(modal));
            // Where the modal window covers what is to be clicked, the user first moves it aside.
            const auto clickBlocked = [&] {
                return onTitle ? desktop::clickTitle(blocked, modal) : desktop::clickContent(blocked, modal);
            };
            if (!clickBlocked()) {
                const QPoint aside = blocked->frameGeometry().topLeft() + QPoint(blocked->width() / 2, 80);
                modal->move(aside);
                ASSERT_TRUE(waitFor([&] { return modal->frameGeometry().topLeft() == aside; }))
                    << "moved aside";
                desktop::settle();
                ASSERT_TRUE(clickBlocked()) << "the window it blocks is covered";
            }
            desktop::settle();
            // The window manager may give the clicked window the keyboard first; the program gives
            // it back to the modal window at once, but by way of the window manager.
            EXPECT_TRUE(desktop::becomesActive(modal))
                << "the keyboard stays in " << qPrintable(desktop::describe(QApplication::activeWindow()));
            QWidget* typedIn = desktop::keyboardWindow();
            EXPECT_EQ(typedIn, modal) << "a key goes to " << qPrintable(desktop::describe(typedIn));
            EXPECT_TRUE(desktop::isAbove(modal, blocked));
            ASSERT_TRUE(open && open->isVisible()) << "it was closed";
        }
        if (!c.menuCommands) return;
        const QStringList before = openClasses();
        // "Fermer la fenêtre", "Statistiques", "Gestion des patients".
        for (const char* key : {"w", "s", "g"}) desktop::control(key);
        desktop::settle();
        EXPECT_EQ(openClasses(), before) << "a command ran";
        ASSERT_TRUE(open && open->isVisible()) << "it was closed";
    });
    EXPECT_EQ(checks, 1) << "the modal window showed";
}

INSTANTIATE_TEST_SUITE_P(
    EachModalWindow, Modal,
    ::testing::Values(ModalCase{"EvaluationWindowOfANewPatient", Road::NewPatient, showEvaluation, false},
                      ModalCase{"EvaluationWindowOfANewGrid", Road::NewGrid, showEvaluation, false},
                      ModalCase{"AlertOverANewPatient", Road::NewPatient, showAlert, true},
                      ModalCase{"AlertOverAStoredEvaluation", Road::Stored, showAlert, true},
                      ModalCase{"AboutBox", Road::NewPatient, showAbout, true},
                      ModalCase{"QuestionDeletingAPatient", Road::NewPatient, askToDeletePatient, true},
                      ModalCase{"ExportFileDialog", Road::NewPatient, exportStatistics, true},
                      ModalCase{"PrintDialogOverANewPatient", Road::NewPatient, showPrintDialog, true},
                      ModalCase{"PrintDialogOverAStoredEvaluation", Road::Stored, showPrintDialog, true}),
    [](const ::testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.name); });

using AboutBox = DesktopFixture;

// The about box maps once, already owned by the window in front: shown first without an owner, a
// window manager may place and stack it anywhere.
TEST_F(AboutBox, ShowsOnceOwnedByThePatientFile)
{
    struct Shows : QObject {
        int count = 0;
        bool owned = true;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* box = qobject_cast<About_W*>(watched);
            if (box && event->type() == QEvent::Show) {
                ++count;
                owned = owned && box->windowHandle() && box->windowHandle()->transientParent();
            }
            return false;
        }
    } shows;
    qApp->installEventFilter(&shows);
    ModalAnswerer<About_W> about([](About_W* box) {
        const QPointer<About_W> open(box);
        ASSERT_TRUE(desktop::isShown(box));
        desktop::click(box->PushButton1());
        EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
    });
    MenuBar1::Instance()->item(QStringLiteral("AProposdeTavelorPro"))->trigger();
    EXPECT_TRUE(waitFor([&] { return about.answered() == 1 && !platform::Ui::blocking(); }));
    qApp->removeEventFilter(&shows);
    EXPECT_EQ(shows.count, 1) << "shown more than once";
    EXPECT_TRUE(shows.owned) << "shown without an owner";
}
