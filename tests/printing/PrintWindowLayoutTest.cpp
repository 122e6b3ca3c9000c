/*
 * Tests the print template window: which controls it makes and under which containers, with what
 * design geometry, fonts, colours, alignment and tooltips, and what it copies from the evaluation
 * form when it opens. Every test reaches the window through PrintWindow::Instance(), and the
 * window-title test shows that a hidden window is handed back rather than rebuilt. Captions are
 * checked row by row against kCaptions, keyed by their stext index. The arrays of level labels and
 * rectangles are checked in loops over their counts, and the last test shows that the levels are
 * copied once, when the window is opened.
 */
#include <QApplication>
#include <map>
#include <set>

#include "form/Window1.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Control.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"
#include "printing/PrintWindow.h"
#include "printing/PrintWindowArrays.h"
#include "printing/PrintWindowLayout.h"
#include "support/AppFixture.h"

namespace {

using PrintWindowLayout = AppFixture;

// Names a control's container the way the tables write it. The window itself is "window"; any
// other container is its name, plus its array index in parentheses when that index is not
// negative. So member 3 of Rectangle1 gives "Rectangle1(3)", and GroupBox2, whose index is -1,
// gives just "GroupBox2".
QString where(const QWidget* container, const QWidget* window)
{
    if (container == window) return QStringLiteral("window");
    const int index = platform::control::index(container);
    return platform::control::name(container) + (index >= 0 ? QStringLiteral("(%1)").arg(index) : QString());
}

// Drops the alpha byte so the result compares with the tables' 0xRRGGBB values: opaque black,
// 0xFF000000 from rgb(), becomes 0.
QRgb textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF; }

// The template's fixed captions, as the printed page takes them.
struct Caption {
    // Position in the stext array, not the row's place in kCaptions, whose rows run in page order.
    int index;
    const char* text;
    // Design coordinates, compared with designGeometry() rather than the widget's live geometry.
    int left, top, width, height;
    int size;  // pixels; the default size is 12
    QRgb colour;
    bool bold;
    // The container as where() names it.
    const char* in;
};

// Forty-six rows, covering each stext index from 0 to 45 exactly once, so the loop in
// CaptionsStandWithTheirTextsFontsAndColours checks every caption.
const Caption kCaptions[] = {
    {45, "Patient", 9, 10, 100, 20, 12, 0x000000, false, "window"},
    {0, "Nom", 39, 42, 26, 20, 10, 0x808080, false, "GroupBox1"},
    {1, "Adresse", 22, 67, 45, 20, 10, 0x7F7F7F, false, "GroupBox1"},
    {2, "N° Dossier", 9, 92, 57, 20, 10, 0x7F7F7F, false, "GroupBox1"},
    {3, "Date de l'évaluation", 167, 92, 95, 20, 10, 0x7F7F7F, false, "GroupBox1"},
    {39, "Evaluateur", 359, 92, 57, 20, 10, 0x7F7F7F, false, "GroupBox1"},
    {44, "Grille AGGIR révision 2008", 9, 121, 184, 20, 12, 0x000000, false, "window"},
    {4, "NE FAIT", 183, 151, 42, 14, 10, 0, true, "GroupBox2"},
    {40, "PAS", 193, 164, 42, 14, 10, 0, true, "GroupBox2"},
    {5, "S", 245, 154, 11, 14, 10, 0, true, "GroupBox2"},
    {6, "T", 267, 154, 11, 14, 10, 0, true, "GroupBox2"},
    {7, "C", 290, 154, 11, 14, 10, 0, true, "GroupBox2"},
    {8, "H", 313, 154, 11, 14, 10, 0, true, "GroupBox2"},
    {9, "Aucun adverbe", 332, 151, 84, 14, 10, 0, true, "GroupBox2"},
    {41, "ne pose pb", 343, 163, 84, 14, 10, 0, true, "GroupBox2"},
    {10, "1- Transferts", 17, 180, 75, 20, 10, 0, true, "GroupBox2"},
    {11, "2- Déplacements intérieurs", 17, 200, 147, 20, 10, 0, true, "GroupBox2"},
    {12, "3- Toilette", 17, 220, 83, 20, 10, 0, true, "GroupBox2"},
    {13, "haut", 105, 219, 31, 20, 10, 0, true, "GroupBox2"},
    {14, "bas", 105, 240, 31, 20, 10, 0, true, "GroupBox2"},
    {42, "4- Elimination", 17, 260, 83, 20, 10, 0, true, "GroupBox2"},
    {15, "urinaire", 105, 260, 43, 20, 10, 0, true, "GroupBox2"},
    {16, "fécale", 105, 280, 43, 20, 10, 0, true, "GroupBox2"},
    {43, "5- Habillage", 17, 300, 83, 20, 10, 0, true, "GroupBox2"},
    {17, "haut", 105, 300, 31, 20, 10, 0, true, "GroupBox2"},
    {18, "moyen", 105, 320, 43, 20, 10, 0, true, "GroupBox2"},
    {19, "bas", 105, 340, 31, 20, 10, 0, true, "GroupBox2"},
    {20, "6- Cuisine", 15, 360, 60, 20, 10, 0, false, "GroupBox2"},
    {21, "7- Alimentation", 15, 380, 83, 20, 10, 0, true, "GroupBox2"},
    {22, "se servir", 103, 380, 45, 20, 10, 0, true, "GroupBox2"},
    {23, "manger", 103, 400, 45, 20, 10, 0, true, "GroupBox2"},
    {24, "8- Suivi du traitement", 15, 420, 114, 20, 10, 0, false, "GroupBox2"},
    {25, "9- Ménage", 15, 440, 60, 20, 10, 0, false, "GroupBox2"},
    {26, "10- Alerter", 15, 460, 60, 20, 10, 0, false, "GroupBox2"},
    {27, "11- Déplacements extérieurs", 15, 480, 149, 20, 10, 0, false, "GroupBox2"},
    {28, "12- Transports", 15, 500, 83, 20, 10, 0, false, "GroupBox2"},
    {29, "13- Activités temps libre", 15, 520, 128, 20, 10, 0, false, "GroupBox2"},
    {30, "14- Achats", 15, 540, 60, 20, 10, 0, false, "GroupBox2"},
    {31, "15- Gestion", 15, 560, 66, 20, 10, 0, false, "GroupBox2"},
    {32, "16- Orientation", 15, 580, 83, 20, 10, 0, true, "GroupBox2"},
    {33, "dans le temps", 103, 580, 83, 20, 10, 0, true, "GroupBox2"},
    {34, "dans l'espace", 103, 600, 83, 20, 10, 0, true, "GroupBox2"},
    {35, "17- Cohérence", 15, 620, 83, 20, 10, 0, true, "GroupBox2"},
    {36, "communication", 103, 620, 83, 20, 10, 0, true, "GroupBox2"},
    {37, "comportement", 103, 640, 83, 20, 10, 0, true, "GroupBox2"},
    {38, "GIR", 480, 324, 62, 34, 32, 0, false, "GroupBox2"},
};

}  // namespace

TEST_F(PrintWindowLayout, TheTemplateHoldsExactlyItsControlsInTheirContainers)
{
    PrintWindow* w = PrintWindow::Instance();

    // name -> the indices made under it
    std::map<QString, std::set<int>> made;
    // Groups each control's index under its name; insert reports false when the same name and
    // index pair comes twice, which is flagged as a duplicate.
    for (QWidget* control : w->controls()) {
        const auto [it, added] =
            made[platform::control::name(control)].insert(platform::control::index(control));
        EXPECT_TRUE(added) << platform::control::name(control).toStdString() << " made twice";
    }
    // range(3) gives {0, 1, 2}, the indices of a three-member array.
    const auto range = [](int count) {
        std::set<int> s;
        for (int i = 0; i < count; ++i) s.insert(i);
        return s;
    };
    // Single controls carry index -1. The counts add up to 1+1+46+17+24+17+1+1+1+1 = 110, the
    // total checked below.
    const std::map<QString, std::set<int>> expected{
        {"GroupBox1", {-1}},    {"GroupBox2", {-1}},    {"stext", range(46)}, {"Rectangle1", range(17)},
        {"nivo1ST", range(24)}, {"nivo2ST", range(17)}, {"GIRST", {-1}},      {"DateEditionST", {-1}},
        {"PubSorpaloST", {-1}}, {"logo", {-1}},
    };
    EXPECT_EQ(made, expected);
    EXPECT_EQ(w->controls().size(), 110u);

    // Array members are objects of their array's class, carrying their index.
    for (int i = 0; i < 46; ++i) EXPECT_TRUE(dynamic_cast<printwindow::stext*>(w->stext(i))) << i;
    // Only nivo2ST members are asked for their Index(), which must equal their position in the
    // array.
    for (int k = 0; k < 17; ++k) {
        EXPECT_TRUE(dynamic_cast<printwindow::Rectangle1*>(w->Rectangle1(k))) << k;
        EXPECT_TRUE(dynamic_cast<printwindow::nivo2ST*>(w->nivo2ST(k))) << k;
        EXPECT_EQ(w->nivo2ST(k)->Index(), k);
    }
    for (int r = 0; r < 24; ++r) EXPECT_TRUE(dynamic_cast<printwindow::nivo1ST*>(w->nivo1ST(r))) << r;

    struct Single {
        QWidget* control;
        QRect rect;
        const char* in;
    };
    // Design rectangles of the controls that stand alone, with the container each one must sit in.
    const Single singles[] = {
        {w->GroupBox1(), {3, 30, 555, 93}, "window"},     {w->GroupBox2(), {3, 146, 555, 524}, "window"},
        {w->GIRST(), {490, 372, 49, 34}, "GroupBox2"},    {w->DateEditionST(), {26, 688, 453, 16}, "window"},
        {w->PubSorpaloST(), {6, 706, 517, 14}, "window"}, {w->logo(), {528, 688, 26, 32}, "window"},
    };
    for (const Single& s : singles) {
        // Asserted, not expected, because a null control would crash the lines that follow.
        ASSERT_NE(s.control, nullptr);
        SCOPED_TRACE(platform::control::name(s.control).toStdString());
        EXPECT_EQ(w->designGeometry(s.control), s.rect);
        EXPECT_EQ(where(s.control->parentWidget(), w), s.in);
    }
    EXPECT_TRUE(w->GroupBox1()->title().isEmpty());
    // The logo must never take the focus.
    EXPECT_EQ(w->logo()->focusPolicy(), Qt::NoFocus);
}

TEST_F(PrintWindowLayout, CaptionsStandWithTheirTextsFontsAndColours)
{
    PrintWindow* w = PrintWindow::Instance();
    for (const Caption& c : kCaptions) {
        SCOPED_TRACE("stext(" + std::to_string(c.index) + ")");
        const platform::Label* label = w->stext(c.index);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(w->designGeometry(label), QRect(c.left, c.top, c.width, c.height));
        // Every caption uses the same page font family, whatever its size or weight.
        EXPECT_EQ(label->font().family(), printwindow::pageFont());
        EXPECT_EQ(label->font().pixelSize(), c.size);
        EXPECT_EQ(label->font().bold(), c.bold);
        EXPECT_FALSE(label->font().italic());
        EXPECT_FALSE(label->font().underline());
        EXPECT_EQ(textColour(label), c.colour);
        EXPECT_EQ(where(label->parentWidget(), w), c.in);
    }
    // Alignment and lines of the headings; every other caption is left-aligned on one line.
    const std::map<int, std::pair<Qt::Alignment, bool>> special{{4, {Qt::AlignHCenter, false}},
                                                                {9, {Qt::AlignHCenter, true}},
                                                                {41, {Qt::AlignLeft, true}},
                                                                {38, {Qt::AlignHCenter, false}}};
    // Runs over all 46 captions, not just the table rows. An index missing from special falls back
    // to left-aligned on one line.
    for (int i = 0; i < 46; ++i) {
        const auto it = special.find(i);
        const auto [alignment, multiline] =
            it != special.end() ? it->second : std::pair{Qt::AlignLeft, false};
        // The vertical alignment bits are masked off, so only the horizontal placement is
        // compared.
        EXPECT_EQ(w->stext(i)->alignment() & Qt::AlignHorizontal_Mask, alignment) << i;
        EXPECT_EQ(w->stext(i)->wordWrap(), multiline) << i;
    }
    EXPECT_EQ(
        w->PubSorpaloST()->text(),
        "Essayez Sorpalo : Logiciel de gestion patients personnalisable pour CLIC, Réseaux de santé, MAIA, "
        "Unités mobiles, SSIAD, ...");
    // The footer lines use 8-pixel fonts: bold for the advert line, regular and centred for the
    // edition date.
    EXPECT_EQ(w->PubSorpaloST()->font().pixelSize(), 8);
    EXPECT_TRUE(w->PubSorpaloST()->font().bold());
    EXPECT_EQ(w->DateEditionST()->font().pixelSize(), 8);
    EXPECT_FALSE(w->DateEditionST()->font().bold());
    EXPECT_EQ(w->DateEditionST()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(w->GIRST()->font().pixelSize(), 32);
    EXPECT_TRUE(w->GIRST()->font().bold());
    // The GIR result is the only 32-pixel label here, bold and red.
    EXPECT_EQ(textColour(w->GIRST()), 0xFF0000u);
}

TEST_F(PrintWindowLayout, HelpTagsAreOnTheColumnHeadingsOnly)
{
    PrintWindow* w = PrintWindow::Instance();
    const QString neFaitPas =
        "Cochez cette case si la personne ne fait pas du tout cette tâche. Le fait de cocher cette case va "
        "d'office cocher les 4 cases :\n   - Spontanément,\n   - Totalement,\n   - Correctement,\n"
        "   - Habituellement.";
    const QString aucunPb =
        "Cochez cette case si la personne effectue cette tâche sans difficulté. Le fait de cocher cette case "
        "va "
        "d'office décocher les 5 cases :\n   - NE FAIT PAS\n   - Spontanément,\n   - Totalement,\n"
        "   - Correctement,\n   - Habituellement.";
    const std::map<int, QString> tags{
        {4, neFaitPas},
        {40, neFaitPas},
        {5, "Ne fait pas Spontanément : Cochez cette case si la personne NE fait PAS spontanément la tâche"},
        {6, "Ne fait pas Totalement : Cochez cette case si la personne NE fait PAS totalement la tâche"},
        {7, "Ne fait pas Correctement : Cochez cette case si la personne NE fait PAS correctement la tâche"},
        {8,
         "Ne fait pas Habituellement : Cochez cette case si la personne NE fait PAS habituellement la tâche"},
        {9, aucunPb},
        {41, aucunPb},
    };
    // Each caption outside tags must have an empty tooltip, so a tooltip added anywhere else fails
    // the test.
    for (int i = 0; i < 46; ++i) {
        const auto it = tags.find(i);
        EXPECT_EQ(w->stext(i)->toolTip(), it != tags.end() ? it->second : QString()) << i;
    }
}

TEST_F(PrintWindowLayout, TheLevelColumnFramesEachVariableAndHoldsItsLevels)
{
    PrintWindow* w = PrintWindow::Instance();
    // Each pair is {top, height}. All rectangles share left 415 and width 47; a height of 37 or 57
    // frames a variable split into two or three rows.
    const int rectangles[17][2] = {{180, 17}, {200, 17}, {220, 37}, {260, 37}, {300, 57}, {360, 17},
                                   {380, 37}, {420, 17}, {440, 17}, {460, 17}, {480, 17}, {500, 17},
                                   {521, 17}, {541, 17}, {561, 17}, {581, 37}, {621, 37}};
    // Top of each variable's level label. For a split variable it sits between its rows, e.g. 228
    // for Toilette, framed from 220 to 257.
    const int variableTops[17] = {178, 198, 228, 267, 319, 358, 387, 418, 438,
                                  459, 479, 498, 519, 539, 559, 589, 628};
    // These level labels are children of their own rectangle, and the others children of
    // GroupBox2. The test checks the design geometry in both cases.
    const std::set<int> insideTheirRectangle{2, 3, 4, 6, 15, 16};
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE("variable " + std::to_string(k));
        const platform::Rectangle* rect = w->Rectangle1(k);
        // Fill and border colours are compared as full QColor values, alpha included.
        EXPECT_EQ(w->designGeometry(rect), QRect(415, rectangles[k][0], 47, rectangles[k][1]));
        EXPECT_EQ(where(rect->parentWidget(), w), "GroupBox2");
        EXPECT_EQ(rect->fillColor(), QColor(0xFF, 0xFF, 0xFF));
        EXPECT_EQ(rect->borderColor(), QColor(0xBC, 0xBC, 0xBC));

        const platform::Label* level = w->nivo2ST(k);
        EXPECT_EQ(w->designGeometry(level), QRect(445, variableTops[k], 11, 20));
        // For k = 2 the parent must read "Rectangle1(2)"; for k = 0 it must read "GroupBox2".
        EXPECT_EQ(where(level->parentWidget(), w), insideTheirRectangle.count(k)
                                                       ? QStringLiteral("Rectangle1(%1)").arg(k)
                                                       : QStringLiteral("GroupBox2"));
        EXPECT_TRUE(level->font().bold());
        EXPECT_EQ(level->font().pixelSize(), 12);
        EXPECT_EQ(textColour(level), 0xFF0000u);
    }
    // One row label per sub-row, 24 in all: more than the 17 variables, because the split
    // variables have a row each.
    const int rowTops[24] = {178, 198, 219, 239, 259, 279, 299, 319, 339, 358, 379, 399,
                             418, 438, 459, 479, 498, 519, 539, 559, 580, 600, 620, 640};
    for (int r = 0; r < 24; ++r) {
        const platform::Label* level = w->nivo1ST(r);
        EXPECT_EQ(w->designGeometry(level), QRect(420, rowTops[r], 11, 20)) << r;
        EXPECT_EQ(where(level->parentWidget(), w), "GroupBox2") << r;
        EXPECT_TRUE(level->font().bold()) << r;
        EXPECT_EQ(textColour(level), 0x000000u) << r;
    }
    // What lies on a rectangle stands in front of it: made after it.
    const auto& controls = w->controls();
    // Iterators into the same vector compare by position, so the result gives creation order. A
    // control missing from the list maps to end(), after every real control.
    const auto position = [&controls](const QWidget* c) {
        return std::find(controls.begin(), controls.end(), c);
    };
    // Every row label must be made after the last rectangle, Rectangle1(16), so it is drawn in
    // front of all of them.
    for (int r = 0; r < 24; ++r) EXPECT_GT(position(w->nivo1ST(r)), position(w->Rectangle1(16))) << r;
    // Each group box must exist before the captions placed in it, since it is their parent.
    EXPECT_LT(position(w->GroupBox1()), position(w->stext(0)));
    EXPECT_LT(position(w->GroupBox2()), position(w->stext(10)));
}

TEST_F(PrintWindowLayout, TheWindowIsShownAtOnceWithItsFixedSizeAndTitle)
{
    PrintWindow* w = PrintWindow::Instance();
    EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(w->windowTitle(),
              "Tavelor : Logiciel gratuit de codage de la nouvelle grille AGGIR pour Mac, PC, et Linux");
    EXPECT_EQ(w->size(), QSize(558, 724));
    // Equal minimum and maximum sizes mean the user cannot resize the window, and the maximize
    // button hint is absent to match.
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "the size is fixed";
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Hiding the window must not destroy it; the next Instance() returns the same object and
    // leaves it hidden.
    w->hide();
    EXPECT_EQ(PrintWindow::Instance(), w) << "a hidden template is the one reused";
    EXPECT_TRUE(w->isHidden()) << "and asking for it does not show it";
}

TEST_F(PrintWindowLayout, OpeningCopiesTheEvaluationsLevelsOnceAndAFooterPlaceholder)
{
    ASSERT_TRUE(startApp());
    Window1* form = Window1::Instance();
    app->stopcontrol = true;
    form->aucunpbcb(0)->setValue(true);    // Transferts: A
    form->nefaitpascb(1)->setValue(true);  // Déplacements intérieurs: C
    form->aucunpbcb(2)->setValue(true);    // Toilette haut: A, the variable not coded yet
    // The form has coded this row as C before the print window is first requested, so the copy is
    // checked against a known value.
    ASSERT_EQ(form->nivo1ST(1)->text(), "C");

    // The levels read below are those the form held at this call.
    PrintWindow* w = PrintWindow::Instance();
    EXPECT_EQ(w->nivo1ST(0)->text(), "A");
    EXPECT_EQ(w->nivo2ST(0)->text(), "A");
    EXPECT_EQ(w->nivo1ST(1)->text(), "C");
    EXPECT_EQ(w->nivo2ST(1)->text(), "C");
    EXPECT_EQ(w->nivo1ST(2)->text(), "A");
    // Toilette haut is not fully coded, so no fixed letter is expected; the copy must match
    // whatever the form shows.
    EXPECT_EQ(w->nivo2ST(2)->text(), form->nivo2ST(2)->text());
    // Rows the form left blank stay empty on the template.
    EXPECT_EQ(w->nivo1ST(3)->text(), "") << "a row not coded";
    EXPECT_EQ(w->GIRST()->text(), "") << "no GIR before all variables are coded";
    // The date and time stay as a literal placeholder pattern; the test expects no real timestamp
    // at opening.
    EXPECT_EQ(w->DateEditionST()->text(),
              "Cette grille a été imprimée le jj/mm/aaaa à HH:MM grâce au logiciel TavelorPro v 1.0 - "
              "www.tavelorpro.example");

    // Opened once: later changes of the evaluation stay off the template.
    form->nefaitpascb(0)->setValue(true);
    // The form now shows C for Transferts, while the template opened earlier still shows A.
    ASSERT_EQ(form->nivo1ST(0)->text(), "C");
    w->hide();
    // The hidden window is handed back unchanged instead of being reopened with the new value.
    EXPECT_EQ(PrintWindow::Instance()->nivo1ST(0)->text(), "A");

    // The advert line never takes a key.
    EXPECT_FALSE(w->PubSorpaloST_KeyDown(w->PubSorpaloST(), QStringLiteral("a")));
}
