/*
 * Builds the control lists of the printed evaluation page template in four creation batches. Small
 * helpers turn table rows and literals into Placed records of kind, name, array index and design,
 * and each batch function appends them in the order the window must make them: containers first,
 * then what lies in them. Children name their parent by its name string, and by its index when the
 * parent is an array member. creationBatch builds all four lists once, on its first call, swaps
 * the "System" font for the page font, and hands out references to those cached lists afterwards.
 */
#include "printing/PrintWindowLayout.h"

#include <array>

#include "platform/Colours.h"
#include "platform/ProgramFont.h"

// The tables below name only the design values that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace printwindow {

namespace {

using platform::Design;
using Align = Design::Align;

// Parent names that child designs point to; they must match the names given to the containers made
// in batch0 and batch1.
const QString kGroupBox1 = QStringLiteral("GroupBox1");
const QString kGroupBox2 = QStringLiteral("GroupBox2");
const QString kRectangle1 = QStringLiteral("Rectangle1");
using colours::kBlack;
using colours::kGrey;
using colours::kLevelBorder;
using colours::kRed;
using colours::kWhite;
// Used for every identity caption but "Nom", which takes kGrey.
constexpr QRgb kCaptionGrey = 0x7F7F7F;

// Every stext member gets the same name; only its index, 0 to 45, tells the members apart.
Placed caption(int index, Design design)
{
    return {Kind::stext, QStringLiteral("stext"), index, std::move(design)};
}

// ---- Block titles and identity captions --------------------------------------------------------

Placed blockTitle(int index, int left, int top, int width, const char* text)
{
    // No parent is given, so the title sits on the window itself, above its block: "Patient" at
    // top 10 comes just above GroupBox1 at top 30.
    return caption(index, {.left = left,
                           .top = top,
                           .width = width,
                           .height = 20,
                           .caption = QString::fromUtf8(text),
                           .textColor = kBlack});
}

Placed identityCaption(int index, int left, int top, int width, const char* text, QRgb colour)
{
    // Coordinates are given within GroupBox1, which is placed at left 3, top 30.
    return caption(index, {.parent = kGroupBox1,
                           .left = left,
                           .top = top,
                           .width = width,
                           .height = 20,
                           .fontSize = 10,
                           .caption = QString::fromUtf8(text),
                           .textColor = colour});
}

// ---- Column headings ---------------------------------------------------------------------------

const QString kNeFaitPasHelp = QString::fromUtf8(
    "Cochez cette case si la personne ne fait pas du tout cette tâche. Le fait de cocher cette case va "
    "d'office cocher les 4 cases :\r   - Spontanément,\r   - Totalement,\r   - Correctement,\r"
    "   - Habituellement.");
const QString kAucunPbHelp = QString::fromUtf8(
    "Cochez cette case si la personne effectue cette tâche sans difficulté. Le fait de cocher cette case "
    "va d'office décocher les 5 cases :\r   - NE FAIT PAS\r   - Spontanément,\r   - Totalement,\r"
    "   - Correctement,\r   - Habituellement.");

Placed heading(int index, int left, int top, int width, const char* text, Align alignment, bool multiline,
               const QString& helpTag)
{
    // Headings sit in GroupBox2 with a height of 14. The two-line headings, such as "NE FAIT" at
    // top 151 with "PAS" at top 164, are two separate captions that share one helpTag.
    return caption(index, {.parent = kGroupBox2,
                           .left = left,
                           .top = top,
                           .width = width,
                           .height = 14,
                           .helpTag = helpTag,
                           .fontSize = 10,
                           .bold = true,
                           .caption = QString::fromUtf8(text),
                           .textColor = kBlack,
                           .alignment = alignment,
                           .multiline = multiline});
}

Placed adverbHeading(int index, int left, const char* letter, const char* helpTag)
{
    // All four adverb letters share top 154 and width 11, so only their left edge differs: 245,
    // 267, 290 and 313.
    return heading(index, left, 154, 11, letter, Align::Left, false, QString::fromUtf8(helpTag));
}

// ---- Variable and row captions -----------------------------------------------------------------

struct Caption {
    // The stext index, not the position in kCaptions; for example, the first row is index 10.
    int index;
    const char* text;
    int left;
    // Rows are 20 apart from 180 down to 640. Sub-rows are indented to left 103 or 105 under their
    // variable's title.
    int top;
    int width;
    bool bold;  // the eight variables that enter the GIR, and their rows
};

// Page order, top to bottom. Indices do not run in sequence: 42 and 43 fall between 14 and 15.
// There are 30 captions, and the 6 titles that have sub-rows leave 24 rows, the count of
// kRowLevelTop.
constexpr std::array<Caption, 30> kCaptions{{
    {10, "1- Transferts", 17, 180, 75, true},
    {11, "2- Déplacements intérieurs", 17, 200, 147, true},
    {12, "3- Toilette", 17, 220, 83, true},
    {13, "haut", 105, 219, 31, true},
    {14, "bas", 105, 240, 31, true},
    {42, "4- Elimination", 17, 260, 83, true},
    {15, "urinaire", 105, 260, 43, true},
    {16, "fécale", 105, 280, 43, true},
    {43, "5- Habillage", 17, 300, 83, true},
    {17, "haut", 105, 300, 31, true},
    {18, "moyen", 105, 320, 43, true},
    {19, "bas", 105, 340, 31, true},
    {20, "6- Cuisine", 15, 360, 60, false},
    {21, "7- Alimentation", 15, 380, 83, true},
    {22, "se servir", 103, 380, 45, true},
    {23, "manger", 103, 400, 45, true},
    {24, "8- Suivi du traitement", 15, 420, 114, false},
    {25, "9- Ménage", 15, 440, 60, false},
    {26, "10- Alerter", 15, 460, 60, false},
    {27, "11- Déplacements extérieurs", 15, 480, 149, false},
    {28, "12- Transports", 15, 500, 83, false},
    {29, "13- Activités temps libre", 15, 520, 128, false},
    {30, "14- Achats", 15, 540, 60, false},
    {31, "15- Gestion", 15, 560, 66, false},
    {32, "16- Orientation", 15, 580, 83, true},
    {33, "dans le temps", 103, 580, 83, true},
    {34, "dans l'espace", 103, 600, 83, true},
    {35, "17- Cohérence", 15, 620, 83, true},
    {36, "communication", 103, 620, 83, true},
    {37, "comportement", 103, 640, 83, true},
}};

Placed rowCaption(const Caption& c)
{
    // Every row caption has font size 10 and height 20; only the position, width, text and bold
    // flag come from the table.
    return caption(c.index, {.parent = kGroupBox2,
                             .left = c.left,
                             .top = c.top,
                             .width = c.width,
                             .height = 20,
                             .fontSize = 10,
                             .bold = c.bold,
                             .caption = QString::fromUtf8(c.text),
                             .textColor = kBlack});
}

// ---- Level column ------------------------------------------------------------------------------

// By variable: the top and height of its rectangle (17, 37 or 57 for one, two or three rows).
constexpr std::array<std::array<int, 2>, 17> kRectangles{{{180, 17},
                                                          {200, 17},
                                                          {220, 37},
                                                          {260, 37},
                                                          {300, 57},
                                                          {360, 17},
                                                          {380, 37},
                                                          {420, 17},
                                                          {440, 17},
                                                          {460, 17},
                                                          {480, 17},
                                                          {500, 17},
                                                          {521, 17},
                                                          {541, 17},
                                                          {561, 17},
                                                          {581, 37},
                                                          {621, 37}}};

// One top per row, in the same order as the row captions that are not titles. Each sits about 2
// above its caption; for example, row 0 is at 178 against "1- Transferts" at 180.
constexpr std::array<int, 24> kRowLevelTop{178, 198, 219, 239, 259, 279, 299, 319, 339, 358, 379, 399,
                                           418, 438, 459, 479, 498, 519, 539, 559, 580, 600, 620, 640};

// One top per variable. For a variable of one row, it equals that row's level top. For one of
// several rows, it lies lower: for example, variable 2 (Toilette) has 228, inside its rectangle
// that starts at 220.
constexpr std::array<int, 17> kVariableLevelTop{178, 198, 228, 267, 319, 358, 387, 418, 438,
                                                459, 479, 498, 519, 539, 559, 589, 628};

Placed rectangle(int variable)
{
    // Left 415 and width 47 span 415 to 462, which covers both the row level at 420 and the
    // variable level at 445.
    return {Kind::Rectangle1,
            kRectangle1,
            variable,
            {.parent = kGroupBox2,
             .left = 415,
             .top = kRectangles[variable][0],
             .width = 47,
             .height = kRectangles[variable][1],
             .fillColor = kWhite,
             .borderColor = kLevelBorder,
             .borderWidth = 1}};
}

Placed rowLevel(int row)
{
    // No caption is set here, so the label starts without text. The row index selects its top from
    // kRowLevelTop, which holds 24 entries.
    return {Kind::nivo1ST,
            QStringLiteral("nivo1ST"),
            row,
            {.parent = kGroupBox2,
             .left = 420,
             .top = kRowLevelTop[row],
             .width = 11,
             .height = 20,
             .bold = true,
             .textColor = kBlack}};
}

Placed variableLevel(int variable)
{
    // A variable of several rows has its level inside its rectangle, below its first row.
    const bool inRectangle = kRectangles[variable][1] > 17;
    // Example: variable 4 (Habillage) has a height of 57, so its parent is Rectangle1 index 4.
    // Variable 0 has a height of 17, so its parent is GroupBox2 with parentIndex -1. Variables 2,
    // 3, 4, 6, 15 and 16 are the ones placed in a rectangle.
    return {Kind::nivo2ST,
            QStringLiteral("nivo2ST"),
            variable,
            {.parent = inRectangle ? kRectangle1 : kGroupBox2,
             .parentIndex = inRectangle ? variable : -1,
             .left = 445,
             .top = kVariableLevelTop[variable],
             .width = 11,
             .height = 20,
             .bold = true,
             .textColor = kRed}};
}

Placed single(platform::Maker kind, const QString& name, Design design)
{
    // An index of -1 marks a control that is not a member of any array.
    return {kind, name, -1, std::move(design)};
}

// ---- Creation batches --------------------------------------------------------------------------

// The two blocks and the page's fixed captions.
std::vector<Placed> batch0()
{
    // Both group boxes come first, because every caption after them names one of the two as its
    // parent.
    std::vector<Placed> list{
        single(Kind::GroupBox, kGroupBox1, {.left = 3, .top = 30, .width = 555, .height = 93}),
        single(Kind::GroupBox, kGroupBox2, {.left = 3, .top = 146, .width = 555, .height = 524}),
        blockTitle(45, 9, 10, 100, "Patient"),
        identityCaption(0, 39, 42, 26, "Nom", kGrey),
        identityCaption(1, 22, 67, 45, "Adresse", kCaptionGrey),
        identityCaption(2, 9, 92, 57, "N° Dossier", kCaptionGrey),
        identityCaption(3, 167, 92, 95, "Date de l'évaluation", kCaptionGrey),
        identityCaption(39, 359, 92, 57, "Evaluateur", kCaptionGrey),
        blockTitle(44, 9, 121, 184, "Grille AGGIR révision 2008"),
        heading(4, 183, 151, 42, "NE FAIT", Align::Center, false, kNeFaitPasHelp),
        heading(40, 193, 164, 42, "PAS", Align::Left, false, kNeFaitPasHelp),
        adverbHeading(
            5, 245, "S",
            "Ne fait pas Spontanément : Cochez cette case si la personne NE fait PAS spontanément la tâche"),
        adverbHeading(
            6, 267, "T",
            "Ne fait pas Totalement : Cochez cette case si la personne NE fait PAS totalement la tâche"),
        adverbHeading(
            7, 290, "C",
            "Ne fait pas Correctement : Cochez cette case si la personne NE fait PAS correctement la tâche"),
        adverbHeading(8, 313, "H",
                      "Ne fait pas Habituellement : Cochez cette case si la personne NE fait PAS "
                      "habituellement la tâche"),
        heading(9, 332, 151, 84, "Aucun adverbe", Align::Center, true, kAucunPbHelp),
        heading(41, 343, 163, 84, "ne pose pb", Align::Left, true, kAucunPbHelp),
    };
    // Row captions follow the headings in table order, which puts stext indices 10 to 37, 42 and
    // 43 into this batch.
    for (const Caption& c : kCaptions) list.push_back(rowCaption(c));
    // The large "GIR" title at top 324 and height 34 ends at 358, above GIRST at 372, which is
    // made in batch1.
    list.push_back(caption(38, {.parent = kGroupBox2,
                                .left = 480,
                                .top = 324,
                                .width = 62,
                                .height = 34,
                                .fontSize = 32,
                                .caption = QStringLiteral("GIR"),
                                .textColor = kBlack,
                                .alignment = Align::Center}));
    return list;
}

// The GIR and the rectangles of the level column.
std::vector<Placed> batch1()
{
    // GIRST is created without a caption, in red 32-point bold, under the "GIR" title.
    std::vector<Placed> list{single(Kind::Label, QStringLiteral("GIRST"),
                                    {.parent = kGroupBox2,
                                     .left = 490,
                                     .top = 372,
                                     .width = 49,
                                     .height = 34,
                                     .fontSize = 32,
                                     .bold = true,
                                     .textColor = kRed})};
    // The rectangles must exist before batch2, because several variable levels name a Rectangle1
    // as their parent.
    for (int k = 0; k < 17; ++k) list.push_back(rectangle(k));
    return list;
}

// The levels, in front of the rectangles.
std::vector<Placed> batch2()
{
    // Batch2 comes after the rectangles, so the levels are made later and stand in front of them.
    std::vector<Placed> list;
    // Indices run 0 to 23, matching the size of kRowLevelTop.
    for (int r = 0; r < 24; ++r) list.push_back(rowLevel(r));
    // Indices run 0 to 16, matching kRectangles and kVariableLevelTop.
    for (int k = 0; k < 17; ++k) list.push_back(variableLevel(k));
    return list;
}

// The foot of the page.
std::vector<Placed> batch3()
{
    // None of these has a parent, so they sit on the window, below GroupBox2, which ends at top
    // 670.
    return {
        single(Kind::Label, QStringLiteral("DateEditionST"),
               {.left = 26,
                .top = 688,
                .width = 453,
                .height = 16,
                .fontSize = 8,
                .textColor = kBlack,
                .alignment = Align::Center}),
        single(Kind::Canvas, QStringLiteral("logo"), {.left = 528, .top = 688, .width = 26, .height = 32}),
        single(Kind::Label, QStringLiteral("PubSorpaloST"),
               {.left = 6,
                .top = 706,
                .width = 517,
                .height = 14,
                .fontSize = 8,
                .bold = true,
                .caption =
                    QString::fromUtf8("Essayez Sorpalo : Logiciel de gestion patients personnalisable pour "
                                      "CLIC, Réseaux de santé, MAIA, Unités mobiles, SSIAD, ..."),
                .textColor = kBlack}),
    };
}

// The template draws "System" in the page font.
std::vector<Placed> inPageFont(std::vector<Placed> batch)
{
    // Only designs whose font name is exactly "System" are changed; any other font name is kept as
    // is.
    for (Placed& p : batch) {
        if (p.design.fontName == QLatin1String("System")) p.design.fontName = pageFont();
    }
    return batch;
}

}  // namespace

const std::vector<Placed>& creationBatch(int batch)
{
    // The static is built on the first call, so pageFont is read only once; a later change to the
    // program font does not reach the cached lists. operator[] does no bounds check, so batch must
    // be 0 to 3.
    static const std::array<std::vector<Placed>, 4> batches{inPageFont(batch0()), inPageFont(batch1()),
                                                            inPageFont(batch2()), inPageFont(batch3())};
    return batches[static_cast<size_t>(batch)];
}

// A reference to whatever platform::programFontFamily returns; nothing is copied here.
const QString& pageFont() { return platform::programFontFamily(); }

}  // namespace printwindow
