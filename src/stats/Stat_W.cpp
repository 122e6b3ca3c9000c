/*
 * Builds the statistics dashboard window: a two-page tab panel whose first page holds a two-column
 * list of row labels and values, a date field, the display, close, export and copy buttons, a
 * layout menu and the GMP label. The control designs and the handler bindings are static tables
 * that CreateControls hands to platform::build. It then fills the label column with one row per
 * statistics figure and leaves every value cell empty. The handlers here touch only the window:
 * closing it, shading the whole-database rows, holding focus on a half-typed date, showing or
 * hiding zeros and opening the statistics help. figuresDate_ is shared with the figure code: while
 * it is empty no figure has been computed, and the zero toggle does nothing.
 */
#include "stats/Stat_W.h"

#include <QHeaderView>
#include <QPainter>

#include "app/HelpStat_W.h"
#include "platform/CheckBox.h"
#include "platform/Colours.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TabPanel.h"
#include "platform/TextField.h"
#include "stats/StatFigures.h"

using platform::Design;

namespace {

namespace Kind = platform::kinds;

// Two carriage returns put a blank line between the two paragraphs of each help text below.
const QString paragraph = QStringLiteral("\r\r");

// Becomes the help tag of ExportExcelPB; it points to MenuChoixMD as the place to pick the Liste
// or Tableau layout before exporting.
const QString helpExport =
    QStringLiteral(
        "Cliquez sur ce bouton pour placer le contenu de la liste ci-dessus dans un fichier texte ouvrable "
        "directement par un logiciel de type tableur comme MS Excel par exemple.") +
    paragraph +
    QStringLiteral(
        "Avant de cliquer sur ce bouton choisissez le format du contenu du fichier (Liste ou Tableau) à "
        "l'aide du menu déroulant ci-contre ");
// Help tag of CopyPB, with the same advice to choose the layout before copying.
const QString helpCopy =
    QStringLiteral(
        "Cliquez sur ce bouton pour placer le contenu de la liste ci-dessus dans le presse-papier. Puis "
        "collez le résultat dans Excel par exemple.") +
    paragraph +
    QStringLiteral(
        "Avant de cliquer sur ce bouton choisissez dans le menu déroulant ci-contre le format Liste ou "
        "Tableau.");
// Help tag of the GMPST label; the weights it quotes are only text here, and the value the label
// shows comes from stats::gmpText.
const QString helpGmp = QStringLiteral(
    " Le GMP (GIR Moyen Pondéré) est calculé à partir des grilles des patients disposant d'une date de "
    "naissance. La formule appliquée pour obtenir le GMP est : (Nbre de GIR 1 x 1000 + Nbre de GIR 2 x 840 + "
    "Nbre de GIR 3 x 660 + Nbre de GIR 4 x 420 + Nbre de GIR 5 x 250 + Nbre de GIR 6 x 70 ) / Nbre de "
    "grilles. Dans cette version du logiciel les valeurs 1000, 840, ... 70 ne sont pas modifiables par "
    "l'utilisateur.");

// Background for the list rows below stats::WholeDatabaseRows, painted by
// ListeGeneraleLB_CellBackgroundPaint.
constexpr QRgb wholeDatabaseShade = 0xD2FFF3;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The controls in the order they are made. "Bottom" controls keep their distance to the
// bottom edge; the panel, the heading and the list stretch with the height.
// clang-format off
const std::vector<platform::Placed>& controlDesigns()
{
    // Built on the first call and kept from then on. panelPage picks the tab page a control sits
    // on, 0 or 1 in the order of TabPanel1's items, and tabIndex sets the keyboard order. The date
    // field's mask and its limitText of 10 match the 10 characters DateLastGrilleEF_LostFocus
    // accepts. MenuChoixMD starts at index 0, which ExportText reads as the Liste layout.
    static const std::vector<platform::Placed> designs = {
        {"TabPanel1", Kind::TabPanel, {.left = 20, .top = 14, .width = 643, .height = 559, .tabIndex = 9,
            .items = {QStringLiteral("Tableau de bord"), QStringLiteral("GMPS - PMP")},
            .lockBottom = true}},
        {"StaticText7", Kind::Label, {.left = 44, .top = 58, .width = 235, .height = 90,
            .caption = QStringLiteral("Répartition des patients par tranche d'âges et par GIR en date du"),
            .multiline = true, .lockBottom = true, .panelPage = 0}},
        {"ListeGeneraleLB", Kind::ListBox, {.left = 44, .top = 111, .width = 595, .height = 355, .tabIndex = 1,
            .lockBottom = true, .panelPage = 0}},
        {"FermerPB", Kind::PushButton, {.left = 44, .top = 539, .width = 80, .height = 20, .tabIndex = 2,
            .helpTag = QStringLiteral("Ferme la fenêtre"), .caption = QStringLiteral("Fermer"),
            .lockTop = false, .lockBottom = true, .panelPage = 0}},
        {"ExportExcelPB", Kind::PushButton, {.left = 486, .top = 539, .width = 153, .height = 20,
            .tabIndex = 3, .helpTag = helpExport, .caption = QStringLiteral("Exporter vers Fichier"),
            .lockTop = false, .lockBottom = true, .panelPage = 0}},
        {"DateLastGrilleEF", Kind::TextField, {.left = 285, .top = 69, .width = 81, .height = 22,
            .tabIndex = 4,
            .helpTag = QStringLiteral("Entrez ici la date à laquelle vous désirez connaitre la répartition des "
                                      "GIR de vos patients."),
            .fontSize = 10, .mask = QStringLiteral("##/##/####"), .limitText = 10, .panelPage = 0}},
        {"PushButton5", Kind::PushButton, {.left = 378, .top = 69, .width = 80, .height = 20, .tabIndex = 5,
            .caption = QStringLiteral("Afficher"), .isDefault = true, .panelPage = 0}},
        {"ValNulCB", Kind::CheckBox, {.left = 470, .top = 68, .width = 149, .height = 20, .tabIndex = 6,
            .fontSize = 10, .caption = QStringLiteral("Voir les valeurs nulles"), .panelPage = 0}},
        {"CopyPB", Kind::PushButton, {.left = 247, .top = 539, .width = 225, .height = 20, .tabIndex = 7,
            .helpTag = helpCopy, .caption = QStringLiteral("Mettre dans le Presse-papier"),
            .lockTop = false, .lockBottom = true, .panelPage = 0}},
        {"MenuChoixMD", Kind::PopupMenu, {.left = 136, .top = 540, .width = 104, .height = 20, .tabIndex = 8,
            .helpTag = QStringLiteral("Choisissez le mode de copie dans le presse-papier"),
            .items = {QStringLiteral("Liste"), QStringLiteral("Tableau")}, .listIndex = 0,
            .lockTop = false, .lockBottom = true, .panelPage = 0}},
        {"StaticText1", Kind::Label, {.left = 136, .top = 510, .width = 415, .height = 20, .bold = true,
            .underline = true,
            .caption = QStringLiteral("Cliquez ici pour savoir comment interpréter cette liste ?"),
            .textColor = colours::kBlue, .lockTop = false, .lockBottom = true, .panelPage = 0}},
        {"StaticText8", Kind::Label, {.left = 46, .top = 84, .width = 577, .height = 95,
            .caption = QStringLiteral("D'autres stats peuvent être intégrées dans Tavelor Pro si cela vous "
                                      "paraît nécessaire. Par exemple le GMPS, PMP .... Qui n'en veut ?"),
            .multiline = true, .panelPage = 1}},
        {"GMPST", Kind::Label, {.left = 44, .top = 478, .width = 584, .height = 20, .helpTag = helpGmp,
            .bold = true, .caption = QStringLiteral("GMP (GIR Moyen Pondéré) : "),
            .lockTop = false, .lockBottom = true, .panelPage = 0}},
    };
    return designs;
}
// clang-format on

#pragma GCC diagnostic pop

// The events of each name, in binding order.
const platform::Bindings& bindings()
{
    using namespace platform;
    // A name may appear once per event it handles. TabPanel1 and StaticText7 have no entry and so
    // get no handler. Each entry points at a Stat_W member, so the names here have to match the
    // class declaration.
    static const Bindings table{
        {"ListeGeneraleLB", on::cellBackgroundPaint(&Stat_W::ListeGeneraleLB_CellBackgroundPaint)},
        {"FermerPB", on::action(&Stat_W::FermerPB_Action)},
        {"FermerPB", on::open(&Stat_W::FermerPB_Open)},
        {"ExportExcelPB", on::action(&Stat_W::ExportExcelPB_Action)},
        {"ExportExcelPB", on::open(&Stat_W::ExportExcelPB_Open)},
        {"DateLastGrilleEF", on::open(&Stat_W::DateLastGrilleEF_Open)},
        {"DateLastGrilleEF", on::lostFocus(&Stat_W::DateLastGrilleEF_LostFocus)},
        {"PushButton5", on::action(&Stat_W::PushButton5_Action)},
        {"PushButton5", on::open(&Stat_W::PushButton5_Open)},
        {"ValNulCB", on::action(&Stat_W::ValNulCB_Action)},
        {"CopyPB", on::action(&Stat_W::CopyPB_Action)},
        {"CopyPB", on::open(&Stat_W::CopyPB_Open)},
        {"MenuChoixMD", on::open(&Stat_W::MenuChoixMD_Open)},
        {"StaticText1", on::open(&Stat_W::StaticText1_Open)},
        {"StaticText1", on::mouseDown(&Stat_W::StaticText1_MouseDown)},
        {"StaticText8", on::open(&Stat_W::StaticText8_Open)},
        {"GMPST", on::open(&Stat_W::GMPST_Open)},
    };
    return table;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

void Stat_W::Layout()
{
    // Equal minimum and maximum fix the width at 683, so only the height can change, between 542
    // and 32000; with the lockBottom designs, a taller window stretches the list and moves the
    // bottom controls down.
    platform::WindowSettings s;
    s.width = 683;
    s.height = 593;
    s.minWidth = 683;
    s.maxWidth = 683;
    s.minHeight = 542;
    s.maxHeight = 32000;
    s.title = QStringLiteral("Tableau de bord");
    s.frame = platform::WindowSettings::Frame::Document;
    s.closeButton = true;
    s.minimizeButton = true;
    s.maximizeButton = false;
    s.resizeable = true;
    applySettings(s);
}

void Stat_W::CreateControls()
{
    // Makes every control of controlDesigns and connects each entry of bindings; the list set-up
    // below needs ListeGeneraleLB to exist already.
    platform::build(*this, controlDesigns(), bindings());

    platform::ListBox* list = ListeGeneraleLB();
    // Two untitled columns: the row label goes in column 0 and the value in column 1, the column
    // that every handler and RempliListe write to.
    list->setColumns({QString(), QString()}, {});
    list->setHeadingsVisible(false);
    // No widths given: the two columns share the list, and the user cannot resize them.
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    std::vector<std::vector<QString>> rows;
    // One row per figure, stats::RowCount in all, each with its label and an empty value until
    // RempliListe runs; a row's index is the figure's index throughout the window code.
    for (int row = 0; row < stats::RowCount; ++row) rows.push_back({stats::rowLabel(row), QString()});
    list->addRows(std::move(rows));
}

// ---------------------------------------------------------------------------------------
// Control accessors

WINDOW_CONTROL(Stat_W, platform::TabPanel, TabPanel1)
WINDOW_CONTROL(Stat_W, platform::Label, StaticText7)
WINDOW_CONTROL(Stat_W, platform::ListBox, ListeGeneraleLB)
WINDOW_CONTROL(Stat_W, platform::PushButton, FermerPB)
WINDOW_CONTROL(Stat_W, platform::PushButton, ExportExcelPB)
WINDOW_CONTROL(Stat_W, platform::TextField, DateLastGrilleEF)
WINDOW_CONTROL(Stat_W, platform::PushButton, PushButton5)
WINDOW_CONTROL(Stat_W, platform::CheckBox, ValNulCB)
WINDOW_CONTROL(Stat_W, platform::PushButton, CopyPB)
WINDOW_CONTROL(Stat_W, platform::PopupMenu, MenuChoixMD)
WINDOW_CONTROL(Stat_W, platform::Label, StaticText1)
WINDOW_CONTROL(Stat_W, platform::Label, StaticText8)
WINDOW_CONTROL(Stat_W, platform::Label, GMPST)

// ---------------------------------------------------------------------------------------
// Handlers that act on the window alone

bool Stat_W::ListeGeneraleLB_CellBackgroundPaint(platform::ListBox*, QPainter& g, int32_t row, int32_t,
                                                 QSize size)
{
    // The column argument is ignored, so both cells of a shaded row are filled from the cell's own
    // origin over its whole size.
    if (row < stats::WholeDatabaseRows)
        g.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgb(wholeDatabaseShade));
    // The list's own drawing (the selected row's highlight) stays in force.
    return false;
}

void Stat_W::FermerPB_Action(platform::PushButton*) { close(); }

// These empty Open handlers are named in bindings, so they must exist; they do nothing.
void Stat_W::FermerPB_Open(platform::PushButton*) {}

void Stat_W::ExportExcelPB_Open(platform::PushButton*) {}

// A partial entry such as 12/03, at 5 characters, takes the focus back. An empty field, or a full
// DD/MM/YYYY of 10 characters, lets the focus go. Whether a full entry is a real date is checked
// only in RempliListe.
void Stat_W::DateLastGrilleEF_LostFocus(platform::TextField*)
{
    const qsizetype length = DateLastGrilleEF()->text().size();
    if (length != 0 && length != 10) DateLastGrilleEF()->setFocus(Qt::OtherFocusReason);
}

void Stat_W::PushButton5_Open(platform::PushButton*) {}

void Stat_W::ValNulCB_Action(platform::CheckBox*)
{
    // Empty cells of a window that never computed its figures are no zeros.
    if (figuresDate_.isEmpty()) return;
    // Only column 1 changes. With the box ticked, every empty value becomes 0; with it unticked,
    // every 0 turns back into an empty cell. Any other value stays, which matches what
    // AssigneListe2 writes for a zero.
    platform::ListBox* list = ListeGeneraleLB();
    const bool showZeros = ValNulCB()->value();
    for (int row = 0; row < stats::RowCount; ++row) {
        const QString cell = list->cell(row, 1);
        if (showZeros && cell.isEmpty())
            list->setCell(row, 1, QStringLiteral("0"));
        else if (!showZeros && cell == QLatin1String("0"))
            list->setCell(row, 1, QString());
    }
}

void Stat_W::CopyPB_Open(platform::PushButton*) {}

void Stat_W::MenuChoixMD_Open(platform::PopupMenu*) {}

void Stat_W::StaticText1_Open(platform::Label*) {}

bool Stat_W::StaticText1_MouseDown(platform::Label*, int32_t, int32_t)
{
    // Owned by the dashboard, it stays above it, and never above another program's windows. A new
    // one is left hidden until it is owned: it maps once, owned.
    platform::Window::instance<HelpStat_W>(platform::Window::Showing::ByCaller)->showWindow(this);
    return false;
}

void Stat_W::StaticText8_Open(platform::Label*) {}

void Stat_W::GMPST_Open(platform::Label*) {}
