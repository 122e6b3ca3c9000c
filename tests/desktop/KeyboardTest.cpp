#include <QAbstractButton>
#include <QDir>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QStringList>
#include <QWindow>
#include <functional>
#include <string>
#include <string_view>

#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "desktop/DesktopFixture.h"
#include "form/Window1.h"
#include "patients/RechercheW.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/Ui.h"
#include "printing/PrintWindow.h"
#include "stats/Stat_W.h"
#include "support/ModalAnswerer.h"
#include "support/NativeControls.h"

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

namespace {

// The roads by which the user asks, from the patient file, for an evaluation other than the one open.
enum class Other {
    NewPatientButton,  // "Créer un nouveau patient et une nouvelle grille"
    NewGridButton,     // "Créer une nouvelle grille" for the selected patient
    NewGridByPatient,  // a double click on the selected patient
    StoredButton,      // "Visualiser la grille sélectionnée…" on the patient's other evaluation
    StoredByList,      // a double click on the patient's other evaluation
};

// Names the road in a test's name, in the order of the enumeration.
std::string otherName(const ::testing::TestParamInfo<Other>& info)
{
    static const char* const names[] = {"NewPatientButton", "NewGridButton", "NewGridByPatient",
                                        "StoredButton", "StoredByList"};
    return names[static_cast<int>(info.param)];
}

// Counts the keys that reach the controls of a window.
class KeysInto : public QObject {
public:
    explicit KeysInto(const QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~KeysInto() override { qApp->removeEventFilter(this); }
    KeysInto(const KeysInto&) = delete;
    KeysInto& operator=(const KeysInto&) = delete;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (event->type() == QEvent::KeyPress && widget && widget->window() == window_) ++count;
        return false;
    }

private:
    const QWidget* window_;
};

// A stored evaluation open on its own with a box changed, the user typing in its "Nom", then back in
// the patient file. The patient has a second evaluation, which the user may ask for instead.
class KeptEvaluation : public DesktopFixture, public ::testing::WithParamInterface<Other> {
protected:
    void SetUp() override
    {
        DesktopFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(storeEvaluation(*app->BaseAG, 2, 1, "Durand", "2023-05-06 00:00:00"));
        ASSERT_TRUE(app->BaseAG->commit());
        selectStored(true);
        if (HasFatalFailure()) return;
        desktop::uncover(patients->VisugrillePatientPB());
        desktop::click(patients->VisugrillePatientPB());
        ASSERT_TRUE(waitFor([&] { return (evaluation = platform::Window::findOpen<Window1>()) != nullptr; }))
            << "the evaluation window showed";
        ASSERT_TRUE(desktop::isShown(evaluation));
        ASSERT_TRUE(desktop::becomesActive(evaluation));
        platform::CheckBox* box = evaluation->nefaitpascb(0);
        desktop::click(box, QPoint(6, box->height() / 2));
        ASSERT_TRUE(waitFor([&] { return box->value() && evaluation->hasUnsavedChanges(); }))
            << "a box changed";
        desktop::click(evaluation->NomEF());
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == evaluation->NomEF(); }));
        name = evaluation->NomEF()->text();
        ASSERT_TRUE(desktop::clickTitle(patients, evaluation)) << "the patient file is covered";
        ASSERT_TRUE(desktop::becomesActive(patients)) << "back in the patient file";
    }

    // Asks for the other evaluation by the road under test.
    void askForAnother()
    {
        platform::ListBox* grids = patients->Listbox2();
        const auto selectOther = [&] {
            ASSERT_EQ(grids->rowCount(), 2);
            desktop::uncover(grids);
            desktop::click(grids->viewport(), grids->visualRect(grids->listModel()->index(1, 0)).center());
            ASSERT_TRUE(waitFor([&] {
                return grids->listIndex() == 1 && app->IDGrilleEnCours != evaluation->ownGrilleId &&
                       patients->VisugrillePatientPB()->isEnabled();
            })) << "the other evaluation is selected";
        };
        const auto doubleClick = [](platform::ListBox* list, int row) {
            desktop::uncover(list);
            const QPoint at = list->visualRect(list->listModel()->index(row, 0)).center();
            desktop::click(list->viewport(), at);
            desktop::click(list->viewport(), at);
        };
        QWidget* button = nullptr;
        switch (GetParam()) {
            case Other::NewPatientButton:
                button = patients->PushButton2();
                break;
            case Other::NewGridButton:
                button = patients->NewgrillePatientPB();
                break;
            case Other::NewGridByPatient:
                doubleClick(patients->Listbox1(), 0);
                return;
            case Other::StoredButton:
                ASSERT_NO_FATAL_FAILURE(selectOther());
                button = patients->VisugrillePatientPB();
                break;
            case Other::StoredByList:
                ASSERT_NO_FATAL_FAILURE(selectOther());
                doubleClick(grids, 1);
                return;
        }
        desktop::uncover(button);
        desktop::click(button);
    }

    // Nom holds what it held, then what was typed.
    bool nomHolds(const QString& typed) const
    {
        return evaluation->NomEF()->text().compare(name + typed, Qt::CaseInsensitive) == 0;
    }

    Window1* evaluation = nullptr;
    QString name;
};

}  // namespace

// The user asks for another evaluation by each road and answers "Non" to the question about the
// open one's changes: the open one comes to the front, and the keyboard goes from the question to
// it, into its "Nom" where it was, without passing through the patient file: what the user types
// at once, as later, goes there, and nothing into the patient file.
TEST_P(KeptEvaluation, TheKeyboardFollowsItToTheFrontAfterTheQuestion)
{
    const KeysInto intoPatients(patients);
    // The windows that have the keyboard from the click that asks, in turn.
    QList<QWindow*> path;
    QStringList titles;
    QWindow* question = nullptr;
    const QMetaObject::Connection follow =
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [&](QWindow* window) {
            if (!window || (!path.isEmpty() && path.last() == window)) return;
            path.append(window);
            titles.append(window->title().isEmpty() ? QStringLiteral("(la question)") : window->title());
        });
    ModalAnswerer<QMessageBox> answer([&](QMessageBox* box) {
        ASSERT_TRUE(desktop::isShown(box));
        ASSERT_TRUE(desktop::becomesActive(box));
        question = box->windowHandle();
        desktop::clickAnswer(box, QStringLiteral("Non"));
    });
    ASSERT_NO_FATAL_FAILURE(askForAnother());
    ASSERT_TRUE(waitFor([&] { return answer.answered() == 1 && !platform::Ui::blocking(); }))
        << "the question showed";
    ASSERT_EQ(platform::Window::findOpen<Window1>(), evaluation) << "the evaluation is kept";
    desktop::type(QStringLiteral("abc"));
    desktop::settle();
    EXPECT_TRUE(waitFor([&] { return nomHolds(QStringLiteral("abc")); }, 2000))
        << "typed at once, Nom holds \"" << qPrintable(evaluation->NomEF()->text()) << "\"";
    EXPECT_TRUE(desktop::becomesActive(evaluation))
        << "the keyboard is in " << qPrintable(desktop::describe(QApplication::activeWindow()));
    QObject::disconnect(follow);
    const qsizetype asked = path.indexOf(question);
    ASSERT_GE(asked, 0) << "the question never had the keyboard: " << qPrintable(titles.join(", "));
    EXPECT_EQ(path.mid(asked + 1), QList<QWindow*>{evaluation->windowHandle()})
        << "the keyboard went to " << qPrintable(titles.join(", "));
    desktop::type(QStringLiteral("xyz"));
    EXPECT_TRUE(waitFor([&] { return nomHolds(QStringLiteral("abcxyz")); }, 2000))
        << "Nom holds \"" << qPrintable(evaluation->NomEF()->text()) << "\"; the keyboard is in "
        << qPrintable(desktop::describe(QApplication::activeWindow()));
    EXPECT_EQ(intoPatients.count, 0) << "keys typed into the patient file";
    EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(evaluation));
    EXPECT_TRUE(desktop::isAbove(evaluation, patients));
    // Handed over through the window system's own handle of the window, which makes no control native.
    EXPECT_EQ(nativeControls(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(EachRoad, KeptEvaluation,
                         ::testing::Values(Other::NewPatientButton, Other::NewGridButton,
                                           Other::NewGridByPatient, Other::StoredButton, Other::StoredByList),
                         otherName);
