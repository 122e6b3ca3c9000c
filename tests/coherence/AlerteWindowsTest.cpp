/*
 * Checks how the four alert windows are built, with no coherence check run: their settings, texts,
 * button, per-variable arrays, positions, arrow and the ways they close. The windows() table
 * drives most tests, with one WindowCase per window giving its factory and expected layout. The
 * fixture first ticks one box in each evaluation-window row, so the letters an alert copies at
 * creation can be compared with Window1's nivo2ST. Each test fetches windows through Instance()
 * and closes them when done, so that a later Instance() call returns a window made afresh.
 */
#include <QApplication>
#include <functional>
#include <set>

#include "AlerteTestHelpers.h"
#include "coherence/Alerte1_W.h"
#include "coherence/Alerte2_W.h"
#include "coherence/Alerte3_W.h"
#include "coherence/Alerte4_W.h"
#include "coherence/CoherenceRules.h"
#include "platform/CheckBox.h"
#include "platform/Line.h"
#include "platform/PushButton.h"
#include "support/AppFixture.h"

namespace {

// Every window's StaticText1 opens with this paragraph; Alerte2_W, Alerte3_W and Alerte4_W then
// add "\r\r" and kSecond, as the table shows.
const QString kFirst = QStringLiteral(
    "Certaines combinaisons de codages A, B, ou C pour les activités corporelles et mentales ne sont jamais "
    "ou que "
    "très rarement rencontrées et traduisent le plus souvent une mauvaise compréhension du modèle.");
const QString kSecond = QStringLiteral(
    "Une lourde dégradation des fonctions supérieures ou des fonctions motrices est peu compatible avec des "
    "activités corporelles parfaitement conservées.");

// Whether a member of LibelleST (0), Var_R (1) or Var_ST (2) is of the array class given for it.
template <class Name, class Square, class Letter>
bool isOf(int array, const QWidget* member)
{
    // A pointer dynamic_cast turns into a bool that is true only for a non-null member of that
    // exact class hierarchy, so a null member counts as belonging to no window.
    if (array == 0) return dynamic_cast<const Name*>(member);
    if (array == 1) return dynamic_cast<const Square*>(member);
    return dynamic_cast<const Letter*>(member);
}

// Member by member, the windows whose array classes the three members of variable v belong to.
QString arraysOwners(AlerteWindow* a, int v)
{
    // The order matches the array numbers isOf reads: 0 for the name, 1 for the square, 2 for the
    // letter.
    const QWidget* members[] = {a->LibelleST(v), a->Var_R(v), a->Var_ST(v)};
    QStringList result;
    for (int i = 0; i < 3; ++i) {
        QStringList owners;
        if (isOf<alerte2_w::LibelleST, alerte2_w::Var_R, alerte2_w::Var_ST>(i, members[i]))
            owners << "Alerte2_W";
        if (isOf<alerte3_w::LibelleST, alerte3_w::Var_R, alerte3_w::Var_ST>(i, members[i]))
            owners << "Alerte3_W";
        if (isOf<alerte4_w::LibelleST, alerte4_w::Var_R, alerte4_w::Var_ST>(i, members[i]))
            owners << "Alerte4_W";
        // Owners are joined with '+', so a member matching two windows' classes shows as
        // "Alerte2_W+Alerte3_W" and one matching none shows as an empty field; a correct Alerte3_W
        // member gives "Alerte3_W Alerte3_W Alerte3_W".
        result << owners.join('+');
    }
    return result.join(' ');
}

// One alert window's expected layout: its height at the fixed width 418, StaticText1,
// PushButton1's rectangle in window coordinates and caption, the variable indices that have all
// three array members, and the Alerte_ST indices that exist.
struct WindowCase {
    const char* name;
    std::function<AlerteWindow*()> instance;
    int height;
    QString staticText1;
    QRect button;
    QString caption;
    std::set<int> variables;
    std::set<int> lines;
};

const std::vector<WindowCase>& windows()
{
    // Static, so the table is built once; the lambdas call Instance() only when a test runs them,
    // after the fixture has set up the application.
    static const std::vector<WindowCase> list{
        {"Alerte1_W",
         [] { return Alerte1_W::Instance(); },
         234,
         kFirst,
         QRect(125, 193, 168, 20),
         "Poursuivre le contrôle",
         {},
         {}},
        {"Alerte2_W",
         [] { return Alerte2_W::Instance(); },
         457,
         kFirst + "\r\r" + kSecond,
         QRect(118, 414, 171, 20),
         "Poursuivre le contrôle",
         {0, 1, 15, 16, 2, 3, 4, 6},
         {0, 1}},
        {"Alerte3_W",
         [] { return Alerte3_W::Instance(); },
         529,
         kFirst + "\r\r" + kSecond,
         QRect(111, 489, 180, 20),
         "Poursuivre le contrôle",
         {0, 1, 15, 16, 2, 3, 4, 6, 10, 14, 13, 7},
         {0}},
        {"Alerte4_W",
         [] { return Alerte4_W::Instance(); },
         410,
         kFirst + "\r\r" + kSecond,
         QRect(160, 370, 87, 20),
         "Fermer",
         {0, 1, 15, 16, 2, 3, 4, 6},
         {0}},
    };
    return list;
}

QRect inWindow(const QWidget* control, const QWidget* window)
{
    // mapTo adds up the offsets of every parent up to the window, so a letter nested inside its
    // square still gets window coordinates.
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

class AlerteWindows : public AppFixture {
protected:
    AlerteWindows()
    {
        w = Window1::Instance();
        // A level of each kind, so a letter copied from the wrong variable shows.
        for (int r = 0; r < 24; ++r) {
            // A row takes the level its variable's index gives modulo 3: a row of variable 4 gives
            // 4 % 3 = 1 and gets its spontanementcb box, one of variable 6 gives 0 and gets
            // aucunpbcb.
            const int level = grid::variableOfRow(r) % 3;
            if (level == 0) w->aucunpbcb(r)->setValue(true);
            if (level == 1) w->spontanementcb(r)->setValue(true);
            if (level == 2) w->nefaitpascb(r)->setValue(true);
        }
    }
    Window1* w = nullptr;
};

TEST_F(AlerteWindows, SettingsTextsAndButtonAsDrawn)
{
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        AlerteWindow* a = c.instance();
        EXPECT_STREQ(a->metaObject()->className(), c.name);
        // Made hidden: the check shows it modally or closes it unseen.
        EXPECT_TRUE(a->isHidden());
        EXPECT_EQ(a->windowTitle(), "Vérification du codage");
        // Minimum and maximum sizes are equal, so the size checked here cannot be changed by the
        // user.
        EXPECT_EQ(a->size(), QSize(418, c.height));
        EXPECT_EQ(a->minimumSize(), a->maximumSize());
        const Qt::WindowFlags flags = a->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(a->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(a->StaticText1()->text(), c.staticText1);
        EXPECT_FALSE(a->StaticText1()->font().bold());
        platform::PushButton* button = a->PushButton1();
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_TRUE(button->defaultRole());
        EXPECT_FALSE(button->cancelRole());
        // The button's place is compared in window coordinates, whatever widget it sits in.
        EXPECT_EQ(inWindow(button, a), c.button);
        // Closed so that the next case, and the next test, start without this window open.
        a->close();
    }
}

TEST_F(AlerteWindows, TheFirstWindowAsksItsQuestionInRedBold)
{
    Alerte1_W* a = Alerte1_W::Instance();
    EXPECT_EQ(
        a->StaticText2()->text(),
        QStringLiteral("Vous avez codé A (\"Déplacement intérieur\") pour une personne ayant des fonctions "
                       "supérieures perturbées (\"Cohérence\" et/ou \"Orientation\" codées C)\r\r"
                       "Est-ce la réalité ?"));
    // Only Alerte1_W has StaticText2; its question stands out in bold red.
    EXPECT_TRUE(a->StaticText2()->font().bold());
    EXPECT_EQ(a->StaticText2()->palette().color(QPalette::WindowText), QColor::fromRgb(0xFF0000));
    EXPECT_EQ(inWindow(a->StaticText2(), a), QRect(14, 89, 378, 92));
}

TEST_F(AlerteWindows, ExplanationLinesAsCreated)
{
    Alerte2_W* a2 = Alerte2_W::Instance();
    // Alerte2_W's lines come from the same functions the rules use, so the window and the rules
    // cannot drift apart.
    EXPECT_EQ(a2->Alerte_ST(0)->text(), coherence::underEstimationText());
    EXPECT_EQ(a2->Alerte_ST(1)->text(), coherence::indoorMovingQuestionText());
    EXPECT_EQ(inWindow(a2->Alerte_ST(1), a2), QRect(14, 366, 378, 36));
    EXPECT_EQ(Alerte3_W::Instance()->Alerte_ST(0)->text(),
              QStringLiteral("Par ailleurs, le codage C de cohérence ou d'orientation est peu compatible des "
                             "déplacements extérieurs, gestion, achats ou suivi du traitement codés A."));
    // The fourth window's own wording, without the second window's " ...".
    EXPECT_EQ(Alerte4_W::Instance()->Alerte_ST(0)->text(),
              QStringLiteral(
                  "Cette situation peut être réelle ou liée à une sous-estimation de certaines variables. "
                  "Vérifiez les réponses aux questions posées pour les QUATRE ADVERBES (attention à "
                  "'spontanément' et à 'habituellement')."));
    // Windows 2, 3 and 4 all show their first explanation line in bold red.
    for (AlerteWindow* a :
         std::initializer_list<AlerteWindow*>{a2, Alerte3_W::Instance(), Alerte4_W::Instance()}) {
        SCOPED_TRACE(a->metaObject()->className());
        EXPECT_TRUE(a->Alerte_ST(0)->font().bold());
        EXPECT_EQ(a->Alerte_ST(0)->palette().color(QPalette::WindowText), QColor::fromRgb(0xFF0000));
    }
}

TEST_F(AlerteWindows, ArraysHoldTheirVariablesPlainWhiteWithTheLevelsAtCreation)
{
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        AlerteWindow* a = c.instance();
        // v runs one step past both ends, from -1 to kVariableCount, so an out-of-range index must
        // give null from every accessor too.
        for (int v = -1; v <= grid::kVariableCount; ++v) {
            SCOPED_TRACE(v);
            const bool member = c.variables.count(v) > 0;
            // ASSERT rather than EXPECT, because the lines below dereference these members.
            ASSERT_EQ(a->LibelleST(v) != nullptr, member);
            ASSERT_EQ(a->Var_R(v) != nullptr, member);
            ASSERT_EQ(a->Var_ST(v) != nullptr, member);
            // Expected lines: 0 and 1 for Alerte2_W, 0 for Alerte3_W and Alerte4_W, none for
            // Alerte1_W.
            EXPECT_EQ(a->Alerte_ST(v) != nullptr, c.lines.count(v) > 0);
            if (!member) continue;
            // Each member is of its own window's array class, and of no other window's.
            EXPECT_EQ(arraysOwners(a, v), QString("%1 %1 %1").arg(c.name));
            EXPECT_FALSE(a->LibelleST(v)->font().bold());
            EXPECT_EQ(a->LibelleST(v)->font().pixelSize(), 10);
            EXPECT_EQ(a->Var_R(v)->fillColor(), QColor::fromRgb(0xFFFFFF));
            EXPECT_EQ(a->Var_R(v)->borderColor(), QColor::fromRgb(0x000000));
            EXPECT_EQ(a->Var_R(v)->size(), QSize(24, 22));
            // The letter lies in its square, bold, and shows the level the evaluation window has.
            EXPECT_EQ(a->Var_ST(v)->parentWidget(), a->Var_R(v));
            EXPECT_EQ(a->Var_ST(v)->geometry(), QRect(7, 0, 17, 20));
            EXPECT_TRUE(a->Var_ST(v)->font().bold());
            // The letter equals the evaluation window's level for the same variable, as the
            // fixture set it.
            EXPECT_EQ(a->Var_ST(v)->text(), w->nivo2ST(v)->text());
        }
        a->close();
    }
}

TEST_F(AlerteWindows, LettersAreCopiedOnceWhenTheWindowIsMade)
{
    // Variable 0 starts at A because of the fixture's 0 % 3 = 0.
    ASSERT_EQ(w->nivo2ST(0)->text(), "A");
    Alerte4_W* a = Alerte4_W::Instance();
    w->nefaitpascb(0)->setValue(true);
    ASSERT_EQ(w->nivo2ST(0)->text(), "C");
    // The window made before the change still shows the letter it read when it was made.
    EXPECT_EQ(a->Var_ST(0)->text(), "A");
    a->close();
    // Once closed, the next Instance() builds a new window, and that one reads the current letter,
    // C.
    EXPECT_EQ(Alerte4_W::Instance()->Var_ST(0)->text(), "C");
}

TEST_F(AlerteWindows, VariablesStandWhereDrawn)
{
    // The square is checked by its top-left corner only; its size is checked in the array test.
    struct Place {
        const char* window;
        std::function<AlerteWindow*()> instance;
        int v;
        QRect name;
        QPoint square;
    };
    // Samples from both columns: names at x 44 or 48 with their squares at x 145, and names at x
    // 207 or 227 with their squares at x 314.
    const Place places[] = {
        {"Alerte2_W", [] { return Alerte2_W::Instance(); }, 0, {48, 163, 60, 20}, {145, 160}},
        {"Alerte2_W", [] { return Alerte2_W::Instance(); }, 6, {227, 247, 79, 20}, {314, 244}},
        {"Alerte3_W", [] { return Alerte3_W::Instance(); }, 16, {44, 243, 95, 20}, {145, 244}},
        {"Alerte3_W", [] { return Alerte3_W::Instance(); }, 13, {207, 341, 60, 20}, {314, 342}},
        {"Alerte3_W", [] { return Alerte3_W::Instance(); }, 1, {44, 187, 95, 20}, {145, 188}},
        {"Alerte3_W", [] { return Alerte3_W::Instance(); }, 7, {207, 370, 102, 20}, {314, 370}},
        {"Alerte4_W", [] { return Alerte4_W::Instance(); }, 3, {207, 187, 69, 20}, {314, 188}},
        {"Alerte4_W", [] { return Alerte4_W::Instance(); }, 15, {44, 215, 95, 20}, {145, 216}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(std::string(p.window) + " " + std::to_string(p.v));
        AlerteWindow* a = p.instance();
        EXPECT_EQ(inWindow(a->LibelleST(p.v), a), p.name);
        EXPECT_EQ(inWindow(a->Var_R(p.v), a).topLeft(), p.square);
    }
    // No name runs into its square.
    for (const WindowCase& c : windows()) {
        AlerteWindow* a = c.instance();
        for (int v : c.variables) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(v));
            // QRect::right() is left + width - 1, so Alerte2_W's variable 0 gives 48 + 60 - 1 =
            // 107 against its square's left edge at 145.
            EXPECT_LE(inWindow(a->LibelleST(v), a).right(), inWindow(a->Var_R(v), a).left());
        }
    }
}

TEST_F(AlerteWindows, TheThirdWindowsArrowPointsAtTheActivities)
{
    Alerte3_W* a = Alerte3_W::Instance();
    // In window coordinates, Line1 runs down at x 106, Line2 runs across to x 180, and Line3 and
    // Line4 meet near (180, 306) to form the arrowhead.
    const std::pair<platform::Line*, QLine> lines[] = {
        {a->Line1(), QLine(106, 274, 106, 303)},
        {a->Line2(), QLine(106, 306, 180, 306)},
        {a->Line3(), QLine(169, 293, 180, 305)},
        {a->Line4(), QLine(169, 320, 180, 308)},
    };
    for (const auto& [line, ends] : lines) {
        ASSERT_TRUE(line);
        // ends() is shifted by the line widget's offset in the window, so it can be compared with
        // the expected window coordinates.
        EXPECT_EQ(line->ends().translated(line->mapTo(a, QPoint(0, 0))), ends);
        EXPECT_EQ(line->penWidth(), 3);
        EXPECT_EQ(line->color(), QColor::fromRgb(0x000000));
    }
}

TEST_F(AlerteWindows, ReturnAndTheCloseBoxCloseTheWindow)
{
    for (const WindowCase& c : windows()) {
        // Each window is opened twice, closed once by Return and once by its close box; each pass
        // asks Instance() for its window again.
        for (bool useReturn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (useReturn ? " Return" : " close box"));
            AlerteWindow* a = c.instance();
            a->show();
            if (useReturn)
                pressReturn(a);
            else
                a->close();
            // The window must no longer count as open right after the key or close, before any
            // event is processed.
            EXPECT_FALSE(platform::Window::findOpen(c.name));
            // Lets the events that closing queued run before the next pass fetches a window.
            QApplication::processEvents();
        }
    }
}

}  // namespace
