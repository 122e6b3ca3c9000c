/*
 * Holds the design of every control of the evaluation window as constant tables, split into ten
 * creation steps that are built together on the first call of creationStep and kept for the
 * program's life. Each step is a vector of Placed entries giving a control's kind, name, array
 * index (-1 outside an array) and Design, in the order the controls are to be made; a later
 * control stands above an earlier one, as the StaticText68 comment shows. A child names its parent
 * by the parent's name, so each group box or level rectangle is listed before anything placed in
 * it. designOf searches the same tables by name and index, which is how the floating guide finds a
 * control's design position.
 */
#include "form/Window1Layout.h"

#include <array>

#include "app/Constants.h"
#include "platform/Colours.h"

// The tables below name only the design values that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace window1 {

namespace {

using platform::Design;
using Align = Design::Align;

// These two names are both the names step0 gives the group boxes and the .parent of their
// children, so the two always agree.
const QString kGroupBox1 = QStringLiteral("GroupBox1");
const QString kGroupBox2 = QStringLiteral("GroupBox2");
using colours::kBlack;
using colours::kLevelBorder;
using colours::kRed;
using colours::kWhite;
// Fill of the grey level rectangles, set by levelBox; their border takes kLevelBorder.
constexpr QRgb kLevelFill = 0xE8E8E8;

// Where a width or a height differs from the drawing, the drawn value is in the comment with
// the reason.

// ---- Identity block ----------------------------------------------------------------------------

Design identityField(int left, int top, int width, int tabIndex, int limit, const QString& mask = {})
{
    // Every identity field sits in GroupBox1, 22 high, two pixels taller than the captions from
    // identityLabel; where a mask is given the limit matches its length, e.g. kDateMask has 10
    // characters and both date fields pass 10, and the age mask "###" has 3 and AgeEF passes 3.
    return {.parent = kGroupBox1,
            .left = left,
            .top = top,
            .width = width,
            .height = 22,
            .tabIndex = tabIndex,
            .fontSize = 10,
            .textColor = kBlack,
            .backColor = kWhite,
            .mask = mask,
            .limitText = limit};
}

// Captions of the identity block, 20 high and left aligned unless told otherwise, as StaticText70
// is right aligned against EvaluateurEF; their tab numbers (2, then 9 to 15) come among and after
// the fields'.
Design identityLabel(int left, int top, int width, int tabIndex, const QString& caption,
                     Align alignment = Align::Left)
{
    return {.parent = kGroupBox1,
            .left = left,
            .top = top,
            .width = width,
            .height = 20,
            .tabIndex = tabIndex,
            .fontSize = 10,
            .caption = caption,
            .textColor = kBlack,
            .alignment = alignment};
}

// Shared by DateEvalEF and DateNaissanceEF.
const QString kDateMask = QStringLiteral("##/##/####");

// ---- Grid block --------------------------------------------------------------------------------

// Tops of the 24 rows of boxes: row 4 one pixel low, rows 19 to 23 one pixel high.
constexpr std::array<int, 24> kRowTop{172, 192, 212, 232, 253, 272, 292, 312, 332, 352, 372, 392,
                                      412, 432, 452, 472, 492, 512, 532, 551, 571, 591, 611, 631};

// Lefts of the six box columns, in the order of the columns.
constexpr std::array<int, 6> kColumnLeft{212, 248, 271, 295, 317, 353};

// Control kind of each column in Column order, NFP to AP; kColumnKind, kColumnLeft and columnName
// line up by index, and box() reads all three with the same column number.
constexpr std::array<platform::Maker, 6> kColumnKind{Kind::nefaitpascb,      Kind::spontanementcb,
                                                     Kind::totalementcb,     Kind::correctementcb,
                                                     Kind::habituellementcb, Kind::aucunpbcb};

// The array name of each column, which is also the name designOf matches for a box; the array is
// built once, on the first call, and column must be 0 to 5 because names[column] is read without a
// check.
const QString& columnName(int column)
{
    static const std::array<QString, 6> names{
        QStringLiteral("nefaitpascb"),    QStringLiteral("spontanementcb"),   QStringLiteral("totalementcb"),
        QStringLiteral("correctementcb"), QStringLiteral("habituellementcb"), QStringLiteral("aucunpbcb")};
    return names[column];
}

// Row by row, left to right; the numbers 126, 133 and 140 belong to no box.
int boxTabIndex(int row, int column) { return 6 * row + column + (row > 20 ? row - 20 : 0); }

// One grid box, named after its column's array with the row as its index, so
// designOf("totalementcb", 4) finds the T box of row 4. Its tab number traced through boxTabIndex:
// row 20 column 5 gives 125, row 21 column 0 gives 126 + 0 + 1 = 127, row 22 column 0 gives 134,
// row 23 column 0 gives 141 and row 23 column 5 gives 146, the highest.
Placed box(int column, int row)
{
    return {kColumnKind[column],
            columnName(column),
            row,
            {.parent = kGroupBox2,
             .left = kColumnLeft[column],
             .top = kRowTop[row],
             .width = 19,
             .height = 20,
             .tabIndex = boxTabIndex(row, column),
             .fontSize = 10}};
}

// Column numbers the steps use; NFP is 0 and AP is 5, the same order as the three column tables
// above.
enum Column { NFP, S, T, C, H, AP };

// Appends one row's boxes from firstColumn to lastColumn inclusive; the default covers the five
// columns NFP to H and leaves the AP box, which steps 7 and 8 add for all 24 rows. A row split
// across two steps passes a narrower range.
void addRow(std::vector<Placed>& list, int row, int firstColumn = NFP, int lastColumn = H)
{
    for (int column = firstColumn; column <= lastColumn; ++column) list.push_back(box(column, row));
}

// The placement of one variable's caption; caption is UTF-8 text that variableCaption decodes.
struct VariableCaption {
    int left;
    int top;
    int width;
    const char* caption;
    bool bold;  // the eight variables that enter the GIR
};

// Indexed by variable, 0 to 16, the same index as VariableST and as AideString in Window1; a
// caption's top follows its variable's first row, e.g. index 4, Habillage, at 293 against row 6 at
// 292.
constexpr std::array<VariableCaption, 17> kVariableCaptions{{
    {34, 173, 75, "1- Transferts", true},
    {34, 193, 159, "2- Déplacements intérieurs", true},
    {34, 213, 83, "3- Toilette", true},
    {34, 253, 83, "4- Elimination", true},
    {34, 293, 83, "5- Habillage", true},
    {32, 353, 60, "6- Cuisine", false},
    {32, 373, 83, "7- Alimentation", true},
    {32, 413, 149, "8- Suivi du traitement", false},
    {32, 433, 95, "9- Ménage", false},
    {32, 453, 85, "10- Alerter", false},
    {32, 473, 171, "11- Déplacements extérieurs", false},
    {32, 493, 128, "12- Transports", false},
    {32, 513, 154, "13- Activités temps libre", false},
    {32, 533, 95, "14- Achats", false},
    {32, 553, 95, "15- Gestion", false},
    {32, 573, 83, "16- Orientation", true},
    {32, 613, 83, "17- Cohérence", true},
}};

// Turns a table entry into the VariableST member whose index is the variable; variable must be 0
// to 16, since the table is read with [].
Placed variableCaption(int variable)
{
    const VariableCaption& v = kVariableCaptions[variable];
    return {Kind::VariableST,
            QStringLiteral("VariableST"),
            variable,
            {.parent = kGroupBox2,
             .left = v.left,
             .top = v.top,
             .width = v.width,
             .height = 20,
             .fontSize = 10,
             .bold = v.bold,
             .caption = QString::fromUtf8(v.caption),
             .textColor = kBlack}};
}

// A lone label; its index is -1, as for every control outside an array, so designOf finds it by
// name alone.
Placed label(const QString& name, Design design) { return {Kind::Label, name, -1, std::move(design)}; }

// A bold caption of one row of a variable that has several rows.
Placed subRowCaption(const QString& name, int left, int top, int width, const QString& caption)
{
    return label(name, {.parent = kGroupBox2,
                        .left = left,
                        .top = top,
                        .width = width,
                        .height = 20,
                        .fontSize = 10,
                        .bold = true,
                        .caption = caption,
                        .textColor = kBlack});
}

// The S, T, C and H headings share top 144 and width 11, each set above its column; the helpTag
// carries the column's explanation.
Placed heading(const QString& name, int left, const QString& caption, const QString& helpTag)
{
    return label(name, {.parent = kGroupBox2,
                        .left = left,
                        .top = 144,
                        .width = 11,
                        .height = 20,
                        .helpTag = helpTag,
                        .fontSize = 10,
                        .bold = true,
                        .caption = caption,
                        .textColor = kBlack});
}

// A legend at the right of the grid: regular, wrapping within its width.
Placed legend(const QString& name, int left, int top, int width, int height, const QString& text)
{
    return label(name, {.parent = kGroupBox2,
                        .left = left,
                        .top = top,
                        .width = width,
                        .height = height,
                        .fontSize = 10,
                        .caption = text,
                        .textColor = kBlack,
                        .multiline = true});
}

// ---- Level column ------------------------------------------------------------------------------

struct LevelBox {
    // Name of the Rectangle control of the variable; it does not follow the variable's number,
    // e.g. index 7 uses Rectangle9 and index 8 Rectangle8, which step6 marks beside each pair.
    const char* rectangle;
    int top;
    // Twenty pixels a row, less 3: 17 for one row, 37 for two and 57 for Habillage's three rows, 6
    // to 8.
    int height;
};

// By variable: its grey box, which is not always the one of the same number.
constexpr std::array<LevelBox, 17> kLevelBoxes{{
    {"Rectangle1", 173, 17},
    {"Rectangle2", 193, 17},
    {"Rectangle3", 213, 37},
    {"Rectangle4", 253, 37},
    {"Rectangle5", 293, 57},
    {"Rectangle6", 353, 17},
    {"Rectangle7", 373, 37},
    {"Rectangle9", 413, 17},
    {"Rectangle8", 433, 17},
    {"Rectangle11", 453, 17},
    {"Rectangle10", 473, 17},
    {"Rectangle15", 493, 17},
    {"Rectangle14", 513, 17},
    {"Rectangle13", 533, 17},
    {"Rectangle12", 553, 17},
    {"Rectangle17", 573, 37},
    {"Rectangle16", 613, 37},
}};

// Tops of the black row letters, one per row, within a pixel or two of the row's boxes, e.g. row 0
// at 171 against 172 and row 23 at 632 against 631.
constexpr std::array<int, 24> kRowLevelTop{171, 191, 211, 231, 251, 271, 291, 311, 331, 351, 371, 391,
                                           411, 431, 451, 471, 491, 511, 531, 551, 572, 592, 612, 632};

// Tops of the red variable letters; a variable of several rows has its letter lower in its taller
// rectangle, e.g. index 4 at 311 within the box from 293 to 350.
constexpr std::array<int, 17> kVariableLevelTop{171, 191, 221, 260, 311, 351, 380, 411, 431,
                                                451, 471, 491, 511, 531, 551, 581, 620};

// The grey rectangle of one variable, at left 400 and 47 wide, so it spans both letter columns at
// 405 and 430; its index is -1, so designOf finds it by its RectangleN name.
Placed levelBox(int variable)
{
    const LevelBox& b = kLevelBoxes[variable];
    return {Kind::Rectangle,
            QString::fromLatin1(b.rectangle),
            -1,
            {.parent = kGroupBox2,
             .left = 400,
             .top = b.top,
             .width = 47,
             .height = b.height,
             .fillColor = kLevelFill,
             .borderColor = kLevelBorder,
             .borderWidth = 1}};
}

// Both kinds of level letter start as a bold "A" 11 wide; onNivo1Changed and onNivo2Changed in
// bindGrid later set their text from the grid model.
Design levelLetter(const QString& parent, int left, int top, QRgb colour)
{
    return {.parent = parent,
            .left = left,
            .top = top,
            .width = 11,
            .height = 20,
            .bold = true,
            .caption = QStringLiteral("A"),
            .textColor = colour};
}

// The black letter of one row, at left 405, whose index is the row that nivo1ST(row) reads.
Placed rowLevel(int row)
{
    return {Kind::nivo1ST, QStringLiteral("nivo1ST"), row,
            levelLetter(kGroupBox2, 405, kRowLevelTop[row], kBlack)};
}

// The red letter of one variable, at left 430, whose index is the variable that nivo2ST(variable)
// reads.
Placed variableLevel(int variable)
{
    // Three letters stand on their variable's box, as its children.
    QString parent = kGroupBox2;
    // Variables 6, 15 and 16 take their rectangle as parent (Rectangle7, Rectangle17 and
    // Rectangle16); each step lists that levelBox before this letter, so the parent comes first.
    if (variable == 6 || variable == 15 || variable == 16)
        parent = QString::fromLatin1(kLevelBoxes[variable].rectangle);
    return {Kind::nivo2ST, QStringLiteral("nivo2ST"), variable,
            levelLetter(parent, 430, kVariableLevelTop[variable], kRed)};
}

// ---- The ten steps -----------------------------------------------------------------------------

std::vector<Placed> step0()
{
    std::vector<Placed> l;
    // GroupBox1 opens the list, ahead of the identity fields that name it as parent.
    l.push_back({Kind::GroupBox,
                 kGroupBox1,
                 -1,
                 {.left = 20,
                  .top = 5,
                  .width = 632,
                  .height = 99,
                  .tabIndex = 0,
                  .bold = true,
                  .caption = QStringLiteral("Patient")}});
    // Field tab numbers follow the order of entry: Nom 0, Prénom 1, Evaluateur 3, Adresse 4,
    // Dossier 5, date of birth 6, age 7, evaluation date 8.
    l.push_back({Kind::TextField, QStringLiteral("NomEF"), -1, identityField(90, 28, 144, 0, 50)});
    l.push_back({Kind::TextField, QStringLiteral("PrenomEF"), -1, identityField(283, 28, 136, 1, 50)});
    l.push_back(label(QStringLiteral("StaticText1"), identityLabel(243, 29, 37, 2, "Prénom")));
    l.push_back(
        {Kind::TextField, QStringLiteral("DateEvalEF"), -1, identityField(560, 78, 81, 8, 10, kDateMask)});
    l.push_back({Kind::TextField, QStringLiteral("AdresseEF"), -1, identityField(90, 53, 551, 4, 0)});
    l.push_back(label(QStringLiteral("StaticText2"), identityLabel(64, 30, 26, 9, "Nom")));
    l.push_back(label(QStringLiteral("StaticText3"), identityLabel(461, 80, 99, 10, "Date de l'évaluation")));
    l.push_back(label(QStringLiteral("StaticText4"), identityLabel(45, 55, 45, 11, "Adresse")));
    l.push_back(label(QStringLiteral("StaticText45"), identityLabel(33, 80, 57, 12, "N° Dossier")));
    l.push_back(label(QStringLiteral("StaticText46"), identityLabel(194, 80, 99, 13, "Date de naissance")));
    l.push_back({Kind::TextField, QStringLiteral("DossierEF"), -1, identityField(90, 78, 96, 5, 10)});
    l.push_back(label(QStringLiteral("StaticText47"), identityLabel(370, 80, 40, 14, "ou âge")));
    l.push_back({Kind::TextField, QStringLiteral("AgeEF"), -1,
                 identityField(407, 78, 50, 7, 3, QStringLiteral("###"))});
    l.push_back(
        label(QStringLiteral("StaticText70"), identityLabel(423, 29, 57, 15, "Evaluateur", Align::Right)));
    l.push_back({Kind::TextField, QStringLiteral("EvaluateurEF"), -1, identityField(483, 28, 158, 3, 50)});
    l.push_back({Kind::TextField, QStringLiteral("DateNaissanceEF"), -1,
                 identityField(285, 78, 81, 6, 10, kDateMask)});

    // Listed before any grid control; every box, caption, legend and level rectangle of the grid
    // names it as parent, and only the three letters made on their rectangles do not.
    l.push_back({Kind::GroupBox,
                 kGroupBox2,
                 -1,
                 {.left = 20,
                  .top = 124,
                  .width = 632,
                  .height = 537,
                  .tabIndex = 5,
                  .bold = true,
                  .caption = QStringLiteral("Grille AGGIR 2008")}});
    l.push_back(variableCaption(0));
    l.push_back(box(NFP, 0));
    // Heading of the NE FAIT PAS column, 24 high and multiline so the caption can wrap over the
    // column's boxes at left 212.
    l.push_back(label(QStringLiteral("StaticText6"),
                      {.parent = kGroupBox2,
                       .left = 200,
                       .top = 144,
                       .width = 42,
                       .height = 24,
                       .helpTag = QStringLiteral(
                           "Cochez cette case si la personne ne fait pas du tout cette tâche. Le fait de "
                           "cocher cette case va d'office cocher les 4 cases :\r   - Spontanément,\r"
                           "   - Totalement,\r   - Correctement,\r   - Habituellement."),
                       .fontSize = 10,
                       .bold = true,
                       .caption = QStringLiteral("NE FAIT PAS"),
                       .textColor = kBlack,
                       .alignment = Align::Center,
                       .multiline = true}));
    l.push_back(heading(QStringLiteral("StaticText7"), 254, QStringLiteral("S"),
                        QStringLiteral("Ne fait pas Spontanément : Cochez cette case si la personne NE "
                                       "fait PAS spontanément la tâche")));
    l.push_back(heading(QStringLiteral("StaticText8"), 277, QStringLiteral("T"),
                        QStringLiteral("Ne fait pas Totalement : Cochez cette case si la personne NE "
                                       "fait PAS totalement la tâche")));
    l.push_back(heading(QStringLiteral("StaticText9"), 299, QStringLiteral("C"),
                        QStringLiteral("Ne fait pas Correctement : Cochez cette case si la personne NE "
                                       "fait PAS correctement la tâche")));
    l.push_back(heading(QStringLiteral("StaticText10"), 322, QStringLiteral("H"),
                        QStringLiteral("Ne fait pas Habituellement : Cochez cette case si la personne "
                                       "NE fait PAS habituellement la tâche")));
    // The rest of row 0 follows the headings, and the H box of row 1 closes the step; only the
    // list order differs, since each box's place comes from its row and column alone.
    addRow(l, 0, S, H);
    l.push_back(box(H, 1));
    return l;
}

std::vector<Placed> step1()
{
    std::vector<Placed> l;
    // Row 1's first four boxes, its H box having closed step0; steps 2 and 4 open the same way for
    // rows 6 and 16, whose H boxes close steps 1 and 3.
    addRow(l, 1, NFP, C);
    l.push_back(variableCaption(1));
    addRow(l, 2);
    l.push_back(variableCaption(2));
    l.push_back(subRowCaption(QStringLiteral("StaticText13"), 122, 233, 31, QStringLiteral("bas")));
    addRow(l, 3);
    addRow(l, 4);
    l.push_back(variableCaption(3));
    l.push_back(subRowCaption(QStringLiteral("StaticText15"), 122, 273, 43, QStringLiteral("fécale")));
    addRow(l, 5);
    l.push_back(box(H, 6));
    return l;
}

std::vector<Placed> step2()
{
    std::vector<Placed> l;
    addRow(l, 6, NFP, C);
    l.push_back(variableCaption(4));
    l.push_back(subRowCaption(QStringLiteral("StaticText17"), 122, 313, 53, QStringLiteral("moyen")));
    addRow(l, 7);
    addRow(l, 8);
    l.push_back(variableCaption(5));
    l.push_back(variableCaption(6));
    addRow(l, 9);
    addRow(l, 10);
    l.push_back(subRowCaption(QStringLiteral("StaticText20"), 120, 393, 55, QStringLiteral("manger")));
    l.push_back(variableCaption(7));
    return l;
}

std::vector<Placed> step3()
{
    std::vector<Placed> l;
    addRow(l, 11);
    addRow(l, 12);
    l.push_back(variableCaption(8));
    l.push_back(variableCaption(9));
    addRow(l, 13);
    addRow(l, 14);
    l.push_back(variableCaption(10));
    l.push_back(variableCaption(11));
    addRow(l, 15);
    l.push_back(box(H, 16));
    return l;
}

std::vector<Placed> step4()
{
    std::vector<Placed> l;
    addRow(l, 16, NFP, C);
    l.push_back(variableCaption(12));
    l.push_back(variableCaption(13));
    addRow(l, 17);
    addRow(l, 18);
    l.push_back(variableCaption(14));
    l.push_back(variableCaption(15));
    addRow(l, 19);
    addRow(l, 20);
    l.push_back(subRowCaption(QStringLiteral("StaticText30"), 120, 593, 83, QStringLiteral("dans l'espace")));
    l.push_back(variableCaption(16));
    return l;
}

std::vector<Placed> step5()
{
    std::vector<Placed> l;
    addRow(l, 21);
    addRow(l, 22);
    // The second-row captions are made here, out of row order; only their tops place them, e.g.
    // StaticText36 "haut" at 212 marks row 2, the first row of Toilette, and StaticText13 "bas" at
    // 233 row 3.
    l.push_back(subRowCaption(QStringLiteral("StaticText32"), 120, 633, 83, QStringLiteral("comportement")));
    l.push_back(subRowCaption(QStringLiteral("StaticText33"), 120, 613, 83, QStringLiteral("communication")));
    addRow(l, 23);
    l.push_back(subRowCaption(QStringLiteral("StaticText34"), 120, 573, 83, QStringLiteral("dans le temps")));
    l.push_back(subRowCaption(QStringLiteral("StaticText35"), 120, 373, 61, QStringLiteral("se servir")));
    l.push_back(subRowCaption(QStringLiteral("StaticText36"), 122, 212, 43, QStringLiteral("haut")));
    l.push_back(subRowCaption(QStringLiteral("StaticText37"), 122, 253, 53, QStringLiteral("urinaire")));
    l.push_back(subRowCaption(QStringLiteral("StaticText38"), 122, 293, 43, QStringLiteral("haut")));
    l.push_back(subRowCaption(QStringLiteral("StaticText39"), 122, 333, 43, QStringLiteral("bas")));
    l.push_back(
        legend(QStringLiteral("StaticText40"), 473, 171, 144, 123,
               QStringLiteral("- NE FAIT PAS : si la personne ne réalise jamais seule une activité et "
                              "il faut faire à la place ou faire faire, ou bien la réalisation "
                              "partielle est telle qu'il faille tout refaire. Si la case NE FAIT PAS "
                              "est cochée alors les 4 cases suivantes sont cochées d'office.")));
    l.push_back(legend(QStringLiteral("StaticText42"), 481, 353, 151, 54,
                       QStringLiteral("S : Ne fait pas Spontanément\rT : Ne fait pas Totalement\r"
                                      "C : Ne fait pas Correctement\rH : Ne fait pas Habituellement")));
    l.push_back(label(QStringLiteral("StaticText43"), {.parent = kGroupBox2,
                                                       .left = 485,
                                                       .top = 578,
                                                       .width = 75,
                                                       .height = 46,
                                                       .fontSize = 32,
                                                       .caption = QStringLiteral("GIR :"),
                                                       .textColor = kBlack}));
    // Starts showing 6 in red; onGIRChanged in bindGrid rewrites it from the model and, when the
    // GIR is not empty, also shows VerifCodagePB and enables EnregistrerPB, which is why those two
    // are created hidden and disabled.
    l.push_back(label(QStringLiteral("GIRST"), {.parent = kGroupBox2,
                                                .left = 568,
                                                .top = 578,
                                                .width = 62,
                                                .height = 46,
                                                .fontSize = 32,
                                                .bold = true,
                                                .caption = QStringLiteral("6"),
                                                .textColor = kRed}));
    // The first level rectangle with its two letters; steps 6 and 7 add the other sixteen, each
    // listed before every letter that falls on it, so the letters, made later, stand above the
    // grey fill.
    l.push_back(levelBox(0));
    l.push_back(rowLevel(0));
    l.push_back(variableLevel(0));
    return l;
}

std::vector<Placed> step6()
{
    // Each trailing comment names the rectangle of the entries on its line; rowLevel(3) precedes
    // levelBox(3) because row 3 lies on Rectangle3, made earlier with levelBox(2).
    std::vector<Placed> l{
        levelBox(1),      variableLevel(1), rowLevel(1),      levelBox(2),  rowLevel(2),  variableLevel(2),
        rowLevel(3),      levelBox(3),      variableLevel(3), rowLevel(5),  rowLevel(4),  levelBox(4),
        rowLevel(7),      variableLevel(4), rowLevel(6),      rowLevel(8),  levelBox(5),  variableLevel(5),
        rowLevel(9),      levelBox(6),      variableLevel(6), rowLevel(11), rowLevel(10), levelBox(8),
        variableLevel(8), rowLevel(13),                    // Rectangle8
        levelBox(7),      variableLevel(7), rowLevel(12),  // Rectangle9
    };
    // Never seen: Rectangle10 and nivo1ST(15), made after it, cover it.
    l.push_back(label(QStringLiteral("StaticText68"), {.parent = kGroupBox2,
                                                       .left = 405,
                                                       .top = 471,
                                                       .width = 11,
                                                       .height = 20,
                                                       .bold = true,
                                                       .caption = QStringLiteral("A"),
                                                       .textColor = kBlack}));
    return l;
}

std::vector<Placed> step7()
{
    std::vector<Placed> l{
        levelBox(10), variableLevel(10),                                            // Rectangle10
        levelBox(9),  variableLevel(9),  rowLevel(14),                              // Rectangle11
        levelBox(14), variableLevel(14),                                            // Rectangle12
        levelBox(13), variableLevel(13), rowLevel(18),                              // Rectangle13
        levelBox(12), variableLevel(12), rowLevel(17),                              // Rectangle14
        levelBox(11), variableLevel(11), rowLevel(16), rowLevel(15), rowLevel(19),  // Rectangle15
        levelBox(16), variableLevel(16),                                            // Rectangle16
        levelBox(15), variableLevel(15),                                            // Rectangle17
    };
    l.push_back(legend(QStringLiteral("StaticText51"), 473, 300, 152, 54,
                       QStringLiteral("- S T C H : si la personne fait, même difficilement, quand les "
                                      "conditions pour l'adverbe NE SONT PAS REMPLIES")));
    l.push_back(legend(QStringLiteral("StaticText52"), 453, 152, 199, 16,
                       QStringLiteral("Pour chaque variable, cochez au choix :")));
    l.push_back(
        legend(QStringLiteral("StaticText69"), 473, 413, 168, 130,
               QStringLiteral("- Aucun Adverbe ne pose problème : L'activité est réalisée en totalité "
                              "et correctement chaque fois que nécessaire à la seule initiative de la "
                              "personne. Cette case à été ajoutée afin d'être certain que "
                              "l'utilisateur n'a oublié aucune activité. Lorsque cette case est "
                              "cochée, les 5 cases qui précèdent se décochent d'office.")));
    // The AP boxes of rows 3 to 7; step8 adds rows 8 to 20 and then 21, 22, 2, 0, 1 and 23, so
    // every one of the 24 rows gets its AP box once.
    for (int row = 3; row <= 7; ++row) l.push_back(box(AP, row));
    return l;
}

std::vector<Placed> step8()
{
    std::vector<Placed> l;
    for (int row = 8; row <= 20; ++row) l.push_back(box(AP, row));
    l.push_back(label(QStringLiteral("StaticText53"),
                      {.parent = kGroupBox2,
                       .left = 341,
                       .top = 144,
                       .width = 84,
                       .height = 24,
                       .helpTag = QStringLiteral(
                           "Cochez cette case si la personne effectue cette tâche sans difficulté. Le fait "
                           "de cocher cette case va d'office décocher les 5 cases :\r   - NE FAIT PAS\r"
                           "   - Spontanément,\r   - Totalement,\r   - Correctement,\r   - Habituellement."),
                       .fontSize = 10,
                       .bold = true,
                       .caption = QStringLiteral("Aucun adverbe ne pose pb"),
                       .textColor = kBlack,
                       .multiline = true}));
    for (int row : {21, 22, 2, 0, 1, 23}) l.push_back(box(AP, row));
    // The last four row letters, rows 20 to 23, lying on Rectangle17 and Rectangle16, both made in
    // step7.
    for (int row : {22, 21, 20, 23}) l.push_back(rowLevel(row));
    // Created unticked; VariableST_MouseEnter and PatADomMD_MouseEnter show the floating guide
    // only while it is ticked. Its tab number 256, with 257 and 258 for the next two controls,
    // comes after the last box's 146.
    l.push_back({Kind::CheckBox,
                 QStringLiteral("AideFlottantCB"),
                 -1,
                 {.parent = kGroupBox2,
                  .left = 34,
                  .top = 146,
                  .width = 159,
                  .height = 20,
                  .tabIndex = 256,
                  .helpTag = QStringLiteral(
                      "En cochant cette case vous ferez apparaître automatiquement une fenêtre d'aide "
                      "chaque fois que vous passerez la souris au dessus des nom des items ci-dessous."),
                  .fontSize = 10,
                  .caption = QStringLiteral("Afficher les bulles d'aide")}});
    // Created hidden though it is the default button; onGIRChanged shows it once the grid yields a
    // GIR.
    l.push_back({Kind::PushButton,
                 QStringLiteral("VerifCodagePB"),
                 -1,
                 {.parent = kGroupBox2,
                  .left = 481,
                  .top = 633,
                  .width = 144,
                  .height = 20,
                  .tabIndex = 257,
                  .visible = false,
                  .caption = QStringLiteral("Vérifier le codage"),
                  .isDefault = true}});
    l.push_back(
        label(QStringLiteral("StaticText21"), {.parent = kGroupBox2,
                                               .left = 473,
                                               .top = 546,
                                               .width = 159,
                                               .height = 20,
                                               .tabIndex = 258,
                                               .fontSize = 10,
                                               .underline = true,
                                               .caption = QStringLiteral("Cliquez ici pour plus d'infos ..."),
                                               .textColor = kBlack}));
    l.push_back({Kind::PushButton,
                 QStringLiteral("QuitPB"),
                 -1,
                 {.left = 200,
                  .top = 673,
                  .width = 179,
                  .height = 20,
                  .tabIndex = 2,
                  .caption = QStringLiteral("Fermer sans enregistrer")}});
    // StaticText50_Open replaces this caption with one built from the short version when the
    // window opens; a click on it opens the support mail.
    l.push_back(
        label(QStringLiteral("StaticText50"), {.left = 20,
                                               .top = 700,
                                               .width = 147,
                                               .height = 20,
                                               .tabIndex = 7,
                                               .fontSize = 10,
                                               .caption = QStringLiteral("Tavelor Pro v xx - email : "),
                                               .textColor = kBlack,
                                               .alignment = Align::Right}));
    l.push_back(label(QStringLiteral("StaticText49"), {.left = 170,
                                                       .top = 700,
                                                       .width = 162,  // 86: our address is longer
                                                       .height = 20,
                                                       .tabIndex = 8,
                                                       .fontSize = 11,
                                                       .underline = true,
                                                       .caption = constants::supportMail,
                                                       .textColor = kBlack}));
    return l;
}

std::vector<Placed> step9()
{
    std::vector<Placed> l;
    // Left 437, width 192: our web host is longer; the right edge stays at 629, against the logo.
    l.push_back(label(QStringLiteral("StaticText48"),
                      {.left = 411,
                       .top = 700,
                       .width = 218,
                       .height = 20,
                       .tabIndex = 9,
                       .fontSize = 10,
                       .underline = true,
                       .caption = QStringLiteral("En savoir plus sur ") + constants::webHost,
                       .textColor = kBlack,
                       .alignment = Align::Right}));
    // Sized 26 by 32 for the logo, which Canvas1_Paint draws at its own size from the corner; a
    // click opens the web page, as StaticText48 does.
    l.push_back({Kind::Canvas,
                 QStringLiteral("Canvas1"),
                 -1,
                 {.left = 635, .top = 685, .width = 26, .height = 32, .tabIndex = 10}});
    // Created disabled; onGIRChanged enables it only with a non-empty GIR.
    l.push_back({Kind::PushButton,
                 QStringLiteral("EnregistrerPB"),
                 -1,
                 {.left = 466,
                  .top = 673,
                  .width = 159,
                  .height = 20,
                  .tabIndex = 11,
                  .enabled = false,
                  .caption = QStringLiteral("Enregistrer et fermer")}});
    l.push_back({Kind::PushButton,
                 QStringLiteral("PrintPB"),
                 -1,
                 {.left = 20,
                  .top = 673,
                  .width = 80,
                  .height = 20,
                  .tabIndex = 13,
                  .caption = QStringLiteral("Imprimer")}});
    // listIndex 0 selects the home item; PatADomMD_Change hands the chosen index to the grid
    // model, 1 being the institution preset.
    l.push_back({Kind::PopupMenu,
                 QStringLiteral("PatADomMD"),
                 -1,
                 {.left = 474,
                  .top = 109,
                  .width = 178,
                  .height = 20,
                  .tabIndex = 14,
                  .helpTag = QStringLiteral(
                      "Permet de précocher les variables non discriminantes. Cela simplifie la saisie de "
                      "la grill pour les patients en institution pour lesquels ils ne font ni la cuisine "
                      "ni le ménage ...."),
                  .items = {QStringLiteral("Patient à domicile"), QStringLiteral("Patient en institution")},
                  .listIndex = 0}});
    return l;
}

}  // namespace

// Returns one step's controls in creation order; step must be 0 to 9, and at() throws
// std::out_of_range for anything else.
const std::vector<Placed>& creationStep(int step)
{
    // All ten vectors are built together on the first call, by C++ static initialisation, and
    // never change afterwards, so the references returned here and the pointers designOf returns
    // stay valid for the program's life.
    static const std::array<std::vector<Placed>, 10> steps{step0(), step1(), step2(), step3(), step4(),
                                                           step5(), step6(), step7(), step8(), step9()};
    return steps.at(static_cast<size_t>(step));
}

// Finds a control's design by its name and array index, -1 for a lone control; with no match it
// returns null, which designPosition turns into the point (0, 0).
const platform::Design* designOf(const QString& name, int index)
{
    // A linear search through every step in creation order, the first match returning; members of
    // one array are told apart by index alone, so ("nivo1ST", 24) finds nothing because rows stop
    // at 23.
    for (int step = 0; step < 10; ++step)
        for (const Placed& p : creationStep(step))
            if (p.index == index && p.name == name) return &p.design;
    return nullptr;
}

}  // namespace window1
