/*
 * Tests the GIR-curve window (Courbe), opened from the patient search window RechercheW. Each test
 * seeds three patients and their evaluations through the AppFixture app in SetUp, selects a
 * patient with selectPatient, then presses the curve button with voirLaCourbe. It then checks the
 * window's identity fields, its points in calendar order, the painted canvas pixels, the layout
 * after a resize, the readability of the fields and how the window closes. Helpers read list
 * columns and grab the canvas as an RGB32 image, then probe it for the red point colour and the
 * blue line colour.
 */
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "files/Database.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "platform/Canvas.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "stats/Courbe.h"
#include "support/AppFixture.h"
#include "support/Mouse.h"

using courbe::Point;

namespace {

// Opaque colours as QRgb with alpha FF; RGB32 images return alpha FF from pixel(), so exact
// equality with these constants works.
const QRgb red = 0xFFFF0000;
const QRgb blue = 0xFF0000FF;

// DUPONT's four evaluations sort, as text, in no calendar order; LEDUC has one, MARTIN none.
const struct {
    int id;
    const char* nom;
    const char* prenom;
    const char* adresse;
    const char* dossier;
    // A default QVariant binds as SQL NULL; LEDUC's date of birth then shows as an empty field.
    QVariant dateNaissance;
    // MARTIN's age 0 shows as an empty AgeEF in the curve window, not as "0".
    int age;
} patients[] = {
    {1, "DUPONT", "Jean", "12 rue des Lilas", "A100", "1935-02-03 00:00:00", 85},
    {2, "LEDUC", "Paul", "5 avenue Foch", "B200", QVariant(), 88},
    {3, "MARTIN", "Zoé", "1 rue Basse", "C300", QVariant(), 0},
};

// DUPONT's ids 11 to 14 follow neither calendar nor text order; an empty lettre adds nothing to
// the GIR, so 5 with "B" gives "5B" but 3 gives "3".
const struct {
    int id;
    int patient;
    const char* date;
    int gir;
    const char* lettre;
} grilles[] = {
    {11, 1, "2014-01-15 00:00:00", 5, "B"}, {12, 1, "2015-12-03 00:00:00", 3, ""},
    {13, 1, "2014-06-20 00:00:00", 4, ""},  {14, 1, "2016-03-01 00:00:00", 2, ""},
    {21, 2, "2019-03-12 00:00:00", 6, "A"},
};

// DUPONT's points in calendar order, dates day first, GIR joined to its letter.
const std::vector<Point> dupontCurve = {
    {"15/01/2014", "5B"}, {"20/06/2014", "4"}, {"03/12/2015", "3"}, {"01/03/2016", "2"}};

// Collects the displayed text of column c for every row, top to bottom.
QStringList column(platform::ListBox* list, int c)
{
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r) texts << list->cell(r, c);
    return texts;
}

// What the canvas shows now, painted as the screen would.
QImage canvasImage(Courbe* courbe)
{
    // grab() renders through the widget's own paint, so the image reflects the current paint code;
    // RGB32 makes every pixel opaque for exact comparison.
    return courbe->GraphCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Searches a 5x5 square centred on (x, y), so a point drawn up to 2 pixels off still counts; x and
// y must lie at least 2 pixels inside the image.
bool redDotAt(const QImage& image, int x, int y)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (image.pixel(x + dx, y + dy) == red) return true;
    return false;
}

// Counts exact matches only, so antialiased edges of another colour are not counted.
int countOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

class CourbeWindow : public AppFixture {
protected:
    // Rows are inserted and committed before RechercheW searches, so the search reads all three
    // patients.
    void SetUp() override
    {
        ASSERT_TRUE(startApp());
        files::Database& db = *app->BaseAG;
        for (const auto& p : patients)
            ASSERT_TRUE(
                db.execute("insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, "
                           "Age) values (?, ?, ?, ?, ?, ?, ?)",
                           {p.id, p.nom, p.prenom, p.adresse, p.dossier, p.dateNaissance, p.age}));
        for (const auto& g : grilles)
            ASSERT_TRUE(
                db.execute("insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
                           "GIRLettre) values (?, ?, 'Martin', ?, ?, ?)",
                           {g.id, g.patient, g.date, g.gir, g.lettre}));
        ASSERT_TRUE(db.commit());
        w = RechercheW::Instance();
        w->RecherchePB()->push();
        // Every later helper relies on all three patients being listed.
        ASSERT_EQ(w->Listbox1()->rowCount(), 3);
    }

    void selectPatient(const QString& nom)
    {
        const int row = w->Listbox1()->rowWithCell(patientlist::Nom, nom);
        ASSERT_GE(row, 0);
        // The check on listIndex confirms the selection moved, since the curve button acts on the
        // selected row.
        clickRow(w->Listbox1(), row);
        ASSERT_EQ(w->Listbox1()->listIndex(), row);
    }

    Courbe* voirLaCourbe()
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void.
        EXPECT_TRUE(w->VoirCourbePB()->isEnabled());
        w->VoirCourbePB()->push();
        // nullptr when no Courbe window is open; callers check it.
        return platform::Window::findOpen<Courbe>();
    }

    QStringList identity(Courbe* c) const
    {
        // Age comes before date of birth in this list, and every expected identity follows that
        // order.
        return {c->NomEF()->text(),     c->PrenomEF()->text(), c->AdresseEF()->text(),
                c->DossierEF()->text(), c->AgeEF()->text(),    c->DateNaissanceEF()->text()};
    }

    RechercheW* w = nullptr;
};

}  // namespace

TEST_F(CourbeWindow, OpensBesideThePatientFileWithTheIdentityAndTheEvaluationsInCalendarOrder)
{
    selectPatient("DUPONT");
    // The list keeps its text order, day first.
    EXPECT_EQ(column(w->Listbox2(), 0),
              (QStringList{"01/03/2016", "03/12/2015", "15/01/2014", "20/06/2014"}));

    Courbe* c = voirLaCourbe();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isHidden());
    EXPECT_EQ(c->windowModality(), Qt::NonModal);
    EXPECT_TRUE(ui->modalWindows.isEmpty());
    EXPECT_EQ(c->windowTitle(), "Courbe d'évolution du GIR");
    // The stored "1935-02-03 00:00:00" shows day first as 03/02/1935.
    EXPECT_EQ(identity(c), (QStringList{"DUPONT", "Jean", "12 rue des Lilas", "A100", "85", "03/02/1935"}));
    EXPECT_EQ(c->points(), dupontCurve);
    // Opening the curve leaves the list in its text order.
    EXPECT_EQ(column(w->Listbox2(), 0),
              (QStringList{"01/03/2016", "03/12/2015", "15/01/2014", "20/06/2014"}));

    // 15/01/2014 (5B) first, 01/03/2016 (2) last.
    const QImage image = canvasImage(c);
    // The canvas size at the window's default 672x478.
    ASSERT_EQ(image.size(), QSize(632, 258));
    // x steps by 180 from 60; y grows 35 per GIR step down: GIR 5 at 68, then 4 at 103, 3 at 138
    // and 2 at 173.
    EXPECT_TRUE(redDotAt(image, 60, 68));
    EXPECT_TRUE(redDotAt(image, 240, 103));
    EXPECT_TRUE(redDotAt(image, 420, 138));
    EXPECT_TRUE(redDotAt(image, 600, 173));
    // (150, 85) is the midpoint of the first two dots (60, 68) and (240, 103), so a blue line
    // joins them.
    EXPECT_EQ(image.pixel(150, (68 + 103) / 2), blue);
}

TEST_F(CourbeWindow, TheButtonSortsTheListBeforeTheCurveReadsIt)
{
    selectPatient("DUPONT");
    // A save appends its evaluation at the end of the list, out of order.
    w->Listbox2()->addRow({"02/01/2013", "Martin", "1", "15"});
    Courbe* c = voirLaCourbe();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(column(w->Listbox2(), 0),
              (QStringList{"01/03/2016", "02/01/2013", "03/12/2015", "15/01/2014", "20/06/2014"}));
    std::vector<Point> expected = dupontCurve;
    expected.insert(expected.begin(), Point{"02/01/2013", "1"});
    EXPECT_EQ(c->points(), expected);
}

TEST_F(CourbeWindow, PressingAgainForAnotherPatientShowsThatPatientAtOnceInTheSameWindow)
{
    selectPatient("DUPONT");
    Courbe* first = voirLaCourbe();
    ASSERT_NE(first, nullptr);
    // A dynamic property on the canvas; a rebuilt window or canvas would lack it, and toBool()
    // would return false.
    first->GraphCanvas()->setProperty("seen", true);

    selectPatient("LEDUC");
    Courbe* second = voirLaCourbe();
    EXPECT_EQ(second, first) << "one curve window at a time";
    EXPECT_TRUE(second->GraphCanvas()->property("seen").toBool()) << "not rebuilt";
    EXPECT_EQ(identity(second), (QStringList{"LEDUC", "Paul", "5 avenue Foch", "B200", "88", ""}));
    EXPECT_EQ(second->points(), (std::vector<Point>{{"12/03/2019", "6A"}}));
    const QImage image = canvasImage(second);
    // A single GIR 6 point sits 35 pixels above GIR 5's 68; with one point no blue line is drawn.
    EXPECT_EQ(image.pixel(60, 33), red);
    EXPECT_EQ(countOf(image, blue), 0);

    // A patient with no evaluation: the scale alone, under that patient's name.
    selectPatient("MARTIN");
    voirLaCourbe();
    // No date of birth and age 0 give two empty fields.
    EXPECT_EQ(identity(second), (QStringList{"MARTIN", "Zoé", "1 rue Basse", "C300", "", ""}));
    EXPECT_TRUE(second->points().empty());
    EXPECT_EQ(countOf(canvasImage(second), red), 0);
}

// The identity in hand lags behind the list after a rename is saved, or once a new patient
// is begun; the curve still names the patient whose points it draws, or no one.
TEST_F(CourbeWindow, TheIdentityIsTakenFromTheSelectedPatientWhenThePointsAre)
{
    files::Database& db = *app->BaseAG;
    selectPatient("DUPONT");
    // The rename is committed after selection but before the press, so the identity must come from
    // the Patients row at press time.
    ASSERT_TRUE(db.execute("update Patients set Nom = 'DURAND' where IDPat = 1", {}));
    ASSERT_TRUE(db.commit());
    app->PrenomDB.clear();  // as a new patient begun empties the texts
    Courbe* c = voirLaCourbe();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(identity(c), (QStringList{"DURAND", "Jean", "12 rue des Lilas", "A100", "85", "03/02/1935"}));
    EXPECT_EQ(c->points(), dupontCurve);

    // LEDUC's row vanished meanwhile: his points show under no name, never under DURAND's.
    selectPatient("LEDUC");
    ASSERT_TRUE(db.execute("delete from Patients where IDPat = 2", {}));
    ASSERT_TRUE(db.commit());
    voirLaCourbe();
    // The selected row no longer exists, so every identity field is empty while the points still
    // come from the list.
    EXPECT_EQ(identity(c), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(c->points(), (std::vector<Point>{{"12/03/2019", "6A"}}));
}

TEST_F(CourbeWindow, APaintReadsNoOtherWindow)
{
    selectPatient("DUPONT");
    Courbe* c = voirLaCourbe();
    ASSERT_NE(c, nullptr);
    w->close();
    // Flushing deferred deletes destroys the closed RechercheW before the paint.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app->IDPatientEnCours = 1;
    app->IDGrilleEnCours = 12;

    // The grab paints the canvas; the checks below require that painting recreates no RechercheW
    // and leaves both current ids unchanged.
    const QImage image = canvasImage(c);
    EXPECT_EQ(platform::Window::findOpen<RechercheW>(), nullptr) << "no patient-file window made by a paint";
    EXPECT_EQ(app->IDPatientEnCours, 1);
    EXPECT_EQ(app->IDGrilleEnCours, 12);
    EXPECT_TRUE(redDotAt(image, 600, 173));
    EXPECT_EQ(identity(c)[0], "DUPONT");
}

TEST_F(CourbeWindow, LayoutFieldsAndResizing)
{
    selectPatient("DUPONT");
    Courbe* c = voirLaCourbe();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->minimumSize(), QSize(672, 478));
    EXPECT_EQ(c->size(), QSize(672, 478));
    EXPECT_FALSE(c->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(c->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(c->windowFlags() & Qt::WindowCloseButtonHint);

    EXPECT_EQ(c->GroupBox1()->title(), "Patient");
    EXPECT_TRUE(c->GroupBox1()->font().bold());
    EXPECT_TRUE(c->StaticText9()->font().bold());
    EXPECT_EQ(c->StaticText9()->text(), "Courbe d'évolution du GIR du patient");
    const std::pair<platform::Label*, const char*> labels[] = {{c->StaticText1(), "Prénom"},
                                                               {c->StaticText2(), "Nom"},
                                                               {c->StaticText4(), "Adresse"},
                                                               {c->StaticText5(), "N° Dossier"},
                                                               {c->StaticText6(), "Date de naissance"},
                                                               {c->StaticText7(), "ou âge"}};
    for (const auto& [label, caption] : labels) {
        EXPECT_EQ(label->text(), QString::fromUtf8(caption));
        EXPECT_FALSE(label->font().bold()) << caption;
    }
    const std::pair<platform::TextField*, int> fields[] = {{c->NomEF(), 50},    {c->PrenomEF(), 50},
                                                           {c->AdresseEF(), 0}, {c->DossierEF(), 10},
                                                           {c->AgeEF(), 3},     {c->DateNaissanceEF(), 10}};
    for (const auto& [field, limit] : fields) {
        EXPECT_FALSE(field->isEnabled());
        // AdresseEF's limit is 0 while the other fields each have a positive limit.
        EXPECT_EQ(field->limitText(), limit);
        EXPECT_FALSE(field->font().bold());
    }
    EXPECT_EQ(c->GraphCanvas()->focusPolicy(), Qt::NoFocus);

    // The canvas follows the window; "Fermer" keeps to the bottom right; the rest stays.
    const QRect group = c->GroupBox1()->geometry();
    const QRect nom = c->NomEF()->geometry();
    EXPECT_EQ(c->GraphCanvas()->geometry(), QRect(20, 169, 632, 258));
    EXPECT_EQ(c->PushButton1()->geometry(), QRect(572, 439, 80, 20));
    c->resize(900, 700);
    // Resizing by 228x222 grows the canvas from 632x258 to 860x480, and moves the button by the
    // same amounts: 572+228=800, 439+222=661.
    EXPECT_EQ(c->GraphCanvas()->geometry(), QRect(20, 169, 860, 480));
    EXPECT_EQ(c->PushButton1()->geometry(), QRect(800, 661, 80, 20));
    EXPECT_EQ(c->GroupBox1()->geometry(), group);
    EXPECT_EQ(c->NomEF()->geometry(), nom);
    EXPECT_EQ(c->StaticText9()->geometry(), QRect(25, 147, 325, 20));

    // Redrawn whole at the new size: the last point at 60 + 3 x (770 / 3).
    const QImage image = canvasImage(c);
    ASSERT_EQ(image.size(), QSize(860, 480));
    // (860-90)/3 = 256 in integer division, so the last point is at x 828; GIR 2 is at y 350. At
    // the default width, (632-90)/3 = 180 gives x 600.
    EXPECT_TRUE(redDotAt(image, 60 + 3 * 256, 480 - 50 - 80));
    // The canvas's far corner pixel must be opaque black after the resize.
    EXPECT_EQ(image.pixel(859, 479), 0xFF000000);
}

namespace {

// The contrast ratio of two colours, from their relative luminances (1:1 to 21:1).
double contrast(QColor a, QColor b)
{
    // Relative luminance of sRGB: each channel is linearised, then weighted with green counting
    // most.
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // White against black gives (1+0.05)/(0+0.05) = 21; two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// The identity only shows the patient: the fields take no input, yet read as text, dark on
// white, as drawn on screen.
TEST_F(CourbeWindow, TheIdentityFieldsTakeNoInputAndReadDarkOnWhite)
{
    selectPatient("DUPONT");
    Courbe* c = voirLaCourbe();
    ASSERT_NE(c, nullptr);
    for (platform::TextField* field :
         {c->NomEF(), c->PrenomEF(), c->AdresseEF(), c->DossierEF(), c->DateNaissanceEF(), c->AgeEF()}) {
        SCOPED_TRACE(field->objectName().toStdString() + " \"" + field->text().toStdString() + "\"");
        // DUPONT fills every field, so each one has drawn text to measure.
        ASSERT_FALSE(field->text().isEmpty());
        EXPECT_FALSE(field->isEnabled());
        const QPalette& palette = field->palette();
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Base).name(), "#ffffff");
        // 4.5 is the minimum ratio required between the disabled text colour and white.
        EXPECT_GE(contrast(palette.color(QPalette::Disabled, QPalette::Text), Qt::white), 4.5);

        // Drawn: the most common colour inside the frame is the background; the text's
        // strongest pixel stands out from it.
        const QImage image = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QHash<QRgb, int> counts;
        // A 3-pixel margin is skipped on each side to leave the frame out of the count.
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x) ++counts[image.pixel(x, y)];
        QRgb background = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(background)) background = it.key();
        EXPECT_EQ(QColor(background).name(), "#ffffff");
        // Starts at 1, the lowest possible ratio.
        double strongest = 1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            strongest = std::max(strongest, contrast(QColor(it.key()), QColor(background)));
        EXPECT_GE(strongest, 4.5);
    }
}

TEST_F(CourbeWindow, FermerAndReturnCloseTheWindowAndTheNextPressMakesANewOne)
{
    selectPatient("DUPONT");
    Courbe* c = voirLaCourbe();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->PushButton1()->text(), "Fermer");
    click(c->PushButton1());
    EXPECT_EQ(platform::Window::findOpen<Courbe>(), nullptr);
    // Flushing deferred deletes lets the closed window be destroyed, so the next press must build
    // a new one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    selectPatient("LEDUC");
    c = voirLaCourbe();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(identity(c)[0], "LEDUC");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return is sent straight to the window and must close it as Fermer does.
    QApplication::sendEvent(c, &press);
    EXPECT_EQ(platform::Window::findOpen<Courbe>(), nullptr);

    // A click in the group box does nothing.
    selectPatient("DUPONT");
    c = voirLaCourbe();
    click(c->GroupBox1());
    EXPECT_EQ(platform::Window::findOpen<Courbe>(), c);
    EXPECT_EQ(identity(c)[0], "DUPONT");
}
