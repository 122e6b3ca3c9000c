#include "stats/Stat_W.h"

#include <QHeaderView>
#include <QPainter>

#include "app/HelpStat_W.h"
#include "platform/CheckBox.h"
#include "platform/ControlKind.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TabPanel.h"
#include "platform/TextField.h"
#include "stats/StatFigures.h"

using platform::Design;

namespace {

using Kind = platform::ControlKind;

struct ControlDesign {
    const char* name;
    Kind kind;
    int page;  // the tab page it stands on; -1 for the panel itself
    Design design;
};

const QString paragraph = QStringLiteral("\r\r");

const QString helpExport =
    QStringLiteral(
        "Cliquez sur ce bouton pour placer le contenu de la liste ci-dessus dans un fichier texte ouvrable "
        "directement par un logiciel de type tableur comme MS Excel par exemple.") +
    paragraph +
    QStringLiteral(
        "Avant de cliquer sur ce bouton choisissez le format du contenu du fichier (Liste ou Tableau) à "
        "l'aide du menu déroulant ci-contre ");
const QString helpCopy =
    QStringLiteral(
        "Cliquez sur ce bouton pour placer le contenu de la liste ci-dessus dans le presse-papier. Puis "
        "collez le résultat dans Excel par exemple.") +
    paragraph +
    QStringLiteral(
        "Avant de cliquer sur ce bouton choisissez dans le menu déroulant ci-contre le format Liste ou "
        "Tableau.");
const QString helpGmp = QStringLiteral(
    " Le GMP (GIR Moyen Pondéré) est calculé à partir des grilles des patients disposant d'une date de "
    "naissance. La formule appliquée pour obtenir le GMP est : (Nbre de GIR 1 x 1000 + Nbre de GIR 2 x 840 + "
    "Nbre de GIR 3 x 660 + Nbre de GIR 4 x 420 + Nbre de GIR 5 x 250 + Nbre de GIR 6 x 70 ) / Nbre de "
    "grilles. Dans cette version du logiciel les valeurs 1000, 840, ... 70 ne sont pas modifiables par "
    "l'utilisateur.");

constexpr QRgb wholeDatabaseShade = 0xD2FFF3;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The controls in the order they are made. "Bottom" controls keep their distance to the
// bottom edge; the panel, the heading and the list stretch with the height.
// clang-format off
const std::vector<ControlDesign>& controlDesigns()
{
    static const std::vector<ControlDesign> designs = {
        {"TabPanel1", Kind::TabPanel, -1, {.left = 20, .top = 14, .width = 643, .height = 559, .tabIndex = 9,
            .lockBottom = true}},
        {"StaticText7", Kind::Label, 0, {.left = 44, .top = 58, .width = 235, .height = 90,
            .caption = QStringLiteral("Répartition des patients par tranche d'âges et par GIR en date du"),
            .multiline = true, .lockBottom = true}},
        {"ListeGeneraleLB", Kind::ListBox, 0, {.left = 44, .top = 111, .width = 595, .height = 355, .tabIndex = 1,
            .lockBottom = true}},
        {"FermerPB", Kind::PushButton, 0, {.left = 44, .top = 539, .width = 80, .height = 20, .tabIndex = 2,
            .helpTag = QStringLiteral("Ferme la fenêtre"), .caption = QStringLiteral("Fermer"),
            .lockTop = false, .lockBottom = true}},
        {"ExportExcelPB", Kind::PushButton, 0, {.left = 486, .top = 539, .width = 153, .height = 20,
            .tabIndex = 3, .helpTag = helpExport, .caption = QStringLiteral("Exporter vers Fichier"),
            .lockTop = false, .lockBottom = true}},
        {"DateLastGrilleEF", Kind::TextField, 0, {.left = 285, .top = 69, .width = 81, .height = 22,
            .tabIndex = 4,
            .helpTag = QStringLiteral("Entrez ici la date à laquelle vous désirez connaitre la répartition des "
                                      "GIR de vos patients."),
            .fontSize = 10, .mask = QStringLiteral("##/##/####"), .limitText = 10}},
        {"PushButton5", Kind::PushButton, 0, {.left = 378, .top = 69, .width = 80, .height = 20, .tabIndex = 5,
            .caption = QStringLiteral("Afficher"), .isDefault = true}},
        {"ValNulCB", Kind::CheckBox, 0, {.left = 470, .top = 68, .width = 149, .height = 20, .tabIndex = 6,
            .fontSize = 10, .caption = QStringLiteral("Voir les valeurs nulles")}},
        {"CopyPB", Kind::PushButton, 0, {.left = 247, .top = 539, .width = 225, .height = 20, .tabIndex = 7,
            .helpTag = helpCopy, .caption = QStringLiteral("Mettre dans le Presse-papier"),
            .lockTop = false, .lockBottom = true}},
        {"MenuChoixMD", Kind::PopupMenu, 0, {.left = 136, .top = 540, .width = 104, .height = 20, .tabIndex = 8,
            .helpTag = QStringLiteral("Choisissez le mode de copie dans le presse-papier"),
            .items = {QStringLiteral("Liste"), QStringLiteral("Tableau")}, .listIndex = 0,
            .lockTop = false, .lockBottom = true}},
        {"StaticText1", Kind::Label, 0, {.left = 136, .top = 510, .width = 415, .height = 20, .bold = true,
            .underline = true,
            .caption = QStringLiteral("Cliquez ici pour savoir comment interpréter cette liste ?"),
            .textColor = 0x0000FF, .lockTop = false, .lockBottom = true}},
        {"StaticText8", Kind::Label, 1, {.left = 46, .top = 84, .width = 577, .height = 95,
            .caption = QStringLiteral("D'autres stats peuvent être intégrées dans Tavelor Pro si cela vous "
                                      "paraît nécessaire. Par exemple le GMPS, PMP .... Qui n'en veut ?"),
            .multiline = true}},
        {"GMPST", Kind::Label, 0, {.left = 44, .top = 478, .width = 584, .height = 20, .helpTag = helpGmp,
            .bold = true, .caption = QStringLiteral("GMP (GIR Moyen Pondéré) : "),
            .lockTop = false, .lockBottom = true}},
    };
    return designs;
}
// clang-format on

#pragma GCC diagnostic pop

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

void Stat_W::Layout()
{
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
    for (const ControlDesign& c : controlDesigns()) {
        QWidget* w = platform::makeControl(c.kind);
        add(w, QString::fromLatin1(c.name), c.design);
        if (c.kind == Kind::TabPanel)
            TabPanel1()->setPages({QStringLiteral("Tableau de bord"), QStringLiteral("GMPS - PMP")});
        else
            TabPanel1()->addToPage(c.page, w);
    }

    platform::ListBox* list = ListeGeneraleLB();
    list->setColumns({QString(), QString()}, {});
    list->setHeadingsVisible(false);
    // No widths given: the two columns share the list, and the user cannot resize them.
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    std::vector<std::vector<QString>> rows;
    for (int row = 0; row < stats::RowCount; ++row) rows.push_back({stats::rowLabel(row), QString()});
    list->addRows(std::move(rows));

    // Events are bound once every design value is in place, so building raises none.
    list->onCellBackgroundPaint = [this](QPainter& g, int row, int column, QSize size) {
        return ListeGeneraleLB_CellBackgroundPaint(ListeGeneraleLB(), g, row, column, size);
    };
    connect(FermerPB(), &platform::PushButton::action, this, [this] { FermerPB_Action(FermerPB()); });
    onOpen([this] { FermerPB_Open(FermerPB()); });
    connect(ExportExcelPB(), &platform::PushButton::action, this,
            [this] { ExportExcelPB_Action(ExportExcelPB()); });
    onOpen([this] { ExportExcelPB_Open(ExportExcelPB()); });
    onOpen([this] { DateLastGrilleEF_Open(DateLastGrilleEF()); });
    connect(DateLastGrilleEF(), &platform::TextField::lostFocus, this,
            [this] { DateLastGrilleEF_LostFocus(DateLastGrilleEF()); });
    connect(PushButton5(), &platform::PushButton::action, this,
            [this] { PushButton5_Action(PushButton5()); });
    onOpen([this] { PushButton5_Open(PushButton5()); });
    connect(ValNulCB(), &platform::CheckBox::action, this, [this] { ValNulCB_Action(ValNulCB()); });
    connect(CopyPB(), &platform::PushButton::action, this, [this] { CopyPB_Action(CopyPB()); });
    onOpen([this] { CopyPB_Open(CopyPB()); });
    onOpen([this] { MenuChoixMD_Open(MenuChoixMD()); });
    onOpen([this] { StaticText1_Open(StaticText1()); });
    connect(StaticText1(), &platform::Label::mouseDown, this,
            [this](QPoint p) { StaticText1_MouseDown(StaticText1(), p.x(), p.y()); });
    onOpen([this] { StaticText8_Open(StaticText8()); });
    onOpen([this] { GMPST_Open(GMPST()); });
}

// ---------------------------------------------------------------------------------------
// Control accessors

#define STAT_W_CONTROL(Type, Name) \
    platform::Type* Stat_W::Name() const { return controlAs<platform::Type>(QStringLiteral(#Name)); }

STAT_W_CONTROL(TabPanel, TabPanel1)
STAT_W_CONTROL(Label, StaticText7)
STAT_W_CONTROL(ListBox, ListeGeneraleLB)
STAT_W_CONTROL(PushButton, FermerPB)
STAT_W_CONTROL(PushButton, ExportExcelPB)
STAT_W_CONTROL(TextField, DateLastGrilleEF)
STAT_W_CONTROL(PushButton, PushButton5)
STAT_W_CONTROL(CheckBox, ValNulCB)
STAT_W_CONTROL(PushButton, CopyPB)
STAT_W_CONTROL(PopupMenu, MenuChoixMD)
STAT_W_CONTROL(Label, StaticText1)
STAT_W_CONTROL(Label, StaticText8)
STAT_W_CONTROL(Label, GMPST)

#undef STAT_W_CONTROL

// ---------------------------------------------------------------------------------------
// Handlers that act on the window alone

bool Stat_W::ListeGeneraleLB_CellBackgroundPaint(platform::ListBox*, QPainter& g, int32_t row, int32_t,
                                                 QSize size)
{
    if (row < stats::WholeDatabaseRows)
        g.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgb(wholeDatabaseShade));
    // The list's own drawing (the selected row's highlight) stays in force.
    return false;
}

void Stat_W::FermerPB_Action(platform::PushButton*) { close(); }

void Stat_W::FermerPB_Open(platform::PushButton*) {}

void Stat_W::ExportExcelPB_Open(platform::PushButton*) {}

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
    HelpStat_W::Instance()->showWindow();
    return false;
}

void Stat_W::StaticText8_Open(platform::Label*) {}

void Stat_W::GMPST_Open(platform::Label*) {}
