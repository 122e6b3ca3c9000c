/*
 * Builds and drives the patient search window: a form of criteria, a list of matching patients,
 * and a list of the selected patient's evaluations. Controls come from one design table built in
 * two batches, and handlers are bound to them by name. The search action asks patientsearch for
 * SQL, fills the first list and counts each patient's evaluations. Selecting a patient stages his
 * identity on App through handover and fills the second list from the evaluation criteria. App's
 * IDPatientEnCours and IDGrilleEnCours hold the selection in hand and are reset whenever the lists
 * are rebuilt from a search.
 */
#include "patients/RechercheW.h"

#include <QHash>
#include <QPainter>

#include "app/App.h"
#include "app/Constants.h"
#include "app/DatabaseFailure.h"
#include "app/MenuBar1.h"
#include "app/MovedDatabase.h"
#include "app/Pictures.h"
#include "files/Database.h"
#include "patients/HandOver.h"
#include "patients/ListColumns.h"
#include "patients/PatientSearch.h"
#include "platform/Canvas.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"

using platform::Design;

namespace {

namespace Kind = platform::kinds;

// Two carriage returns part the paragraphs of the help tags below.
const QString paragraph = QStringLiteral("\r\r");

// Shared by the button and the group caption, so the caption always quotes the button's real text.
const QString newPatientCaption = QStringLiteral("Créer un nouveau patient et une nouvelle grille");

const QString groupCaption =
    QStringLiteral("Recherchez un patient à l'aide des critères suivants ou cliquez sur le bouton \"") +
    newPatientCaption + QLatin1Char('"');

// Help tags; their paragraphs are parted by an empty line.
const QString helpNewGrille =
    QStringLiteral("Crée une nouvelle grille pour le patient séléctionné.") + paragraph +
    QStringLiteral("Ce bouton n'est actif que lorsqu'un patient est sélectionné dans la liste ci-dessus.") +
    paragraph +
    QStringLiteral(
        "Truc : Vous pouvez également créer une nouvelle grille pour un patient existant en "
        "double-cliquant sur son nom dans la liste ci-dessus.");
const QString helpRecherche =
    QStringLiteral(
        "Cliquez sur ce bouton pour afficher ci-dessous la liste de tous les patients correspondants "
        "aux critères que vous avez entrés dans le formulaire ci-dessus.") +
    paragraph +
    QStringLiteral(
        "Pour afficher la liste de tous vos patients cliquez sur ce bouton sans rien saisir dans le "
        "formulaire ci-dessus.");
const QString helpQuitter =
    QStringLiteral("Quitte le logiciel Tavelor Pro, mais est-ce bien utile de la préciser ? ;-)");
const QString helpVisugrille =
    QStringLiteral("Affiche le détail de la grille sélectionnée dans la liste ci-dessus.") + paragraph +
    QStringLiteral("Vous pouvez également double-cliquer sur la grille pour en visualiser le détail.");
const QString helpNewPatient =
    QStringLiteral(
        "C'est sur ce bouton que vous devez cliquer quand vous utilisez Tavelor Pro pour la première "
        "fois. Ce bouton vous permet de créer un nouveau patient et une nouvelle grille.") +
    paragraph +
    QStringLiteral(
        "De manière générale cliquez sur ce bouton chaque fois que vous désirez créer une grille pour "
        "un nouveau patient.");
const QString helpCourbe =
    QStringLiteral("Affiche la courbe d'évolution du GIR du patient sélectionné.") + paragraph +
    QStringLiteral("Ce bouton n'est actif que lorsqu'un patient est sélectionné dans la liste ci-dessus.");
const QString helpStatistiques = QStringLiteral(
    "Comme son nom l'indique, donne accès à la fenêtre permettant d'obtenir des stats sur "
    "l'ensemble des patients et grilles GIR réalisées avec Tavelor Pro.");
const QString helpVider =
    QStringLiteral("Cliquez ici pour vider toutes les zones de saisie de du formulaire ci-dessus.");
const QString helpDelPatient = QStringLiteral(
    "Permet de supprimer le patient sélectionné dans la liste ci-dessus. Toutes les grilles de ce "
    "patient sont également supprimées définitivement.");
const QString helpDelGrille =
    QStringLiteral("Permet de supprimer définitivement la grille sélectionnée dans la liste ci-dessus.");

// Design values left out of an entry keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The window's controls in the order they are made; positions are window coordinates,
// also for the fields inside the group box.
// clang-format off
const std::vector<platform::Placed>& controlDesigns()
{
    using A = Design::Align;
    // group names the parent of every field placed inside GroupBox1. date is the mask both date
    // fields use, each limited to the ten characters of DD/MM/YYYY.
    const QString group = QStringLiteral("GroupBox1");
    const QString date = QStringLiteral("##/##/####");
    // Built on the first call and kept from then on. Its order is the creation order and also the
    // split point: the first firstGroupSize entries belong to CreateControls0, the rest to
    // CreateControls1.
    static const std::vector<platform::Placed> designs = {
        {"GroupBox1", Kind::GroupBox, {.left = 20, .top = 13, .width = 632, .height = 99, .tabIndex = 0,
            .fontSize = 10, .caption = groupCaption}},
        {"NomEF", Kind::TextField, {.parent = group, .left = 90, .top = 36, .width = 144, .height = 22,
            .tabIndex = 0, .fontSize = 10, .limitText = 50}},
        {"PrenomEF", Kind::TextField, {.parent = group, .left = 283, .top = 36, .width = 136, .height = 22,
            .tabIndex = 1, .fontSize = 10, .limitText = 50}},
        {"StaticText1", Kind::Label, {.parent = group, .left = 243, .top = 37, .width = 37, .height = 20,
            .tabIndex = 2, .fontSize = 10, .caption = QStringLiteral("Prénom")}},
        {"DateEvalEF", Kind::TextField, {.parent = group, .left = 560, .top = 86, .width = 81, .height = 22,
            .tabIndex = 8, .fontSize = 10, .mask = date, .limitText = 10}},
        {"AdresseEF", Kind::TextField, {.parent = group, .left = 90, .top = 61, .width = 551, .height = 22,
            .tabIndex = 4, .fontSize = 10}},
        {"StaticText2", Kind::Label, {.parent = group, .left = 60, .top = 38, .width = 26, .height = 20,
            .tabIndex = 9, .fontSize = 10, .caption = QStringLiteral("Nom")}},
        {"StaticText3", Kind::Label, {.parent = group, .left = 461, .top = 88, .width = 99, .height = 20,
            .tabIndex = 10, .fontSize = 10, .caption = QStringLiteral("Date de l'évaluation")}},
        {"StaticText4", Kind::Label, {.parent = group, .left = 45, .top = 63, .width = 45, .height = 20,
            .tabIndex = 11, .fontSize = 10, .caption = QStringLiteral("Adresse")}},
        {"StaticText45", Kind::Label, {.parent = group, .left = 33, .top = 88, .width = 57, .height = 20,
            .tabIndex = 12, .fontSize = 10, .caption = QStringLiteral("N° Dossier")}},
        {"StaticText46", Kind::Label, {.parent = group, .left = 194, .top = 88, .width = 99, .height = 20,
            .tabIndex = 13, .fontSize = 10, .caption = QStringLiteral("Date de naissance")}},
        {"DossierEF", Kind::TextField, {.parent = group, .left = 90, .top = 86, .width = 96, .height = 22,
            .tabIndex = 5, .fontSize = 10, .limitText = 10}},
        {"StaticText47", Kind::Label, {.parent = group, .left = 370, .top = 88, .width = 40, .height = 20,
            .tabIndex = 14, .fontSize = 10, .caption = QStringLiteral("ou âge")}},
        {"AgeEF", Kind::TextField, {.parent = group, .left = 407, .top = 86, .width = 50, .height = 22,
            .tabIndex = 7, .fontSize = 10, .mask = QStringLiteral("###"), .limitText = 3}},
        {"StaticText70", Kind::Label, {.parent = group, .left = 423, .top = 37, .width = 57, .height = 20,
            .tabIndex = 15, .fontSize = 10, .caption = QStringLiteral("Evaluateur"),
            .alignment = A::Right}},
        {"EvaluateurEF", Kind::TextField, {.parent = group, .left = 483, .top = 36, .width = 158,
            .height = 22, .tabIndex = 3, .fontSize = 10, .limitText = 50}},
        {"DateNaissanceEF", Kind::TextField, {.parent = group, .left = 285, .top = 86, .width = 81,
            .height = 22, .tabIndex = 6, .fontSize = 10, .mask = date, .limitText = 10}},
        {"StaticText50", Kind::Label, {.left = 20, .top = 621, .width = 135, .height = 20, .tabIndex = 7,
            .fontSize = 10, .caption = QStringLiteral("Tavelor Pro v xx - email : "), .alignment = A::Right,
            .lockLeft = false, .lockTop = false, .lockRight = true, .lockBottom = true}},
        // Footer widths grown for our longer support address and web host; the right edge of
        // StaticText48 stays against the logo.
        {"StaticText49", Kind::Label, {.left = 160, .top = 621, .width = 168, .height = 20, .tabIndex = 8,
            .fontSize = 11, .underline = true, .caption = constants::supportMail,
            .lockLeft = false, .lockTop = false, .lockRight = true, .lockBottom = true}},
        {"StaticText48", Kind::Label, {.left = 405, .top = 624, .width = 224, .height = 20, .tabIndex = 9,
            .fontSize = 10, .underline = true,
            .caption = QStringLiteral("En savoir plus sur ") + constants::webHost, .alignment = A::Right,
            .lockLeft = false, .lockTop = false, .lockRight = true, .lockBottom = true}},
        {"Canvas1", Kind::Canvas, {.left = 635, .top = 609, .width = 26, .height = 32, .tabIndex = 10,
            .lockLeft = false, .lockTop = false, .lockRight = true, .lockBottom = true}},
        {"Listbox1", Kind::ListBox, {.left = 20, .top = 185, .width = 632, .height = 159, .tabIndex = 14,
            .lockRight = true}},
        {"NewgrillePatientPB", Kind::PushButton, {.left = 318, .top = 352, .width = 188, .height = 20,
            .tabIndex = 15, .enabled = false, .helpTag = helpNewGrille,
            .caption = QStringLiteral("Créer une nouvelle grille")}},
        {"RecherchePB", Kind::PushButton, {.left = 20, .top = 126, .width = 100, .height = 20, .tabIndex = 16,
            .helpTag = helpRecherche, .caption = QStringLiteral("Rechercher"), .isDefault = true}},
        {"PushButton4", Kind::PushButton, {.left = 92, .top = 574, .width = 80, .height = 20, .tabIndex = 17,
            .helpTag = helpQuitter, .caption = QStringLiteral("Quitter"),
            .lockTop = false, .lockBottom = true}},
        {"Listbox2", Kind::ListBox, {.left = 20, .top = 414, .width = 632, .height = 154, .tabIndex = 18,
            .lockRight = true, .lockBottom = true}},
        {"VisugrillePatientPB", Kind::PushButton, {.left = 283, .top = 574, .width = 369, .height = 20,
            .tabIndex = 20, .enabled = false, .helpTag = helpVisugrille,
            .caption = QStringLiteral("Visualiser la grille sélectionnée dans la liste ci-dessus"),
            .lockTop = false, .lockBottom = true}},
        {"PushButton2", Kind::PushButton, {.left = 330, .top = 126, .width = 322, .height = 20,
            .tabIndex = 19, .helpTag = helpNewPatient, .caption = newPatientCaption}},
        {"StaticText5", Kind::Label, {.left = 20, .top = 163, .width = 325, .height = 20, .tabIndex = 21,
            .fontSize = 10, .bold = true,
            .caption = QStringLiteral("Liste des PATIENTS correspondants à votre recherche :")}},
        {"StaticText6", Kind::Label, {.left = 20, .top = 391, .width = 355, .height = 20, .tabIndex = 22,
            .fontSize = 10, .bold = true,
            .caption = QStringLiteral("Liste des GRILLES du patient sélectionné dans la liste ci-dessus :")}},
        // Made by CreateControls1 from here on.
        {"PushButton1", Kind::PushButton, {.left = 190, .top = 574, .width = 80, .height = 20, .tabIndex = 23,
            .caption = QStringLiteral("Aide"), .lockTop = false, .lockBottom = true}},
        {"StaticText7", Kind::Label, {.left = 387, .top = 163, .width = 266, .height = 20, .tabIndex = 24,
            .fontSize = 10, .caption = QStringLiteral("Conseil : Cliquez sur l'un des patients ci-dessous"),
            .alignment = A::Right}},
        {"StaticText8", Kind::Label, {.left = 370, .top = 391, .width = 282, .height = 20, .tabIndex = 25,
            .fontSize = 10,
            .caption = QStringLiteral("Conseil : Double-cliquez sur une des grilles ci-dessous"),
            .alignment = A::Right}},
        {"StaticText9", Kind::Label, {.left = 45, .top = 352, .width = 259, .height = 20, .tabIndex = 26,
            .fontSize = 10,
            .caption = QStringLiteral("Pour la patient sélectionné dans la liste ci-dessus :"),
            .alignment = A::Right}},
        {"StaticText10", Kind::Label, {.left = 516, .top = 352, .width = 20, .height = 20, .tabIndex = 28,
            .fontSize = 10, .caption = QStringLiteral("ou")}},
        {"VoirCourbePB", Kind::PushButton, {.left = 539, .top = 352, .width = 113, .height = 20,
            .tabIndex = 29, .enabled = false, .helpTag = helpCourbe,
            .caption = QStringLiteral("Voir la courbe")}},
        {"PushButton5", Kind::PushButton, {.left = 218, .top = 127, .width = 99, .height = 20,
            .tabIndex = 30, .helpTag = helpStatistiques, .caption = QStringLiteral("Statistiques")}},
        {"PushButton6", Kind::PushButton, {.left = 134, .top = 126, .width = 68, .height = 20, .tabIndex = 31,
            .helpTag = helpVider, .caption = QStringLiteral("Vider")}},
        {"DelPatientPB", Kind::Canvas, {.left = 20, .top = 352, .width = 16, .height = 16, .tabIndex = 32,
            .enabled = false, .helpTag = helpDelPatient}},
        {"DelGrillePB", Kind::Canvas, {.left = 20, .top = 574, .width = 16, .height = 16, .tabIndex = 33,
            .enabled = false, .helpTag = helpDelGrille,
            .lockLeft = false, .lockTop = false, .lockRight = true, .lockBottom = true}},
    };
    return designs;
}
// clang-format on

#pragma GCC diagnostic pop

constexpr ptrdiff_t firstGroupSize = 30;  // GroupBox1 to StaticText6

// Pads each heading with the given number of leading blanks, so {4, u"Prénom"} becomes "
// Prénom", a blank count of 0 leaving the text as it is.
QStringList headings(const QList<std::pair<int, const char16_t*>>& blanksAndTexts)
{
    QStringList result;
    for (const auto& [blanks, text] : blanksAndTexts)
        result << QString(blanks, QLatin1Char(' ')) + QString::fromUtf16(text);
    return result;
}

// The events of each name, in binding order.
const platform::Bindings& bindings()
{
    using namespace platform;
    // Several entries may share one name, one per event, as for Listbox1 with four. The table is
    // static and handed whole to both build batches.
    static const Bindings table{
        {"GroupBox1", on::mouseDown(&RechercheW::GroupBox1_MouseDown)},
        {"NomEF", on::lostFocus(&RechercheW::NomEF_LostFocus)},
        {"PrenomEF", on::lostFocus(&RechercheW::PrenomEF_LostFocus)},
        {"StaticText1", on::open(&RechercheW::StaticText1_Open)},
        {"DateEvalEF", on::lostFocus(&RechercheW::DateEvalEF_LostFocus)},
        {"StaticText2", on::open(&RechercheW::StaticText2_Open)},
        {"StaticText3", on::open(&RechercheW::StaticText3_Open)},
        {"StaticText4", on::open(&RechercheW::StaticText4_Open)},
        {"StaticText45", on::open(&RechercheW::StaticText45_Open)},
        {"StaticText46", on::open(&RechercheW::StaticText46_Open)},
        {"StaticText47", on::open(&RechercheW::StaticText47_Open)},
        {"StaticText70", on::open(&RechercheW::StaticText70_Open)},
        {"EvaluateurEF", on::lostFocus(&RechercheW::EvaluateurEF_LostFocus)},
        {"DateNaissanceEF", on::lostFocus(&RechercheW::DateNaissanceEF_LostFocus)},
        {"StaticText50", on::mouseDown(&RechercheW::StaticText50_MouseDown)},
        {"StaticText50", on::open(&RechercheW::StaticText50_Open)},
        {"StaticText49", on::mouseDown(&RechercheW::StaticText49_MouseDown)},
        {"StaticText48", on::mouseDown(&RechercheW::StaticText48_MouseDown)},
        {"Canvas1", on::paint(&RechercheW::Canvas1_Paint)},
        {"Canvas1", on::mouseDown(&RechercheW::Canvas1_MouseDown)},
        {"Listbox1", on::cellBackgroundPaint(&RechercheW::Listbox1_CellBackgroundPaint)},
        {"Listbox1", on::doubleClick(&RechercheW::Listbox1_DoubleClick)},
        {"Listbox1", on::change(&RechercheW::Listbox1_Change)},
        {"Listbox1", on::open(&RechercheW::Listbox1_Open)},
        {"NewgrillePatientPB", on::action(&RechercheW::NewgrillePatientPB_Action)},
        {"NewgrillePatientPB", on::open(&RechercheW::NewgrillePatientPB_Open)},
        {"RecherchePB", on::action(&RechercheW::RecherchePB_Action)},
        {"RecherchePB", on::open(&RechercheW::RecherchePB_Open)},
        {"PushButton4", on::action(&RechercheW::PushButton4_Action)},
        {"PushButton4", on::open(&RechercheW::PushButton4_Open)},
        {"Listbox2", on::cellClick(&RechercheW::Listbox2_CellClick)},
        {"Listbox2", on::doubleClick(&RechercheW::Listbox2_DoubleClick)},
        {"Listbox2", on::open(&RechercheW::Listbox2_Open)},
        {"VisugrillePatientPB", on::action(&RechercheW::VisugrillePatientPB_Action)},
        {"VisugrillePatientPB", on::open(&RechercheW::VisugrillePatientPB_Open)},
        {"PushButton2", on::action(&RechercheW::PushButton2_Action)},
        {"PushButton2", on::open(&RechercheW::PushButton2_Open)},
        {"StaticText5", on::open(&RechercheW::StaticText5_Open)},
        {"StaticText6", on::open(&RechercheW::StaticText6_Open)},
        {"PushButton1", on::action(&RechercheW::PushButton1_Action)},
        {"PushButton1", on::open(&RechercheW::PushButton1_Open)},
        {"StaticText7", on::open(&RechercheW::StaticText7_Open)},
        {"StaticText8", on::open(&RechercheW::StaticText8_Open)},
        {"VoirCourbePB", on::action(&RechercheW::VoirCourbePB_Action)},
        {"VoirCourbePB", on::open(&RechercheW::VoirCourbePB_Open)},
        {"PushButton5", on::action(&RechercheW::PushButton5_Action)},
        {"PushButton5", on::open(&RechercheW::PushButton5_Open)},
        {"PushButton6", on::action(&RechercheW::PushButton6_Action)},
        {"PushButton6", on::open(&RechercheW::PushButton6_Open)},
        {"DelPatientPB", on::paint(&RechercheW::DelPatientPB_Paint)},
        {"DelPatientPB", on::mouseDown(&RechercheW::DelPatientPB_MouseDown)},
        {"DelGrillePB", on::paint(&RechercheW::DelGrillePB_Paint)},
        {"DelGrillePB", on::mouseDown(&RechercheW::DelGrillePB_MouseDown)},
    };
    return table;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

void RechercheW::Layout()
{
    MenuBar1::Instance()->attachTo(this);
    platform::WindowSettings s;
    // Width is fixed at 672 by equal minimum and maximum, while the height may grow from 648 to
    // 32000, so the window resizes vertically only.
    s.width = 672;
    s.height = 648;
    s.minWidth = 672;
    s.minHeight = 648;
    s.maxWidth = 672;
    s.maxHeight = 32000;
    s.title = QStringLiteral("Recherche et création de grilles AGGIR");
    s.frame = platform::WindowSettings::Frame::Document;
    s.resizeable = true;
    s.closeButton = true;
    s.minimizeButton = true;
    s.maximizeButton = false;
    s.visible = true;
    s.menuBarVisible = true;
    applySettings(s);
}

void RechercheW::CreateControls()
{
    // The two batches must run in this order, because they build the front and the back of the one
    // design table.
    CreateControls0();
    CreateControls1();
}

void RechercheW::CreateControls0()
{
    const auto& designs = controlDesigns();
    // The first thirty designs, GroupBox1 through StaticText6, form this batch; the count must
    // change with any insertion before StaticText6 in the table.
    platform::build(*this, {designs.begin(), designs.begin() + firstGroupSize}, bindings());

    // Seven headings and seven widths in patientlist order. The IDPat column is 0 wide, so it is
    // hidden yet still holds each row's id.
    Listbox1()->setColumns(headings({{10, u"Nom"},
                                     {4, u"Prénom"},
                                     {2, u"Date de naissance"},
                                     {4, u"Adresse"},
                                     {7, u"N° Dossier"},
                                     {2, u"Nb de grilles"},
                                     {0, u"IDPat"}}),
                           {120, 100, 120, 100, 100, 92, 0});
    // A save finds its patient's row by id, whatever the length of the list.
    Listbox1()->setKeyColumn(patientlist::IDPat);
    // Four columns in evaluationlist order. The GIR column shows GIR and GIRLettre joined, and the
    // IDGrille column is hidden at width 0.
    Listbox2()->setColumns(
        headings({{8, u"Date de l'évaluation"}, {17, u"Evaluateur"}, {20, u"GIR"}, {0, u"IDGrille"}}),
        {200, 232, 200, 0});
}

void RechercheW::CreateControls1()
{
    const auto& designs = controlDesigns();
    platform::build(*this, {designs.begin() + firstGroupSize, designs.end()}, bindings());
}

void RechercheW::Event_Open()
{
    // An evaluation window left open belongs to no patient in hand any more; it is
    // looked up, never made, to be closed.
    if (platform::Window* evaluation = platform::Window::findOpen(QStringLiteral("Window1")))
        evaluation->close();
    // With the lists not yet filled, no patient and no evaluation is in hand until one is chosen.
    App::Instance()->IDPatientEnCours = 0;
    App::Instance()->IDGrilleEnCours = 0;
}

// ---------------------------------------------------------------------------------------
// Control accessors

WINDOW_CONTROL(RechercheW, platform::GroupBox, GroupBox1)
WINDOW_CONTROL(RechercheW, platform::TextField, NomEF)
WINDOW_CONTROL(RechercheW, platform::TextField, PrenomEF)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText1)
WINDOW_CONTROL(RechercheW, platform::TextField, DateEvalEF)
WINDOW_CONTROL(RechercheW, platform::TextField, AdresseEF)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText2)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText3)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText4)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText45)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText46)
WINDOW_CONTROL(RechercheW, platform::TextField, DossierEF)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText47)
WINDOW_CONTROL(RechercheW, platform::TextField, AgeEF)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText70)
WINDOW_CONTROL(RechercheW, platform::TextField, EvaluateurEF)
WINDOW_CONTROL(RechercheW, platform::TextField, DateNaissanceEF)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText50)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText49)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText48)
WINDOW_CONTROL(RechercheW, platform::Canvas, Canvas1)
WINDOW_CONTROL(RechercheW, platform::ListBox, Listbox1)
WINDOW_CONTROL(RechercheW, platform::PushButton, NewgrillePatientPB)
WINDOW_CONTROL(RechercheW, platform::PushButton, RecherchePB)
WINDOW_CONTROL(RechercheW, platform::PushButton, PushButton4)
WINDOW_CONTROL(RechercheW, platform::ListBox, Listbox2)
WINDOW_CONTROL(RechercheW, platform::PushButton, VisugrillePatientPB)
WINDOW_CONTROL(RechercheW, platform::PushButton, PushButton2)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText5)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText6)
WINDOW_CONTROL(RechercheW, platform::PushButton, PushButton1)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText7)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText8)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText9)
WINDOW_CONTROL(RechercheW, platform::Label, StaticText10)
WINDOW_CONTROL(RechercheW, platform::PushButton, VoirCourbePB)
WINDOW_CONTROL(RechercheW, platform::PushButton, PushButton5)
WINDOW_CONTROL(RechercheW, platform::PushButton, PushButton6)
WINDOW_CONTROL(RechercheW, platform::Canvas, DelPatientPB)
WINDOW_CONTROL(RechercheW, platform::Canvas, DelGrillePB)

// ---------------------------------------------------------------------------------------
// Menu items: the one menu bar of the application, shared with this window.

QAction* RechercheW::EditionMenu() const { return MenuBar1::Instance()->item(QStringLiteral("EditionMenu")); }
// Each menu accessor looks its item up by name on the application's one menu bar, so the name must
// match the bar's own, accents included.
QAction* RechercheW::EditionPreferences() const
{
    return MenuBar1::Instance()->item(QStringLiteral("EditionPréférences"));
}
QAction* RechercheW::EditSelectAll() const
{
    return MenuBar1::Instance()->item(QStringLiteral("EditSelectAll"));
}
QAction* RechercheW::UntitledMenu0() const
{
    return MenuBar1::Instance()->item(QStringLiteral("UntitledMenu0"));
}
QAction* RechercheW::EditClear() const { return MenuBar1::Instance()->item(QStringLiteral("EditClear")); }
QAction* RechercheW::EditPaste() const { return MenuBar1::Instance()->item(QStringLiteral("EditPaste")); }
QAction* RechercheW::EditCopy() const { return MenuBar1::Instance()->item(QStringLiteral("EditCopy")); }
QAction* RechercheW::EditCut() const { return MenuBar1::Instance()->item(QStringLiteral("EditCut")); }
QAction* RechercheW::UntitledMenu1() const
{
    return MenuBar1::Instance()->item(QStringLiteral("UntitledMenu1"));
}
QAction* RechercheW::EditUndo() const { return MenuBar1::Instance()->item(QStringLiteral("EditUndo")); }
QAction* RechercheW::FichierMenu() const { return MenuBar1::Instance()->item(QStringLiteral("FichierMenu")); }
QAction* RechercheW::FileQuit() const { return MenuBar1::Instance()->item(QStringLiteral("FileQuit")); }
QAction* RechercheW::UntitledSeparator0() const
{
    return MenuBar1::Instance()->item(QStringLiteral("UntitledSeparator0"));
}
QAction* RechercheW::FichierMiseenpage() const
{
    return MenuBar1::Instance()->item(QStringLiteral("FichierMiseenpage"));
}
QAction* RechercheW::UntitledSeparator() const
{
    return MenuBar1::Instance()->item(QStringLiteral("UntitledSeparator"));
}
QAction* RechercheW::FichierFermer() const
{
    return MenuBar1::Instance()->item(QStringLiteral("FichierFermer"));
}
QAction* RechercheW::FichierStatistiques() const
{
    return MenuBar1::Instance()->item(QStringLiteral("FichierStatistiques"));
}
QAction* RechercheW::FichierPatients() const
{
    return MenuBar1::Instance()->item(QStringLiteral("FichierPatients"));
}
QAction* RechercheW::AProposdeTavelorPro() const
{
    return MenuBar1::Instance()->item(QStringLiteral("AProposdeTavelorPro"));
}

// ---------------------------------------------------------------------------------------
// The search form

bool RechercheW::GroupBox1_MouseDown(platform::GroupBox*, int32_t, int32_t) { return false; }

void RechercheW::NomEF_LostFocus(platform::TextField*)
{
    // The surname is rewritten in capitals as the field is left, so a search run after that
    // matches on the capitalised text.
    NomEF()->setText(platform::upperCase(NomEF()->text()));
}

void RechercheW::PrenomEF_LostFocus(platform::TextField*)
{
    // The first name is rewritten in title case when the field is left, the same as the evaluator
    // field below.
    PrenomEF()->setText(platform::titleCase(PrenomEF()->text()));
}

void RechercheW::EvaluateurEF_LostFocus(platform::TextField*)
{
    EvaluateurEF()->setText(platform::titleCase(EvaluateurEF()->text()));
}

namespace {
// A date field left half typed keeps the focus; only the search reads it as a date.
void keepHalfTypedDate(platform::TextField* field)
{
    // Only an empty field or a full ten-character date lets the focus go; a text of 5 characters
    // pulls it back to the field.
    const qsizetype length = field->text().size();
    if (length != 0 && length != 10) field->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void RechercheW::DateEvalEF_LostFocus(platform::TextField*) { keepHalfTypedDate(DateEvalEF()); }

void RechercheW::DateNaissanceEF_LostFocus(platform::TextField*) { keepHalfTypedDate(DateNaissanceEF()); }

// Bound Open events with nothing to do; these labels keep the captions from the design table.
void RechercheW::StaticText1_Open(platform::Label*) {}
void RechercheW::StaticText2_Open(platform::Label*) {}
void RechercheW::StaticText3_Open(platform::Label*) {}
void RechercheW::StaticText4_Open(platform::Label*) {}
void RechercheW::StaticText45_Open(platform::Label*) {}
void RechercheW::StaticText46_Open(platform::Label*) {}
void RechercheW::StaticText47_Open(platform::Label*) {}
void RechercheW::StaticText70_Open(platform::Label*) {}
void RechercheW::RecherchePB_Open(platform::PushButton*) {}
void RechercheW::PushButton6_Open(platform::PushButton*) {}

namespace {

// "DD/MM/YYYY (age)", or the date alone when no age is stored, built in one text.
QString birthCell(const QString& storedDate, const QString& age)
{
    QString cell;
    // A stored age of "0" is how an empty age is saved, so it shows as no age.
    const bool withAge = !age.isEmpty() && age != QLatin1String("0");
    cell.reserve(10 + (withAge ? age.size() + 3 : 0));
    // Only the two stored lengths are read, YYYY-MM-DD with or without " 00:00:00", and any other
    // length shows no date. For "1942-03-07 00:00:00" and age "81", the cell is "07/03/1942 (81)".
    if (storedDate.size() == 19 || storedDate.size() == 10) {
        cell.append(QStringView(storedDate).mid(8, 2)).append(QLatin1Char('/'));
        cell.append(QStringView(storedDate).mid(5, 2)).append(QLatin1Char('/'));
        cell.append(QStringView(storedDate).left(4));
    }
    if (withAge) cell.append(QLatin1String(" (")).append(age).append(QLatin1Char(')'));
    return cell;
}

// Writes each listed patient's number of evaluations into his row. A list narrowed by
// criteria asks for its own patients only; the list of every patient is counted in one
// pass over the evaluations, a patient with none counting 0.
bool countEvaluations(files::Database& db, bool narrowed, const std::vector<qint64>& ids,
                      std::vector<std::vector<QString>>& rows)
{
    // A narrowed list sends just its own ids; the whole list instead counts every patient in one
    // pass over Grilles.
    if (narrowed) {
        const patientsearch::Query counts = patientsearch::evaluationCountsOf(ids);
        const bool counted = db.select(counts.sql, counts.params, [&](const files::Row& r) {
            // The first field is the position in ids, not a patient id. A position outside the
            // rows is ignored.
            const qint64 position = r.integer(0);
            if (position >= 0 && position < qint64(rows.size()))
                rows[size_t(position)][patientlist::NbGrilles] = QString::number(r.integer(1));
        });
        // No count at all rather than some.
        if (!counted)
            for (auto& cells : rows) cells[patientlist::NbGrilles].clear();
        return counted;
    }
    // Counts of every patient that has evaluations, keyed by id. The reserve only sizes the hash
    // to the listed patients.
    QHash<qint64, qint64> counts;
    counts.reserve(qsizetype(ids.size()));
    if (!db.select(patientsearch::evaluationCounts(), {},
                   [&](const files::Row& r) { counts.insert(r.integer(0), r.integer(1)); }))
        return false;
    // ids and rows were filled together, so index i names the same patient in both. A patient
    // absent from the counts gets 0.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i][patientlist::NbGrilles] = QString::number(counts.value(ids[i], 0));
    return true;
}

}  // namespace

void RechercheW::RecherchePB_Action(platform::PushButton*)
{
    // The criteria are read as they stand; the LostFocus handlers have already changed the case of
    // the surname, first name and evaluator.
    patientsearch::Criteria criteria;
    criteria.evaluateur = EvaluateurEF()->text();
    criteria.dateEvaluation = DateEvalEF()->text();
    criteria.nom = NomEF()->text();
    criteria.prenom = PrenomEF()->text();
    criteria.adresse = AdresseEF()->text();
    criteria.dossier = DossierEF()->text();
    criteria.age = AgeEF()->text();
    criteria.dateNaissance = DateNaissanceEF()->text();
    const patientsearch::Query query = patientsearch::patients(criteria);
    // A date that does not read ends the search before anything changes; the keyboard goes back
    // to it.
    if (query.fault == patientsearch::Fault::DateEvaluation) {
        platform::Ui::current().message(QStringLiteral("La date d'évaluation est incorrecte"));
        DateEvalEF()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // patients checks the evaluation date first, so when both dates are wrong only that message
    // shows.
    if (query.fault == patientsearch::Fault::DateNaissance) {
        platform::Ui::current().message(QStringLiteral("La date de naissance est incorrecte"));
        DateNaissanceEF()->setFocus(Qt::OtherFocusReason);
        return;
    }

    App* app = App::Instance();
    // Emptying a list with a selected row raises its Change: the patient controls follow.
    Listbox1()->deleteAllRows();
    // The evaluation list and the two ids in hand are cleared as well, so nothing from the
    // previous search stays selected.
    Listbox2()->deleteAllRows();
    VisugrillePatientPB()->setEnabled(false);
    app->IDPatientEnCours = 0;
    app->IDGrilleEnCours = 0;

    std::vector<std::vector<QString>> rows;
    std::vector<qint64> ids;
    files::Database& db = *app->BaseAG;
    // Each row becomes the seven cells in patientlist order. Its id goes both into the hidden cell
    // and into ids at the same index, which countEvaluations relies on.
    const bool found = db.select(query.sql, query.params, [&](const files::Row& r) {
        std::vector<QString> cells(patientlist::ColumnCount);
        cells[patientlist::Nom] = r.text(1);
        cells[patientlist::Prenom] = r.text(2);
        // Field 3 is DateNaissance and field 6 is Age, merged into one cell by birthCell.
        cells[patientlist::DateNaissance] = birthCell(r.text(3), r.text(6));
        cells[patientlist::Adresse] = r.text(4);
        cells[patientlist::Dossier] = r.text(5);
        const qint64 id = r.integer(0);
        cells[patientlist::IDPat] = QString::number(id);
        rows.push_back(std::move(cells));
        ids.push_back(id);
    });
    // A query that fails lists nothing and says why: an empty list would read as a file without
    // these patients. Nothing more is asked of the file in this search.
    bool failed = !found;
    // Any rows gathered before the failure are dropped, so a partial list never shows.
    if (failed) {
        rows.clear();
        reportDatabaseFailure(db, QStringLiteral("La recherche des patients n'a pas pu être faite"),
                              moveddatabase::nothingShown,
                              QStringLiteral("La liste reste vide : elle ne dit pas que le fichier n'a "
                                             "aucun patient."));
    }

    // Counting runs only when patients were found; narrows decides between the per-id query and
    // the whole-table count.
    if (!rows.empty() && !countEvaluations(db, patientsearch::narrows(criteria), ids, rows)) {
        // The patients found stay listed with empty counts, unless nothing may be shown from the file.
        if (db.failedOnMovedFile()) {
            // failed is set here too, so the empty list does not go on to say that no patient
            // matches.
            failed = true;
            rows.clear();
        }
        reportDatabaseFailure(db, QStringLiteral("Impossible de compter le nb de grilles"),
                              moveddatabase::nothingShown);
    }

    // Taken before the rows are moved into the list.
    const bool none = rows.empty();
    Listbox1()->addRows(std::move(rows));
    // The no-match message appears only after a search that ran; a failure has already been
    // reported.
    if (none && !failed)
        platform::Ui::current().message(QStringLiteral("Aucun patient ne correspond à votre demande."));
    // The list is sorted by surname, ascending, after the rows are in, by pressing its heading.
    Listbox1()->setColumnSortDirection(patientlist::Nom, Qt::AscendingOrder);
    Listbox1()->pressHeading(patientlist::Nom);
    // Turned off after every search; Listbox1_Change turns it back on once a patient row is
    // selected.
    NewgrillePatientPB()->setEnabled(false);
}

void RechercheW::PushButton6_Action(platform::PushButton*)
{
    // All eight criteria fields are emptied, the two masked dates included, and then the keyboard
    // goes back to the surname.
    for (platform::TextField* field : {NomEF(), PrenomEF(), EvaluateurEF(), AdresseEF(), DossierEF(),
                                       DateNaissanceEF(), AgeEF(), DateEvalEF()})
        field->setText(QString());
    NomEF()->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------
// Patient selection and evaluation list

void RechercheW::Listbox1_Change(platform::ListBox*)
{
    App* app = App::Instance();
    const int row = Listbox1()->listIndex();
    // With no row selected, every patient and evaluation control is turned off and the evaluation
    // in hand is dropped; IDPatientEnCours is not touched here.
    if (row < 0) {
        NewgrillePatientPB()->setEnabled(false);
        VoirCourbePB()->setEnabled(false);
        Listbox2()->deleteAllRows();
        VisugrillePatientPB()->setEnabled(false);
        app->IDGrilleEnCours = 0;
        DelPatientPB()->setEnabled(false);
        DelGrillePB()->setEnabled(false);
        return;
    }

    // The id comes from the row's hidden cell, so the list's sort order does not matter.
    app->IDPatientEnCours = Listbox1()->cell(row, patientlist::IDPat).toLongLong();
    // A patient that cannot be read leaves the identity in hand as it was.
    files::Database& db = *app->BaseAG;
    // unread holds only when the read returned nothing and the database reports an error. A
    // patient row simply not found stages nothing, yet his evaluations are still listed.
    const bool unread = !StagePatientIdentity(app->IDPatientEnCours) && db.error();

    // These turn on whether or not the identity could be read, since a patient row is selected.
    NewgrillePatientPB()->setEnabled(true);
    VoirCourbePB()->setEnabled(true);
    DelPatientPB()->setEnabled(true);
    // The evaluation list is rebuilt from empty for each selection, with view and delete turned
    // off until an evaluation is clicked.
    Listbox2()->deleteAllRows();
    VisugrillePatientPB()->setEnabled(false);
    DelGrillePB()->setEnabled(false);

    // The evaluation criteria as they stand now, not as at the last search.
    const patientsearch::Query evaluations =
        patientsearch::evaluations(app->IDPatientEnCours, EvaluateurEF()->text(), DateEvalEF()->text());
    // A bad evaluation date stops here, leaving the evaluation list empty. After an unreadable
    // patient this check is skipped, and the failure report below speaks instead.
    if (!unread && evaluations.fault != patientsearch::Fault::None) {
        platform::Ui::current().message(QStringLiteral("La date d'évaluation est incorrecte"));
        DateEvalEF()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Once the patient could not be read, the file is not asked again in this selection.
    std::vector<std::vector<QString>> rows;
    // found is false both after an unreadable patient and after a failed query, and either way the
    // branch below runs.
    const bool found = !unread && db.select(evaluations.sql, evaluations.params, [&](const files::Row& r) {
        // Cells follow evaluationlist order: the French date, the evaluator, the GIR text followed
        // directly by GIRLettre, then the hidden IDGrille.
        rows.push_back({app->FrenchDate(r.text(2)), r.text(1), r.text(3) + r.text(4), r.text(0)});
    });
    if (found) {
        Listbox2()->addRows(std::move(rows));
    } else {
        // The list left empty is no history of the patient: no curve is drawn from it.
        VoirCourbePB()->setEnabled(false);
        reportDatabaseFailure(db, QStringLiteral("Les évaluations de ce patient n'ont pas pu être lues"),
                              moveddatabase::nothingShown,
                              QStringLiteral("Leur liste reste vide : elle ne dit pas que ce patient n'en a "
                                             "aucune."));
    }
    // The evaluations are shown oldest first by their date column, pressed after the rows are in.
    Listbox2()->setColumnSortDirection(evaluationlist::DateEvaluation, Qt::AscendingOrder);
    Listbox2()->pressHeading(evaluationlist::DateEvaluation);
}

bool RechercheW::StagePatientIdentity(qint64 patientId)
{
    App& app = *App::Instance();
    // A missing row and a failed read both give false here; Listbox1_Change tells them apart
    // through the database's error.
    const std::optional<handover::PatientRow> patient = handover::readPatient(*app.BaseAG, patientId);
    // App's identity fields change only when a row was read.
    if (patient) handover::stagePatient(app, *patient);
    return patient.has_value();
}

bool RechercheW::Listbox2_CellClick(platform::ListBox*, int32_t row, int32_t, int32_t, int32_t)
{
    // The id comes from the row itself, whatever order the list is in.
    App::Instance()->IDGrilleEnCours = Listbox2()->cell(row, evaluationlist::IDGrille).toLongLong();
    VisugrillePatientPB()->setEnabled(true);
    DelGrillePB()->setEnabled(true);
    return false;
}

bool RechercheW::Listbox1_CellBackgroundPaint(platform::ListBox*, QPainter&, int32_t, int32_t)
{
    // Paints nothing itself.
    return false;
}

void RechercheW::Listbox1_Open(platform::ListBox*) {}

// ---------------------------------------------------------------------------------------
// Footer and pictures

void RechercheW::StaticText50_Open(platform::Label*)
{
    // The version is filled in when the label opens, replacing the "xx" of the design caption.
    StaticText50()->setText(QStringLiteral("Tavelor Pro v ") + platform::shortVersion() +
                            QStringLiteral(" - email : "));
}

// The logo is drawn at the top left of its 26 by 32 canvas, which is locked to the window's bottom
// right.
void RechercheW::Canvas1_Paint(platform::Canvas*, QPainter& g) { g.drawPixmap(0, 0, ImageLogo25()); }

void RechercheW::DelPatientPB_Paint(platform::Canvas*, QPainter& g)
{
    // A picture that is null is not drawn, so the square stays blank; the grid delete square below
    // does the same.
    const QPixmap picture = ImageDelete();
    if (!picture.isNull()) g.drawPixmap(0, 0, picture);
}

void RechercheW::DelGrillePB_Paint(platform::Canvas*, QPainter& g)
{
    const QPixmap picture = ImageDelete();
    if (!picture.isNull()) g.drawPixmap(0, 0, picture);
}

void RechercheW::MettreLeBonDefaut2(int32_t button)
{
    // Only 1, 2 and 3 are accepted: 1 makes the search button the default, 2 the new-grid button
    // and 3 the view button. Any other value leaves all three roles unchanged.
    if (button < 1 || button > 3) return;
    // Each button is set on or off, so exactly one of the three holds the default role afterwards.
    RecherchePB()->setDefaultRole(button == 1);
    NewgrillePatientPB()->setDefaultRole(button == 2);
    VisugrillePatientPB()->setDefaultRole(button == 3);
}

// ---------------------------------------------------------------------------------------
// Bound now; what they do comes with the hand-overs, the deletions, the curve, the
// dashboard, the help window and the footer links.

void RechercheW::NewgrillePatientPB_Open(platform::PushButton*) {}
void RechercheW::PushButton4_Open(platform::PushButton*) {}
void RechercheW::Listbox2_Open(platform::ListBox*) {}
void RechercheW::VisugrillePatientPB_Open(platform::PushButton*) {}
void RechercheW::PushButton2_Open(platform::PushButton*) {}
void RechercheW::StaticText5_Open(platform::Label*) {}
void RechercheW::StaticText6_Open(platform::Label*) {}
void RechercheW::PushButton1_Open(platform::PushButton*) {}
void RechercheW::StaticText7_Open(platform::Label*) {}
void RechercheW::StaticText8_Open(platform::Label*) {}
void RechercheW::PushButton5_Open(platform::PushButton*) {}
