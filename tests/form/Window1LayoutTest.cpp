/*
 * Checks the Window1 form as built: where each control stands and which container holds it, the
 * window's fixed settings, texts and tooltips, fonts and colours, field masks and limits, which
 * control lies on top, the first state of a new evaluation, the control arrays and their counts,
 * caption fit, and the texts copied from the application's fields. Each test gets the window from
 * Window1::Instance, which hands back the already open window while one exists and builds a new
 * one after it closes. The helpers reduce every control to window coordinates and a parent name,
 * so one table can describe controls that sit at different depths.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <map>
#include <memory>
#include <set>

#include "form/Window1.h"
#include "form/Window1Arrays.h"
#include "form/Window1Layout.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Control.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "support/AppFixture.h"

// Design tables name only the values that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using Window1Layout = AppFixture;

// Maps the control's top-left corner into the window and keeps the control's own size. This lets a
// control inside a rectangle inside GroupBox2 be compared with the same coordinates as a direct
// child of the window.
QRect windowRect(const QWidget* control, const QWidget* window)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// Direct children of the window are reported as "window"; any deeper control reports its parent's
// control name.
QString parentName(const QWidget* control, const QWidget* window)
{
    return control->parentWidget() == window ? QStringLiteral("window")
                                             : platform::control::name(control->parentWidget());
}

// Reads the WindowText role from the widget's own palette, so it gives the control's colour rather
// than its container's.
QColor textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

// What a label shows (its value keeps carriage returns).
QString shownText(const platform::Label* l) { return l->QLabel::text(); }

}  // namespace

TEST_F(Window1Layout, ControlsStandAtTheirWindowCoordinatesWhateverTheirContainer)
{
    Window1* w = Window1::Instance();
    struct Case {
        const char* name;
        int index;
        const char* parent;
        QRect rect;
    };
    // An index of -1 marks a control that is not in an array. For example, nivo2ST(4) sits in
    // GroupBox2 while nivo2ST(6) sits in Rectangle7, yet both rectangles are given in window
    // coordinates.
    const Case cases[] = {
        {"GroupBox1", -1, "window", {20, 5, 632, 99}},
        {"NomEF", -1, "GroupBox1", {90, 28, 144, 22}},
        {"DateNaissanceEF", -1, "GroupBox1", {285, 78, 81, 22}},
        {"StaticText70", -1, "GroupBox1", {423, 29, 57, 20}},
        {"GroupBox2", -1, "window", {20, 124, 632, 537}},
        {"nefaitpascb", 4, "GroupBox2", {212, 253, 19, 20}},
        {"habituellementcb", 19, "GroupBox2", {317, 551, 19, 20}},
        {"aucunpbcb", 23, "GroupBox2", {353, 631, 19, 20}},
        {"VariableST", 10, "GroupBox2", {32, 473, 171, 20}},
        {"StaticText36", -1, "GroupBox2", {122, 212, 43, 20}},
        {"StaticText40", -1, "GroupBox2", {473, 171, 144, 123}},
        {"Rectangle5", -1, "GroupBox2", {400, 293, 47, 57}},
        {"Rectangle9", -1, "GroupBox2", {400, 413, 47, 17}},  // variable 7's box
        {"nivo1ST", 19, "GroupBox2", {405, 551, 11, 20}},
        {"nivo1ST", 20, "GroupBox2", {405, 572, 11, 20}},
        {"nivo2ST", 4, "GroupBox2", {430, 311, 11, 20}},
        {"nivo2ST", 6, "Rectangle7", {430, 380, 11, 20}},
        {"nivo2ST", 15, "Rectangle17", {430, 581, 11, 20}},
        {"nivo2ST", 16, "Rectangle16", {430, 620, 11, 20}},
        {"GIRST", -1, "GroupBox2", {568, 578, 62, 46}},
        {"AideFlottantCB", -1, "GroupBox2", {34, 146, 159, 20}},
        {"VerifCodagePB", -1, "GroupBox2", {481, 633, 144, 20}},
        {"EnregistrerPB", -1, "window", {466, 673, 159, 20}},
        {"PatADomMD", -1, "window", {474, 109, 178, 20}},
        {"Canvas1", -1, "window", {635, 685, 26, 32}},
    };
    for (const Case& c : cases) {
        // The trace names the failing case by its name and index, such as "nivo2ST(6)".
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.index) + ")");
        QWidget* control = w->control(QString::fromLatin1(c.name), c.index);
        // An ASSERT failure leaves the whole test body, so a control that cannot be found stops
        // the remaining cases as well.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(parentName(control, w), QString::fromLatin1(c.parent));
        // QRect equality checks both the position and the size of the control.
        EXPECT_EQ(windowRect(control, w), c.rect);
    }
}

TEST_F(Window1Layout, TheWindowIsCreatedHiddenWithItsSettings)
{
    Window1* w = Window1::Instance();
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(w->windowTitle(), "Fiche Patient et sa grille AGGIR");
    EXPECT_EQ(w->size(), QSize(672, 724));
    // A minimum size equal to the maximum size means the user cannot resize the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "the size is fixed";
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->menuBarVisible());
    // A second call made while the window is still open must return the same object, not build
    // another one.
    EXPECT_EQ(Window1::Instance(), w) << "one window at a time";
}

TEST_F(Window1Layout, TextsKeepTheirCarriageReturnsAndShowThemAsLines)
{
    Window1* w = Window1::Instance();
    // The stored text keeps its carriage returns, three of them separating four lines.
    EXPECT_EQ(w->StaticText42()->text(),
              "S : Ne fait pas Spontanément\rT : Ne fait pas Totalement\rC : Ne fait pas Correctement\r"
              "H : Ne fait pas Habituellement");
    // The label itself shows each carriage return as a newline, so three '\n' appear: one for each
    // '\r' above.
    EXPECT_EQ(shownText(w->StaticText42()).count('\n'), 3);
    EXPECT_EQ(
        w->StaticText6()->toolTip(),
        "Cochez cette case si la personne ne fait pas du tout cette tâche. Le fait de cocher cette case "
        "va d'office cocher les 4 cases :\n   - Spontanément,\n   - Totalement,\n   - Correctement,\n"
        "   - Habituellement.");
    EXPECT_EQ(
        w->StaticText53()->toolTip(),
        "Cochez cette case si la personne effectue cette tâche sans difficulté. Le fait de cocher cette "
        "case va d'office décocher les 5 cases :\n   - NE FAIT PAS\n   - Spontanément,\n   - Totalement,\n"
        "   - Correctement,\n   - Habituellement.");
    EXPECT_EQ(
        w->StaticText9()->toolTip(),
        "Ne fait pas Correctement : Cochez cette case si la personne NE fait PAS correctement la tâche");
    // The explanations live on the column captions; the boxes themselves carry no tooltip.
    EXPECT_TRUE(w->nefaitpascb(0)->toolTip().isEmpty()) << "a box tells nothing itself";
    EXPECT_TRUE(w->StaticText40()->wordWrap());
    EXPECT_FALSE(w->VariableST(10)->wordWrap());
}

TEST_F(Window1Layout, FontsAndColoursAreEachControlsOwnNotTheirContainers)
{
    Window1* w = Window1::Instance();
    // The group boxes are bold. The checks that follow prove this boldness does not spread to the
    // controls they contain.
    ASSERT_TRUE(w->GroupBox1()->font().bold());
    ASSERT_TRUE(w->GroupBox2()->font().bold());
    EXPECT_FALSE(w->StaticText2()->font().bold()) << "Nom";
    EXPECT_FALSE(w->NomEF()->font().bold());
    EXPECT_FALSE(w->AideFlottantCB()->font().bold());
    EXPECT_FALSE(w->StaticText52()->font().bold());
    for (int row = 0; row < 24; ++row) {
        EXPECT_FALSE(w->aucunpbcb(row)->font().bold()) << row;
        EXPECT_FALSE(w->nefaitpascb(row)->font().bold()) << row;
    }

    // Exactly the eight variables that enter the GIR are bold.
    const std::set<int> discriminant{0, 1, 2, 3, 4, 6, 15, 16};
    // Only the indices in the set should be bold; for example, v = 5 is absent from the set, so
    // VariableST(5) must not be bold.
    for (int v = 0; v < 17; ++v)
        EXPECT_EQ(w->VariableST(v)->font().bold(), discriminant.count(v) == 1) << "VariableST " << v;
    EXPECT_TRUE(w->StaticText33()->font().bold()) << "sub-row captions are bold";

    // Sizes in points are applied as pixels; the default size is 12.
    EXPECT_EQ(w->StaticText2()->font().pixelSize(), 10);
    // A size of 11 here is read back through pixelSize, matching the rule above that sizes in
    // points become pixels.
    EXPECT_EQ(w->StaticText49()->font().pixelSize(), 11);
    EXPECT_TRUE(w->StaticText49()->font().underline());
    EXPECT_EQ(w->StaticText43()->font().pixelSize(), 32);
    EXPECT_FALSE(w->StaticText43()->font().bold());
    EXPECT_EQ(w->GIRST()->font().pixelSize(), 32);
    EXPECT_TRUE(w->GIRST()->font().bold());
    // nivo1ST(0) takes the default size of 12.
    EXPECT_EQ(w->nivo1ST(0)->font().pixelSize(), 12);

    const QColor red(0xFF, 0, 0);
    const QColor black(0, 0, 0);
    EXPECT_EQ(textColour(w->GIRST()), red);
    for (int v = 0; v < 17; ++v)
        EXPECT_EQ(textColour(w->nivo2ST(v)), red) << "nivo2ST " << v;  // 6, 15, 16 on a rectangle
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(textColour(w->nivo1ST(row)), black) << "nivo1ST " << row;
        EXPECT_TRUE(w->nivo1ST(row)->font().bold()) << row;
    }
    EXPECT_EQ(textColour(w->StaticText68()), black);
    // The fill and border colours are checked apart, as the rectangle's two settings.
    EXPECT_EQ(w->Rectangle12()->fillColor(), QColor(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(w->Rectangle12()->borderColor(), QColor(0xBC, 0xBC, 0xBC));
}

TEST_F(Window1Layout, IdentityFieldsTakeTheirMasksAndLimits)
{
    Window1* w = Window1::Instance();
    struct Case {
        platform::TextField* field;
        const char* mask;
        int limit;
    };
    // An empty mask means no mask. AdresseEF's limit of 0 goes with the 300 characters it accepts
    // further down.
    const Case cases[] = {
        {w->NomEF(), "", 50},        {w->PrenomEF(), "", 50},
        {w->EvaluateurEF(), "", 50}, {w->AdresseEF(), "", 0},
        {w->DossierEF(), "", 10},    {w->DateNaissanceEF(), "##/##/####", 10},
        {w->AgeEF(), "###", 3},      {w->DateEvalEF(), "##/##/####", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::control::name(c.field).toStdString());
        EXPECT_EQ(c.field->mask(), QString::fromLatin1(c.mask));
        EXPECT_EQ(c.field->limitText(), c.limit);
        EXPECT_FALSE(c.field->isReadOnly());
    }
    // What the limits mean to the user.
    w->NomEF()->setFocus();
    // Fifty characters fill NomEF up to its limit exactly, so the following "y" must be refused.
    w->NomEF()->insert(QString(50, QLatin1Char('x')));
    w->NomEF()->insert(QStringLiteral("y"));
    EXPECT_EQ(w->NomEF()->text(), QString(50, QLatin1Char('x'))) << "a 51st character is refused";
    w->AdresseEF()->insert(QString(300, QLatin1Char('x')));
    EXPECT_EQ(w->AdresseEF()->text().size(), 300);
    // setText is cut to the limit as well: "1234" with a limit of 3 keeps "123".
    w->AgeEF()->setText(QStringLiteral("1234"));
    EXPECT_EQ(w->AgeEF()->text(), "123");
}

// A level letter lies above its grey box, and StaticText68 is never seen: whatever is at its place is
// nivo1ST(15).
TEST_F(Window1Layout, LevelLettersLieAboveTheirBoxesAndStaticText68IsCovered)
{
    Window1* w = Window1::Instance();
    // The window is shown and its events are processed so that childAt below finds visible, placed
    // widgets.
    w->show();
    QApplication::processEvents();
    // childAt returns the topmost child at the control's centre, mapped into window coordinates. A
    // control covered by another one therefore does not come back.
    auto topmostAt = [w](const QWidget* control) {
        const QPoint centre = control->mapTo(w, control->rect().center());
        return w->childAt(centre);
    };
    for (int row = 0; row < 24; ++row)
        EXPECT_EQ(topmostAt(w->nivo1ST(row)), w->nivo1ST(row)) << "nivo1ST " << row;
    for (int v = 0; v < 17; ++v) EXPECT_EQ(topmostAt(w->nivo2ST(v)), w->nivo2ST(v)) << "nivo2ST " << v;
    // StaticText68 is visible in the window yet never seen, because nivo1ST(15) covers its centre;
    // this follows from stacking order, not from hiding.
    EXPECT_EQ(topmostAt(w->StaticText68()), w->nivo1ST(15));
    EXPECT_TRUE(w->StaticText68()->isVisibleTo(w));
}

// The window of a new evaluation shows no design text: no level letter, no GIR, and its commands in
// their initial states. The footer shows the version.
TEST_F(Window1Layout, ANewWindowShowsNoLevelNoGirAndItsCommandsInTheirFirstStates)
{
    Window1* w = Window1::Instance();
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(w->nivo1ST(row)->text(), "") << row;
        for (ColonneCase c : grid::kColumns) {
            EXPECT_FALSE(w->box(c, row)->value()) << row;
            // Every box of every row starts unticked and enabled.
            EXPECT_TRUE(w->box(c, row)->isEnabled()) << row;
        }
    }
    for (int v = 0; v < 17; ++v) EXPECT_EQ(w->nivo2ST(v)->text(), "") << v;
    EXPECT_EQ(w->GIRST()->text(), "");
    // StaticText68 keeps its design letter "A", unlike the level labels, which start empty.
    EXPECT_EQ(w->StaticText68()->text(), "A");
    EXPECT_EQ(w->VariableST(0)->text(), "1- Transferts");
    EXPECT_EQ(w->VariableST(16)->text(), "17- Cohérence");

    EXPECT_TRUE(w->VerifCodagePB()->isHidden());
    // VerifCodagePB holds the default role even while it is hidden at the start.
    EXPECT_TRUE(w->VerifCodagePB()->defaultRole());
    EXPECT_FALSE(w->EnregistrerPB()->isEnabled());
    EXPECT_FALSE(w->EnregistrerPB()->isHidden());
    EXPECT_FALSE(w->AideFlottantCB()->value());
    EXPECT_EQ(w->PatADomMD()->count(), 2);
    EXPECT_EQ(w->PatADomMD()->itemText(0), "Patient à domicile");
    EXPECT_EQ(w->PatADomMD()->itemText(1), "Patient en institution");
    EXPECT_EQ(w->PatADomMD()->listIndex(), 0);
    // The footer joins the fixed text with platform::shortVersion().
    EXPECT_EQ(w->StaticText50()->text(), "Tavelor Pro v " + platform::shortVersion() + " - email : ");
}

TEST_F(Window1Layout, EveryArrayMemberIsFoundByItsIndexAndIsOfItsArraysClass)
{
    Window1* w = Window1::Instance();
    for (int row = 0; row < 24; ++row) {
        SCOPED_TRACE(row);
        EXPECT_NE(dynamic_cast<window1::nefaitpascb*>(w->nefaitpascb(row)), nullptr);
        EXPECT_NE(dynamic_cast<window1::spontanementcb*>(w->spontanementcb(row)), nullptr);
        EXPECT_NE(dynamic_cast<window1::totalementcb*>(w->totalementcb(row)), nullptr);
        EXPECT_NE(dynamic_cast<window1::correctementcb*>(w->correctementcb(row)), nullptr);
        EXPECT_NE(dynamic_cast<window1::habituellementcb*>(w->habituellementcb(row)), nullptr);
        EXPECT_NE(dynamic_cast<window1::aucunpbcb*>(w->aucunpbcb(row)), nullptr);
        EXPECT_NE(dynamic_cast<window1::nivo1ST*>(w->nivo1ST(row)), nullptr);
        // box(c, row) returns, for each of the six columns, a control whose Index equals the row.
        for (ColonneCase c : grid::kColumns) EXPECT_EQ(w->box(c, row)->Index(), row);
        EXPECT_EQ(w->nivo1ST(row)->Index(), row);
        // The six boxes of a row stand on one line.
        EXPECT_EQ(w->aucunpbcb(row)->y(), w->nefaitpascb(row)->y());
    }
    for (int v = 0; v < 17; ++v) {
        SCOPED_TRACE(v);
        EXPECT_NE(dynamic_cast<window1::VariableST*>(w->VariableST(v)), nullptr);
        EXPECT_NE(dynamic_cast<window1::nivo2ST*>(w->nivo2ST(v)), nullptr);
        EXPECT_EQ(w->VariableST(v)->Index(), v);
        EXPECT_EQ(w->nivo2ST(v)->Index(), v);
    }
    // Same index, other array: another control of another class.
    EXPECT_NE(w->nivo1ST(3), w->nivo2ST(3));
    EXPECT_EQ(dynamic_cast<window1::nivo2ST*>(w->nivo1ST(3)), nullptr);
    // Indices start at 0, so row 24 and variable 17 lie one past the end and give nullptr.
    EXPECT_EQ(w->nivo1ST(24), nullptr);
    EXPECT_EQ(w->VariableST(17), nullptr);

    // 275 controls under 82 names, each (name, index) once.
    std::map<std::string, int> kinds;
    std::set<std::pair<QString, int>> keys;
    for (QWidget* c : w->controls()) {
        // insert(...).second is false when a (name, index) pair is already in the set, which flags
        // any duplicate.
        EXPECT_TRUE(keys.insert({platform::control::name(c), platform::control::index(c)}).second)
            << platform::control::name(c).toStdString();
        if (qobject_cast<platform::CheckBox*>(c))
            ++kinds["check box"];
        else if (qobject_cast<platform::Label*>(c))
            ++kinds["label"];
        else if (qobject_cast<platform::Rectangle*>(c))
            ++kinds["rectangle"];
        else if (qobject_cast<platform::TextField*>(c))
            ++kinds["text field"];
        else if (qobject_cast<platform::PushButton*>(c))
            ++kinds["push button"];
        else if (qobject_cast<platform::GroupBox*>(c))
            ++kinds["group box"];
        else if (qobject_cast<platform::Canvas*>(c))
            ++kinds["canvas"];
        else if (qobject_cast<platform::PopupMenu*>(c))
            ++kinds["pop-up menu"];
        else
            ++kinds["other"];
    }
    // The counts add up to 275. Of the 145 check boxes, 144 are the 24 rows of six boxes.
    const std::map<std::string, int> expected{{"check box", 145}, {"label", 97},      {"rectangle", 17},
                                              {"text field", 8},  {"push button", 4}, {"group box", 2},
                                              {"canvas", 1},      {"pop-up menu", 1}};
    EXPECT_EQ(kinds, expected);
    std::set<QString> names;
    for (const auto& key : keys) names.insert(key.first);
    // Each array shares one name across all its members, so there are only 82 distinct names.
    EXPECT_EQ(names.size(), 82u);
}

// Every caption fits in its control in the program's font: nothing is cut off at the edge.
TEST_F(Window1Layout, NoCaptionIsClipped)
{
    Window1* w = Window1::Instance();
    for (QWidget* c : w->controls()) {
        auto* label = qobject_cast<platform::Label*>(c);
        // Non-labels and empty labels are skipped, since they show nothing that could be clipped.
        if (!label || label->text().isEmpty()) continue;
        SCOPED_TRACE(platform::control::name(c).toStdString() + " " + label->text().toStdString());
        if (label->wordWrap()) {
            // For wrapping labels, the height needed at the label's current width must not exceed
            // its actual height.
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
        } else {
            const QFontMetrics metrics(label->font());
            // Otherwise each shown line, split at newlines, must be no wider than the label when
            // measured in the label's own font.
            for (const QString& line : shownText(label).split('\n'))
                EXPECT_LE(metrics.horizontalAdvance(line), label->width());
        }
    }
    // The check box is measured by its size hint, which includes the box and its caption.
    EXPECT_LE(w->AideFlottantCB()->sizeHint().width(), w->AideFlottantCB()->width());
}

// The identity fields take the hand-over texts once, when the window is made; a stored evaluation
// keeps its own date, even an empty one.
TEST_F(Window1Layout, IdentityFieldsTakeTheHandOverTextsOnceWhenTheWindowIsMade)
{
    // Today is pinned, so the expected evaluation date is fixed in dd/MM/yyyy form.
    platform::overrideToday(QDate(2024, 3, 9));
    // An IDGrilleEnCours of 0 makes a new evaluation: empty identity fields and today's date.
    app->IDGrilleEnCours = 0;
    Window1* w = Window1::Instance();
    for (platform::TextField* f : {w->NomEF(), w->PrenomEF(), w->EvaluateurEF(), w->AdresseEF(),
                                   w->DossierEF(), w->DateNaissanceEF(), w->AgeEF()})
        EXPECT_EQ(f->text(), "") << platform::control::name(f).toStdString();
    EXPECT_EQ(w->DateEvalEF()->text(), "09/03/2024");
    w->close();

    app->NomDB = "DUPONT";
    app->PrenomDB = "Jeanne";
    app->EvaluateurDB = "Martin";
    app->AdresseDB = "3 rue des Lilas";
    app->DossierDB = "A-12";
    app->DateNaissanceDB = "02/05/1931";
    app->AgeDB = "92";
    // A non-zero IDGrilleEnCours makes a stored evaluation. Its date comes from DateEvaluationDB,
    // even when that is empty, instead of from today.
    app->IDGrilleEnCours = 7;
    for (const QString stored : {"15/01/2024", ""}) {
        app->DateEvaluationDB = stored;
        // The window was closed at the end of the previous pass, so Instance builds a new one that
        // reads the current values.
        w = Window1::Instance();
        EXPECT_EQ(w->NomEF()->text(), "DUPONT");
        EXPECT_EQ(w->PrenomEF()->text(), "Jeanne");
        EXPECT_EQ(w->EvaluateurEF()->text(), "Martin");
        EXPECT_EQ(w->AdresseEF()->text(), "3 rue des Lilas");
        EXPECT_EQ(w->DossierEF()->text(), "A-12");
        EXPECT_EQ(w->DateNaissanceEF()->text(), "02/05/1931");
        EXPECT_EQ(w->AgeEF()->text(), "92");
        EXPECT_EQ(w->DateEvalEF()->text(), stored);
        w->close();
    }
}

TEST_F(Window1Layout, AskingAgainReturnsTheOpenWindowUnchangedAndClosingEndsIt)
{
    app->NomDB = "DUPONT";
    Window1* w = Window1::Instance();
    w->NomEF()->setText("typed");
    // The change happens after the window is made, and the open window must not pick it up.
    app->NomDB = "OTHER";
    EXPECT_EQ(Window1::Instance(), w);
    EXPECT_EQ(w->NomEF()->text(), "typed") << "no Open event runs again";

    // QPointer becomes null once the field is deleted, which shows that closing destroyed the
    // window's controls.
    QPointer<QWidget> oldField = w->NomEF();
    w->QuitPB()->click();
    // Deletions queued by deleteLater only run when DeferredDelete events are handled, so this
    // flushes them before the checks.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(platform::Window::findOpen<Window1>(), nullptr);
    EXPECT_TRUE(oldField.isNull());

    // With the old window gone, Instance builds a fresh window that reads the new NomDB, "OTHER".
    Window1* fresh = Window1::Instance();
    EXPECT_EQ(fresh->NomEF()->text(), "OTHER");
}
