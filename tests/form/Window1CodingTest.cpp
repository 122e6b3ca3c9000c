#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "form/Window1.h"
#include "platform/CheckBox.h"
#include "platform/Control.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "support/AppFixture.h"
#include "support/Mouse.h"

namespace {

constexpr ColonneCase NFP = ColonneCase::nefaitpas;
constexpr ColonneCase S = ColonneCase::spontanement;
constexpr ColonneCase T = ColonneCase::totalement;
constexpr ColonneCase C = ColonneCase::correctement;
constexpr ColonneCase H = ColonneCase::habituellement;
constexpr ColonneCase AP = ColonneCase::aucunpb;

// A key typed while the focus is in the window (unhandled keys travel up to the window).
void type(QWidget* window, int key)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

QString nameOf(const QWidget* control)
{
    const int index = platform::control::index(control);
    return platform::control::name(control) + (index >= 0 ? QStringLiteral("(%1)").arg(index) : QString());
}

class Window1Coding : public AppFixture {
protected:
    Window1Coding()
    {
        w = Window1::Instance();
        w->show();
        QApplication::processEvents();
    }

    // The six boxes of a row as "NSTCHA", a dot for each box not ticked.
    std::string row(int r) const
    {
        static const char kLetters[] = "NSTCHA";
        std::string out;
        for (int c = 0; c < 6; ++c) out += w->box(grid::kColumns[c], r)->value() ? kLetters[c] : '.';
        return out;
    }

    // Codes a blank row by clicks: A by "Aucun adverbe ne pose pb", B by one adverb, C by "NE FAIT PAS".
    void codeRow(int r, char level)
    {
        if (level == 'A') click(w->aucunpbcb(r));
        if (level == 'B') click(w->spontanementcb(r));
        if (level == 'C') click(w->nefaitpascb(r));
    }

    // Codes every row at `level`, except the rows given with their own level.
    void codeGrid(char level, const std::map<int, char>& rows = {})
    {
        for (int r = 0; r < 24; ++r) codeRow(r, rows.count(r) ? rows.at(r) : level);
    }

    bool buttonsFollowAGir() const
    {
        return !w->VerifCodagePB()->isHidden() && w->EnregistrerPB()->isEnabled();
    }
    bool buttonsFollowNoGir() const
    {
        return w->VerifCodagePB()->isHidden() && !w->EnregistrerPB()->isEnabled();
    }

    Window1* w = nullptr;
};

}  // namespace

TEST_F(Window1Coding, ClicksOnBoxesShowTheRowTheVariableAndTheGirLevels)
{
    click(w->nefaitpascb(2));  // Toilette haut: C
    EXPECT_EQ(row(2), "NSTCH.");
    EXPECT_EQ(w->nivo1ST(2)->text(), "C");
    EXPECT_EQ(w->nivo2ST(2)->text(), "") << "Toilette bas is not coded yet";
    click(w->aucunpbcb(3));  // Toilette bas: A
    EXPECT_EQ(w->nivo1ST(3)->text(), "A");
    EXPECT_EQ(w->nivo2ST(2)->text(), "B");
    EXPECT_EQ(w->nivo2ST(3)->text(), "") << "another variable is untouched";
    EXPECT_EQ(w->GIRST()->text(), "");

    click(w->spontanementcb(3));  // an adverb clears "Aucun adverbe ne pose pb"
    EXPECT_EQ(row(3), ".S....");
    EXPECT_EQ(w->nivo1ST(3)->text(), "B");
    click(w->spontanementcb(3));
    EXPECT_EQ(row(3), "......");
    EXPECT_EQ(w->nivo1ST(3)->text(), "");
    EXPECT_EQ(w->nivo2ST(2)->text(), "");
}

// What the model changes shows on the boxes at once and does not come back as a second change.
TEST_F(Window1Coding, AChangeMadeByTheGridShowsOnItsBoxAndRunsItsRuleOnce)
{
    int actionsOfC12 = 0;
    QObject::connect(w->correctementcb(12), &platform::CheckBox::action, [&] { ++actionsOfC12; });
    click(w->nefaitpascb(12));
    EXPECT_TRUE(w->correctementcb(12)->value());
    EXPECT_EQ(actionsOfC12, 1);
    EXPECT_EQ(row(12), "NSTCH.");

    // Code set on a box through its accessor reaches the model like a click.
    w->aucunpbcb(12)->setValue(true);
    EXPECT_EQ(row(12), ".....A");
    EXPECT_EQ(actionsOfC12, 2);
    EXPECT_EQ(w->nivo1ST(12)->text(), "A");
    EXPECT_EQ(w->nivo2ST(7)->text(), "A");
}

TEST_F(Window1Coding, GirShowsOnceEveryVariableIsCodedAndTheButtonsFollowIt)
{
    struct Case {
        char level;
        std::map<int, char> rows;
        const char* gir;
    };
    const Case cases[] = {
        {'A', {}, "6A"},
        {'C', {}, "1"},
        {'B', {}, "4"},
        {'A', {{2, 'B'}}, "5A"},                        // Toilette haut B
        {'A', {{2, 'B'}, {15, 'B'}}, "5B"},             // and Déplacements extérieurs B
        {'A', {{2, 'B'}, {15, 'B'}, {14, 'C'}}, "5C"},  // and Alerter C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gir);
        closeAllWindows();
        w = Window1::Instance();
        w->show();
        for (int r = 0; r < 23; ++r) codeRow(r, c.rows.count(r) ? c.rows.at(r) : c.level);
        EXPECT_EQ(w->GIRST()->text(), "") << "row 23 is not coded yet";
        EXPECT_TRUE(buttonsFollowNoGir());
        codeRow(23, c.level);
        EXPECT_EQ(w->GIRST()->text(), QString::fromLatin1(c.gir));
        EXPECT_TRUE(buttonsFollowAGir());
    }

    // One variable losing its level hides the GIR again, an illustrative one too.
    click(w->aucunpbcb(9));  // Cuisine
    EXPECT_EQ(row(9), "......");
    EXPECT_EQ(w->nivo2ST(5)->text(), "");
    EXPECT_EQ(w->GIRST()->text(), "");
    EXPECT_TRUE(buttonsFollowNoGir());
}

TEST_F(Window1Coding, AThirdAdverbAsksAndNonUnticksTheRow)
{
    codeGrid('A', {{7, ' '}});  // every row but Habillage moyen
    click(w->spontanementcb(7));
    click(w->totalementcb(7));
    const QString girBefore = w->GIRST()->text();
    ASSERT_FALSE(girBefore.isEmpty());

    // "Oui": the three adverbs stay.
    ui->answer("Oui");
    click(w->correctementcb(7));
    ASSERT_EQ(ui->questions.size(), 1);
    const platform::Question& q = ui->questions.first();
    EXPECT_EQ(q.icon, platform::Icon::Caution);
    EXPECT_EQ(
        q.message,
        "Vous avez coché TROIS ADVERBES pour cette variable...\rConfirmez-vous qu'il ne s'agit pas d'une "
        "situation où il faut tout faire à la place, tout 'faire faire' ou tout refaire à chaque fois ?");
    EXPECT_EQ(q.explanation, "Si vous choisissez NON, les cases seront décochées. ");
    EXPECT_EQ(q.actionCaption, "Oui");
    EXPECT_EQ(q.alternateCaption, "Non");
    EXPECT_EQ(q.defaultCaption, "Oui");
    EXPECT_TRUE(q.cancelCaption.isEmpty());
    EXPECT_EQ(row(7), ".STC..");
    EXPECT_EQ(w->nivo1ST(7)->text(), "B");

    // A fourth asks nothing; back to three by an untick asks nothing either.
    click(w->habituellementcb(7));
    click(w->habituellementcb(7));
    EXPECT_EQ(ui->questions.size(), 1);

    // "Non": the row is blank again, and so are its variable and the GIR.
    click(w->totalementcb(7));
    ui->answer("Non");
    click(w->totalementcb(7));
    EXPECT_EQ(ui->questions.size(), 2);
    EXPECT_EQ(row(7), "......");
    EXPECT_EQ(w->nivo1ST(7)->text(), "");
    EXPECT_EQ(w->nivo2ST(4)->text(), "");
    EXPECT_EQ(w->GIRST()->text(), "");
    EXPECT_TRUE(buttonsFollowNoGir());

    // "NE FAIT PAS" ticks a third adverb on its way to four: no question.
    click(w->nefaitpascb(7));
    EXPECT_EQ(ui->questions.size(), 2);
    EXPECT_EQ(w->GIRST()->text(), girBefore);
}

// A stored evaluation is ticked in with App.stopcontrol raised: no question, and the levels it gets
// right after Instance are those the window shows.
TEST_F(Window1Coding, BoxesTickedRightAfterInstanceWithStopcontrolAskNothingAndKeepTheirLevels)
{
    closeAllWindows();
    Window1* stored = Window1::Instance();
    app->stopcontrol = true;
    for (int r = 0; r < 24; ++r) {
        // Every row at A, but row 11 with exactly three adverbs and row 0 at C.
        const bool three = r == 11;
        const bool all = r == 0;
        stored->nefaitpascb(r)->setValue(all);
        stored->spontanementcb(r)->setValue(three || all);
        stored->totalementcb(r)->setValue(three || all);
        stored->correctementcb(r)->setValue(three || all);
        stored->habituellementcb(r)->setValue(all);
        stored->aucunpbcb(r)->setValue(!three && !all);
    }
    app->stopcontrol = false;
    EXPECT_TRUE(ui->questions.isEmpty());
    stored->show();
    QApplication::processEvents();

    EXPECT_EQ(stored->nivo1ST(0)->text(), "C");
    EXPECT_EQ(stored->nivo1ST(11)->text(), "B");
    EXPECT_EQ(stored->nivo2ST(6)->text(), "B");
    EXPECT_EQ(stored->nivo1ST(23)->text(), "A");
    EXPECT_FALSE(stored->GIRST()->text().isEmpty());
    EXPECT_FALSE(stored->VerifCodagePB()->isHidden());
    EXPECT_TRUE(stored->EnregistrerPB()->isEnabled());
}

TEST_F(Window1Coding, InstitutionPresetsSevenRowsAndHomeClearsThem)
{
    const int presetRows[] = {9, 12, 13, 16, 17, 18, 19};
    const int presetVariables[] = {5, 7, 8, 11, 12, 13, 14};

    // On a blank window.
    w->PatADomMD()->setCurrentIndex(1);
    for (int r : presetRows) {
        EXPECT_EQ(row(r), ".....A") << r;
        EXPECT_EQ(w->nivo1ST(r)->text(), "A") << r;
    }
    for (int v : presetVariables) EXPECT_EQ(w->nivo2ST(v)->text(), "A") << v;
    EXPECT_EQ(w->GIRST()->text(), "") << "ten variables are still blank";
    EXPECT_TRUE(ui->questions.isEmpty());

    // On a coded window: the user's boxes on the seven rows give way, rows 14 and 15 stay.
    w->PatADomMD()->setCurrentIndex(0);
    for (int r : presetRows) EXPECT_EQ(row(r), "......") << r;
    codeGrid('C', {{14, 'B'}, {15, 'B'}});
    click(w->aucunpbcb(13));  // by hand after the preset, then S and T
    click(w->spontanementcb(13));
    click(w->totalementcb(13));
    ASSERT_EQ(row(13), ".ST...");
    w->PatADomMD()->setCurrentIndex(1);
    for (int r : presetRows) EXPECT_EQ(row(r), ".....A") << r;
    EXPECT_EQ(row(14), ".S....");
    EXPECT_EQ(row(15), ".S....");
    EXPECT_FALSE(w->GIRST()->text().isEmpty());
    EXPECT_TRUE(buttonsFollowAGir());

    w->PatADomMD()->setCurrentIndex(0);
    for (int r : presetRows) {
        EXPECT_EQ(row(r), "......") << r;
        EXPECT_EQ(w->nivo1ST(r)->text(), "") << r;
    }
    EXPECT_EQ(row(14), ".S....");
    EXPECT_EQ(w->nivo2ST(9)->text(), "B");
    EXPECT_EQ(w->GIRST()->text(), "");
    EXPECT_TRUE(buttonsFollowNoGir());
    EXPECT_TRUE(ui->questions.isEmpty());
}

// Tab goes through the identity fields, "Fermer sans enregistrer", the boxes row by row, the guide
// switch, "Vérifier le codage" and "Enregistrer et fermer" while they can act, "Imprimer", the menu.
TEST_F(Window1Coding, TabFollowsTheFormsKeyboardOrder)
{
    auto expectedOrder = [this](bool withGir) {
        QStringList order{"NomEF",           "PrenomEF", "EvaluateurEF", "AdresseEF", "DossierEF",
                          "DateNaissanceEF", "AgeEF",    "DateEvalEF",   "QuitPB"};
        for (int r = 0; r < 24; ++r)
            for (ColonneCase c : grid::kColumns) order << nameOf(w->box(c, r));
        order << "AideFlottantCB";
        if (withGir)
            order << "VerifCodagePB"
                  << "EnregistrerPB";
        order << "PrintPB"
              << "PatADomMD"
              << "NomEF";
        return order;
    };
    auto walk = [this](int steps) {
        QStringList seen{nameOf(w->focusWidget())};
        for (int i = 1; i < steps; ++i) {
            type(w, Qt::Key_Tab);
            seen << nameOf(w->focusWidget());
        }
        return seen;
    };

    w->NomEF()->setFocus(Qt::OtherFocusReason);
    QStringList expected = expectedOrder(false);
    EXPECT_EQ(walk(expected.size()), expected);

    codeGrid('A');
    ASSERT_TRUE(buttonsFollowAGir());
    w->NomEF()->setFocus(Qt::OtherFocusReason);
    expected = expectedOrder(true);
    EXPECT_EQ(walk(expected.size()), expected);
}

TEST_F(Window1Coding, ReturnPressesVerifierLeCodageOnlyWhileItIsShownAndEscapeClosesNothing)
{
    int checks = 0;
    QObject::connect(w->VerifCodagePB(), &platform::PushButton::action, [&] { ++checks; });
    w->nefaitpascb(5)->setFocus(Qt::OtherFocusReason);
    type(w, Qt::Key_Return);
    EXPECT_EQ(checks, 0) << "hidden";

    codeGrid('B');
    w->nefaitpascb(5)->setFocus(Qt::OtherFocusReason);
    type(w, Qt::Key_Return);
    EXPECT_EQ(checks, 1);
    w->NomEF()->setFocus(Qt::OtherFocusReason);
    type(w, Qt::Key_Enter);
    EXPECT_EQ(checks, 2);

    type(w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(platform::Window::findOpen<Window1>(), w);
    EXPECT_FALSE(w->isHidden());
}
