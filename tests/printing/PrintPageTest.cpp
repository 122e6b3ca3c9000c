/*
 * Tests printing the evaluation form, through the print button of the form and the dialogs a
 * scripted Ui answers. PrintPage replaces the page opener with a RecordingPage, so each print
 * fills `drawn` with the texts, shapes and pictures of the page, and the tests find them by their
 * exact place on the page. PrintDialogUi records the page layout each dialog opened with, and
 * applies the user's choice only to a confirmed print dialog. PrintToFile puts the real opener
 * back, so a confirmed print writes a PDF, and checks what becomes of the file when the print
 * fails, is refused or runs under other permissions. PdfFileName checks the file name proposed for
 * the PDF. SetUp must install the scripted Ui before startApp, and TearDown puts the real opener
 * back.
 */
#include <sys/inotify.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <optional>

#include "app/PageSetupText.h"
#include "app/Pictures.h"
#include "files/Database.h"
#include "files/FailedWrite.h"
#include "form/Window1.h"
#include "platform/CheckBox.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "printing/EvaluationPage.h"
#include "printing/PrintWindow.h"
#include "printing/PrintWindowLayout.h"
#include "printing/PrinterPage.h"
#include "printing/RecordingPage.h"
#include "support/AppFixture.h"
#include "support/FileOpens.h"
#include "support/FullDisk.h"
#include "support/HardLink.h"
#include "support/ModalAnswerer.h"
#include "support/OrdinaryUser.h"

namespace {

// The colours the drawings are expected to record. Each is compared as it stands with a drawing's
// settings.colour.
constexpr QRgb kGrey = 0x808080;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kRed = 0xFF0000;

// The small-page message, compared character for character, its two \r included, so its wording
// here must match the program's.
const QString kSmallPage = QString::fromUtf8(
    "Les dimensions de la zone d'impression sont inféreures à la taille de la fenêtre.\r\r"
    "La page sera réduite pour tenir dans la zone d'impression.");

// A print dialog that records what it opened with and, when confirmed, applies what the user
// chose in it; `whileMessage` runs while a message shows.
class PrintDialogUi : public ScriptedUi {
public:
    // The printer's page layout at each opening of the print dialog, in order, taken before the
    // scripted answer or the user's choice can change it.
    QList<QPageLayout> openedWith;
    // The printer's page layout at each opening of the page set-up dialog ("Mise en page ...").
    QList<QPageLayout> pageSetupOpenedWith;
    // What the user changes in the print dialog. It is applied to the printer only when the dialog
    // is confirmed.
    std::function<void(QPrinter&)> userChoice;
    // Runs before a message is recorded, so a test can look at the files while the program waits
    // on a message in the middle of a print.
    std::function<void()> whileMessage;

    // Records the layout first and then lets ScriptedUi give its scripted answer.
    bool pageSetup(QPrinter& printer, QWidget* parent) override
    {
        pageSetupOpenedWith << printer.pageLayout();
        return ScriptedUi::pageSetup(printer, parent);
    }

    // The hook runs before ScriptedUi records the text, so what it sees is the state of the print
    // at the moment the message would show.
    void message(const QString& text) override
    {
        if (whileMessage) whileMessage();
        ScriptedUi::message(text);
    }

    // Records the layout the program handed in before the user's choice is applied, so openedWith
    // shows what every print starts from.
    bool printDialog(QPrinter& printer, QWidget* parent, const QString& pdfFile,
                     const platform::FileRefusal& refusal = {}) override
    {
        openedWith << printer.pageLayout();
        // A cancelled dialog leaves the printer as the program gave it, because userChoice runs
        // only when confirmed is true.
        const bool confirmed = ScriptedUi::printDialog(printer, parent, pdfFile, refusal);
        if (confirmed && userChoice) userChoice(printer);
        return confirmed;
    }
};

// Codes every row: A by "Aucun adverbe ne pose pb", B by "S", C by "NE FAIT PAS".
void code(Window1* form, const char (&levels)[25])
{
    // One letter per row for the 24 rows. The literal's 24 letters and its terminator make the
    // array size 25. A letter other than A, B or C leaves its row as it was. Boxes are only ever
    // set to true here, so two calls on one form add their ticks together. For example, "ACB..."
    // ticks aucunpbcb(0), nefaitpascb(1) and spontanementcb(2).
    for (int r = 0; r < 24; ++r) {
        switch (levels[r]) {
            case 'A':
                form->aucunpbcb(r)->setValue(true);
                break;
            case 'B':
                form->spontanementcb(r)->setValue(true);
                break;
            case 'C':
                form->nefaitpascb(r)->setValue(true);
                break;
            default:
                break;
        }
    }
}

// Only the birth date and the age vary between tests. The other six fields are fixed, so the name,
// address, file number, evaluation date and evaluator lines come out with known texts. The
// evaluation date 03/04/2024 is the one the proposed PDF name carries, as "03-04-2024".
void fillIdentity(Window1* form, const QString& dateNaissance, const QString& age)
{
    form->NomEF()->setText(QStringLiteral("DUPONT"));
    form->PrenomEF()->setText(QString::fromUtf8("Hélène"));
    form->DateNaissanceEF()->setText(dateNaissance);
    form->AgeEF()->setText(age);
    form->AdresseEF()->setText(QStringLiteral("12 rue des Lilas, Lyon"));
    form->DossierEF()->setText(QStringLiteral("D-0042"));
    form->DateEvalEF()->setText(QStringLiteral("03/04/2024"));
    form->EvaluateurEF()->setText(QStringLiteral("Martin"));
}

// Records every page instead of printing it: each print goes through PrintDialogUi, and each page
// opened is a RecordingPage of pageSize that writes into drawn.
class PrintPage : public AppFixture {
protected:
    // Not owning: `ui` owns the PrintDialogUi this points to, from SetUp on.
    PrintDialogUi* dialog = nullptr;
    Window1* form = nullptr;
    // Holds the drawings of the last page opened only, because the opener clears it at each page.
    std::vector<Drawn> drawn;
    // Stays 0 when a print stops before any page is opened, as a cancelled dialog does.
    int pagesOpened = 0;
    // The size, in points, that the RecordingPage reports to the program. It is A4 portrait by
    // default, and tests change it before a print to try other pages.
    QSize pageSize{595, 842};
    // The page layout of the printer each page was opened on.
    QList<QPageLayout> printerLayouts;
    // Whether the template was on screen when the page was opened.
    std::vector<bool> templateShownAtOpen;

    // The Ui is swapped before startApp so that the application asks the PrintDialogUi. `dialog`
    // is taken from the unique_ptr before the move empties it.
    void SetUp() override
    {
        ui.reset();
        auto scripted = std::make_unique<PrintDialogUi>();
        dialog = scripted.get();
        ui = std::move(scripted);
        ASSERT_TRUE(startApp());
        app->stopcontrol = true;  // coding by code asks nothing
        form = Window1::Instance();
        // Each page opened counts and records the printer's layout and whether the template is on
        // screen at that moment. It then clears drawn and draws the page into a RecordingPage of
        // pageSize.
        printing::overridePageOpener([this](QPrinter& printer) -> std::unique_ptr<printing::Page> {
            ++pagesOpened;
            printerLayouts << printer.pageLayout();
            const PrintWindow* tpl = platform::Window::findOpen<PrintWindow>();
            // false both when no template has been made yet and when it exists but is hidden.
            templateShownAtOpen.push_back(tpl && !tpl->isHidden());
            drawn.clear();
            return std::make_unique<RecordingPage>(pageSize.width(), pageSize.height(), drawn);
        });
    }
    // Puts the real page opener back, so the override, which captures this fixture, is not left
    // behind.
    void TearDown() override { printing::overridePageOpener(nullptr); }

    // Scripts the answer of the next print dialog (true confirms), then pushes the print button.
    // The tests read what was drawn right after, so everything about the print happens within
    // push.
    void print(bool confirm = true)
    {
        dialog->acceptDialog(confirm);
        form->PrintPB()->push();
    }

    // The drawings of one kind, in the order they were drawn.
    std::vector<Drawn> all(Drawn::Kind kind) const
    {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn)
            if (d.kind == kind) out.push_back(d);
        return out;
    }
    // Texts are recorded with an empty rect at their anchor point, so a text is found by that
    // point alone: (434, 178), for example, is 420 + 14. The first match wins.
    std::optional<Drawn> textAt(QPoint at) const
    {
        for (const Drawn& d : drawn)
            if (d.kind == Drawn::Text && d.rect.topLeft() == at) return d;
        return std::nullopt;
    }
    // Shapes must match their rect exactly, position and size alike. Texts are skipped, so an
    // empty text rect at the same corner is never taken for a shape.
    std::optional<Drawn> shapeAt(QRect rect) const
    {
        for (const Drawn& d : drawn)
            if (d.kind != Drawn::Text && d.rect == rect) return d;
        return std::nullopt;
    }
};

// The settings a text is expected to carry: bold, the page font of the template, size and colour,
// in the order TextSettings takes them.
printing::TextSettings settings(bool bold, double size, QRgb colour)
{
    return {bold, printwindow::pageFont(), size, colour};
}

}  // namespace

TEST_F(PrintPage, EachElementStandsWhereTheTemplateAndTheGridPutIt)
{
    // Rows A, C and B; the others blank.
    code(form, "ACB.....................");
    // With a birth date and an age, the name line carries both (see
    // TheNameLineEndsWithWhatIsKnownOfBirth).
    fillIdentity(form, QStringLiteral("01/02/1930"), QStringLiteral("94"));
    print();
    ASSERT_EQ(pagesOpened, 1);
    // An A4 portrait page holds the template, so no small-page message is expected.
    EXPECT_TRUE(ui->messages.isEmpty());

    // An A4 page, 595 x 842: centre 297, frames from 297 - 277.5, shift 14.
    const int s = 14;
    // One expected drawing. Colour is checked for every kind, and text and settings only when
    // settings is given.
    struct Case {
        const char* what;
        Drawn::Kind kind;
        QRect rect;
        QString text;
        std::optional<printing::TextSettings> settings;  // texts only
        QRgb colour;
    };
    // Template coordinates: x takes the shift s, y does not, except for the advert, which is
    // placed from the page's bottom, 842 - 4 - 14 = 824.
    const Case cases[] = {
        {"identity frame", Drawn::RoundRect, {19, 13, 555, 85}, {}, {}, kGrey},
        {"grid frame", Drawn::RoundRect, {19, 124, 555, 524}, {}, {}, kGrey},
        {"rectangle of variable 0", Drawn::Rect, {415 + s, 165, 47, 17}, {}, {}, kGrey},
        {"rectangle of variable 4", Drawn::Rect, {415 + s, 285, 47, 57}, {}, {}, kGrey},
        {"rectangle of variable 12", Drawn::Rect, {415 + s, 506, 47, 17}, {}, {}, kGrey},
        {"caption Nom", Drawn::Text, {39 + s, 42, 0, 0}, "Nom", settings(false, 10, kGrey), kGrey},
        {"caption Adresse",
         Drawn::Text,
         {22 + s, 67, 0, 0},
         "Adresse",
         settings(false, 10, 0x7F7F7F),
         0x7F7F7F},
        {"title Patient", Drawn::Text, {9 + s, 10, 0, 0}, "Patient", settings(false, 12, kBlack), kBlack},
        {"heading NE FAIT", Drawn::Text, {183 + s, 151, 0, 0}, "NE FAIT", settings(true, 10, kBlack), kBlack},
        {"variable 0", Drawn::Text, {17 + s, 180, 0, 0}, "1- Transferts", settings(true, 10, kBlack), kBlack},
        {"variable 5", Drawn::Text, {15 + s, 360, 0, 0}, "6- Cuisine", settings(false, 10, kBlack), kBlack},
        {"caption GIR", Drawn::Text, {480 + s, 324, 0, 0}, "GIR", settings(false, 32, kBlack), kBlack},
        {"level of row 0", Drawn::Text, {420 + s, 178, 0, 0}, "A", settings(true, 12, kBlack), kBlack},
        {"level of row 1", Drawn::Text, {420 + s, 198, 0, 0}, "C", settings(true, 12, kBlack), kBlack},
        {"level of row 2", Drawn::Text, {420 + s, 219, 0, 0}, "B", settings(true, 12, kBlack), kBlack},
        {"level of row 3, blank", Drawn::Text, {420 + s, 239, 0, 0}, "", settings(true, 12, kBlack), kBlack},
        {"level of variable 1", Drawn::Text, {445 + s, 198, 0, 0}, "C", settings(true, 12, kRed), kRed},
        {"level of variable 2, blank", Drawn::Text, {445 + s, 228, 0, 0}, "", settings(true, 12, kRed), kRed},
        {"ticked: row 0, last column", Drawn::Fill, {361 + s, 171, 10, 10}, {}, {}, kBlack},
        {"ticked: row 1, first column", Drawn::Fill, {198 + s, 191, 10, 10}, {}, {}, kBlack},
        {"ticked: row 1, H, by the box rules", Drawn::Fill, {312 + s, 191, 10, 10}, {}, {}, kBlack},
        {"ticked: row 2, S", Drawn::Fill, {244 + s, 211, 10, 10}, {}, {}, kBlack},
        {"not ticked: row 0, first column", Drawn::Rect, {198 + s, 171, 10, 10}, {}, {}, kBlack},
        {"not ticked: row 23, C", Drawn::Rect, {289 + s, 631, 10, 10}, {}, {}, kBlack},
        {"name line",
         Drawn::Text,
         {70 + s, 42, 0, 0},
         QString::fromUtf8("DUPONT Hélène      né(e) le 01/02/1930    (94 ans)"),
         settings(true, 12, kBlack),
         kBlack},
        {"address",
         Drawn::Text,
         {70 + s, 67, 0, 0},
         "12 rue des Lilas, Lyon",
         settings(true, 12, kBlack),
         kBlack},
        {"file number", Drawn::Text, {70 + s, 92, 0, 0}, "D-0042", settings(true, 12, kBlack), kBlack},
        {"evaluation date",
         Drawn::Text,
         {266 + s, 92, 0, 0},
         "03/04/2024",
         settings(true, 12, kBlack),
         kBlack},
        {"evaluator", Drawn::Text, {420 + s, 92, 0, 0}, "Martin", settings(true, 12, kBlack), kBlack},
        {"no GIR yet", Drawn::Text, {490 + s, 372, 0, 0}, "", settings(true, 32, kRed), kRed},
        {"advert",
         Drawn::Text,
         {6 + s, 842 - 4 - s, 0, 0},
         QString::fromUtf8(
             "Essayez Sorpalo : Logiciel de gestion patients personnalisable pour CLIC, Réseaux de "
             "santé, MAIA, Unités mobiles, SSIAD, ..."),
         settings(true, 8, kBlack),
         kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Texts are found by their anchor and shapes by their whole rect, so a missing or moved
        // element fails ASSERT_TRUE with its case name.
        const std::optional<Drawn> d = c.kind == Drawn::Text ? textAt(c.rect.topLeft()) : shapeAt(c.rect);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->kind, c.kind);
        EXPECT_EQ(d->settings.colour, c.colour);
        // Both round frames are drawn with 10 x 10 corner arcs.
        if (c.kind == Drawn::RoundRect) {
            EXPECT_EQ(d->arc, QSize(10, 10));
        }
        // Blank levels are checked too: their text is "", but they are still drawn with their
        // settings.
        if (c.settings) {
            EXPECT_EQ(d->text, c.text);
            EXPECT_EQ(d->settings, *c.settings);
        }
    }

    // The footer: the moment of the print, on its baseline 2 sizes above the bottom.
    const std::optional<Drawn> footer = textAt({26 + s, 842 - 16 - s});
    ASSERT_TRUE(footer);
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^Cette grille a été imprimée le \\d\\d/\\d\\d/\\d{4} à "
                                                     "\\d\\d:\\d\\d grâce au logiciel Tavelor Pro v 1.0 - "
                                                     "www.tavelorpro.example$"))
                    .match(footer->text)
                    .hasMatch())
        << footer->text.toStdString();
    // Its date part must also be today's date, in the dd/MM/yyyy form the pattern above allows.
    EXPECT_TRUE(footer->text.contains(QDate::currentDate().toString("dd/MM/yyyy")));
    EXPECT_EQ(footer->settings, settings(false, 8, kBlack));

    // The logo is the only picture. It stands at (528 + 14, 842 - 35 - 14) = (542, 793), at its
    // own image size.
    const std::vector<Drawn> pictures = all(Drawn::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rect, QRect(QPoint(528 + s, 842 - 35 - s), ImageLogo25().size()));

    // Every caption, every square, every rectangle.
    int squares = 0, filled = 0, captions = 0;
    for (const Drawn& d : drawn) {
        // A square counts whether it is drawn ticked (Fill) or not (Rect), as long as it is 10 x
        // 10.
        if ((d.kind == Drawn::Rect || d.kind == Drawn::Fill) && d.rect.size() == QSize(10, 10)) ++squares;
        if (d.kind == Drawn::Fill) ++filled;
        if (d.kind == Drawn::Text && !d.text.isEmpty()) ++captions;
    }
    EXPECT_EQ(squares, 144);
    // Row 0 has one filled square, row 1, coded C, five, and row 2 one.
    EXPECT_EQ(filled, 1 + 5 + 1);
    // The 17 other rectangles, plus the 144 squares less the 7 drawn filled: ticked squares are
    // drawn as Fill, not as Rect.
    EXPECT_EQ(all(Drawn::Rect).size(), 17u + 144u - 7u);
    // 46 captions, the footer, the advert, 5 levels and the 5 identity lines.
    EXPECT_EQ(captions, 46 + 2 + 5 + 5);
}

TEST_F(PrintPage, TheShiftFollowsThePageWidthAndTheFrameTopsTheEvaluationWindow)
{
    // The expected left edge of both 555-point frames and the shift of the grid and captions, for
    // each page width.
    const struct {
        int width;
        int frameLeft;
        int shift;
    } cases[] = {
        {558, 1, 0},  // centre 279: the frame ends 1.5 points from the edge
        {559, 1, 0},  // the centre drops its half
        {560, 2, 14}, {595, 19, 14}, {842, 143, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("page width " + std::to_string(c.width));
        // Width 842: centre 421, and the frame starts at 421 - 277.5 = 143.5, drawn at 143. The
        // shift changes only from 559 to 560, while the frames follow the centre at every width.
        EXPECT_EQ(printing::shiftFor(c.width, 9, 555), c.shift);
        // A height of 900 keeps every case above the template's 724, so no scaling comes into play
        // here.
        pageSize = QSize(c.width, 900);
        print();
        EXPECT_TRUE(shapeAt({c.frameLeft, 13, 555, 85})) << "identity frame";
        EXPECT_TRUE(shapeAt({c.frameLeft, 124, 555, 524})) << "grid frame";
        // The squares keep their tops whatever the page; only their x moves.
        EXPECT_TRUE(shapeAt({198 + c.shift, 171, 10, 10}));
        EXPECT_TRUE(shapeAt({361 + c.shift, 631, 10, 10}));
        EXPECT_TRUE(textAt({39 + c.shift, 42})) << "Nom";
        // The advert stands 4 points plus the shift above the page's bottom, so it moves with the
        // shift too.
        EXPECT_TRUE(textAt({6 + c.shift, 900 - 4 - c.shift})) << "advert";
    }
}

TEST_F(PrintPage, APageSmallerThanTheTemplateIsWarnedOfAndStillPrinted)
{
    // Whether the page, in points, is smaller than the 558 x 724 the template needs, in either
    // direction.
    const struct {
        int width;
        int height;
        bool warned;
    } cases[] = {
        {558, 724, false}, {600, 900, false}, {557, 724, true}, {558, 723, true}, {300, 400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ui->messages.clear();
        pageSize = QSize(c.width, c.height);
        print();
        // The message comes once per print, and only for a page short of 558 wide or 724 high. At
        // exactly 558 x 724 there is none.
        EXPECT_EQ(ui->messages, c.warned ? QStringList{kSmallPage} : QStringList{});
        // A page that is too small is still drawn whole, both frames included.
        EXPECT_EQ(all(Drawn::RoundRect).size(), 2u) << "drawn all the same";
        // The warning function is checked with the same limits, 558 and 724, that print applies.
        EXPECT_EQ(printing::smallPageWarning(c.width, c.height, 558, 724).isEmpty(), !c.warned);
    }
}

// What a drawing covers on the page, in the page's points: for a text, its ink about its baseline, in the
// font the printer draws it with.
QRectF coveredOnPage(const Drawn& d)
{
    // A shape covers its own rect.
    QRectF covered = d.rect;
    // A text's rect is only its anchor, on the baseline. Its ink is measured with the font its
    // settings name, offset to that anchor, so it reaches above the anchor, into negative y.
    if (d.kind == Drawn::Text) {
        platform::Design look;
        look.fontName = d.settings.fontName;
        // The recorded size is a double, rounded to the whole size the Design takes.
        look.fontSize = qRound(d.settings.size);
        look.bold = d.settings.bold;
        covered =
            QFontMetricsF(platform::designFont(look)).tightBoundingRect(d.text).translated(d.rect.topLeft());
    }
    // The drawing's scale takes the template's points to the page's, so a scaled-down page is
    // measured where it really lands.
    return d.scale.mapRect(covered);
}

TEST_F(PrintPage, APageSmallerThanTheTemplatePrintsWholeScaledDownWithTheLayoutOfA4)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    fillIdentity(form, QStringLiteral("01/02/1930"), QStringLiteral("94"));
    print();
    ASSERT_TRUE(ui->messages.isEmpty());
    // The A4 drawings, kept as the reference every smaller page is compared with, index by index.
    const std::vector<Drawn> a4 = drawn;
    for (const Drawn& d : a4) {
        EXPECT_TRUE(d.scale.isIdentity()) << "A4 portrait is drawn at full size";
        // Empty texts cover nothing, so they are left out of the containment check.
        if (!d.text.isEmpty() || d.kind != Drawn::Text) {
            EXPECT_TRUE(QRectF(0, 0, 595, 842).contains(coveredOnPage(d))) << d.text.toStdString();
        }
    }
    // What stands on the page's bottom edge, below the grid frame; the rest keeps its place.
    const auto foot = [](const Drawn& d) { return d.rect.top() > 648; };

    // The expected scale is the smaller of width / 595 and height / 724. A4 landscape: 842 / 595 =
    // 1.41 and 595 / 724 = 0.82, so 0.82. A5: 420 / 595 = 0.71 against 595 / 724 = 0.82, so 0.71.
    const struct {
        const char* what;
        QSize page;
        double scale;
    } cases[] = {
        {"A4 landscape", {842, 595}, 595.0 / 724},
        {"A4 landscape within margins", {814, 567}, 567.0 / 724},
        {"A5 portrait", {420, 595}, 420.0 / 595},
        {"one point too narrow", {557, 842}, 557.0 / 595},
        {"one point too short", {595, 723}, 723.0 / 724},
        {"a label", {200, 150}, 150.0 / 724},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->messages.clear();
        pageSize = c.page;
        print();
        EXPECT_EQ(ui->messages, QStringList{kSmallPage});
        // The same drawings, in the same order, as on A4, so index i here is the same element as
        // a4[i].
        ASSERT_EQ(drawn.size(), a4.size());
        const QRectF area(QPointF(0, 0), c.page);
        for (size_t i = 0; i < drawn.size(); ++i) {
            const Drawn& d = drawn[i];
            SCOPED_TRACE(d.text.toStdString() + " at " + std::to_string(d.rect.x()) + ", " +
                         std::to_string(d.rect.y()));
            // Every drawing carries the same uniform scale.
            EXPECT_NEAR(d.scale.m11(), c.scale, 1e-9);
            EXPECT_EQ(d.scale.m22(), d.scale.m11()) << "scaled alike both ways";
            EXPECT_TRUE(area.contains(coveredOnPage(d))) << "lands inside the printable area";
            EXPECT_EQ(d.kind, a4[i].kind);
            // Only the first 30 characters: that is exactly "Cette grille a été imprimée le",
            // before the footer's date and time, which may differ between the two prints.
            EXPECT_EQ(d.text.left(30), a4[i].text.left(30));
            // x is never moved: the scale alone places the page, and only the foot's y may differ
            // from A4.
            EXPECT_EQ(d.rect.x(), a4[i].rect.x()) << "the same layout as on A4";
            if (!foot(a4[i])) {
                EXPECT_EQ(d.rect, a4[i].rect) << "the same layout as on A4";
            }
        }
        // Centred across the page, as the frames are on A4.
        const QRectF frame = coveredOnPage(all(Drawn::RoundRect).at(1));
        EXPECT_NEAR(frame.left(), c.page.width() - frame.right(), 2.0);
        // The foot stands on the bottom edge.
        const Drawn advert = *std::find_if(drawn.begin(), drawn.end(),
                                           [](const Drawn& d) { return d.text.startsWith("Essayez"); });
        // On A4 the advert's anchor is at 842 - 18 = 824. On a smaller page it must be 18 template
        // points, scaled, above the page's bottom, within a point.
        EXPECT_NEAR(advert.scale.map(QPointF(advert.rect.topLeft())).y(), c.page.height() - 18 * c.scale,
                    1.0);
    }
}

TEST_F(PrintPage, TheNameLineEndsWithWhatIsKnownOfBirth)
{
    // What the name line reads for each mix of an empty or a filled birth date and age. Each field
    // adds its own part with its own spacing.
    const struct {
        const char* dateNaissance;
        const char* age;
        const char* line;
    } cases[] = {
        {"", "", "DUPONT Hélène"},
        {"01/02/1930", "", "DUPONT Hélène      né(e) le 01/02/1930"},
        {"", "94", "DUPONT Hélène    (94 ans)"},
        {"01/02/1930", "94", "DUPONT Hélène      né(e) le 01/02/1930    (94 ans)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fillIdentity(form, QString::fromUtf8(c.dateNaissance), QString::fromUtf8(c.age));
        print();
        // 70 + 14: the name line's anchor on an A4 page.
        const std::optional<Drawn> line = textAt({84, 42});
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text, QString::fromUtf8(c.line));
    }
    // Empty fields print as empty texts; the other lines stay in place.
    form->NomEF()->setText(QString());
    form->PrenomEF()->setText(QString());
    form->DateNaissanceEF()->setText(QString());
    form->AgeEF()->setText(QString());
    print();
    // With every part empty, the line is a single space, the one between the name and the first
    // name.
    EXPECT_EQ(textAt({84, 42})->text, " ");
    // The evaluator still stands at 420 + 14 = 434, unmoved by the empty name line.
    EXPECT_EQ(textAt({434, 92})->text, "Martin");
}

TEST_F(PrintPage, ACancelledDialogPrintsNothingAndMakesNoTemplate)
{
    // Cancelling opens no page and makes no template.
    print(false);
    EXPECT_EQ(pagesOpened, 0);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(platform::Window::findOpen<PrintWindow>(), nullptr);

    // The next confirmed print makes it then.
    code(form, "C.......................");
    print();
    EXPECT_EQ(pagesOpened, 1);
    ASSERT_NE(platform::Window::findOpen<PrintWindow>(), nullptr);
    // The template made at this first confirmed print reads the form's level of row 0.
    EXPECT_EQ(platform::Window::findOpen<PrintWindow>()->nivo1ST(0)->text(), "C");
}

TEST_F(PrintPage, TheTemplateShowsAtTheFirstPrintOnlyAndKeepsItsFirstLevels)
{
    code(form, "A.......................");
    print();
    PrintWindow* tpl = platform::Window::findOpen<PrintWindow>();
    ASSERT_NE(tpl, nullptr);
    // It shows while the first page is drawn, then is hidden again.
    EXPECT_TRUE(tpl->isHidden()) << "hidden when the page is done";
    EXPECT_EQ(tpl->nivo1ST(0)->text(), "A");

    // Recoded, and now complete: a GIR that the template never saw.
    form->nefaitpascb(0)->setValue(true);
    ASSERT_EQ(form->nivo1ST(0)->text(), "C");
    // The dot leaves row 0 as set above. The other 23 rows are coded so that a GIR is computed.
    code(form, ".BACBABCCAABBCABCAAABCBA");
    const QString gir = form->GIRST()->text();
    ASSERT_FALSE(gir.isEmpty());
    print();
    EXPECT_EQ(platform::Window::findOpen<PrintWindow>(), tpl) << "the same template, not made again";
    EXPECT_TRUE(tpl->isHidden());
    // The template keeps the A it read when it was made; the page does not take its levels from
    // it.
    EXPECT_EQ(tpl->nivo1ST(0)->text(), "A") << "its Open events ran once";
    EXPECT_EQ(tpl->GIRST()->text(), "");
    // 420 + 14, and 490 + 14 for the GIR below: the page prints the form's current levels and GIR.
    EXPECT_EQ(textAt({434, 178})->text, "C") << "the page takes the evaluation's own";
    EXPECT_EQ(textAt({459, 178})->text, form->nivo2ST(0)->text());
    EXPECT_EQ(textAt({504, 372})->text, gir);
    // One entry per page opened: shown for the first print, hidden for the second.
    EXPECT_EQ(templateShownAtOpen, (std::vector<bool>{true, false}));
}

TEST_F(PrintPage, EveryPrintStartsFromThePageSetUpKept)
{
    // The page set-up kept as text in gardermiseenpage, A5 landscape, is what every print must
    // start from.
    QPrinter chosen;
    chosen.setPageSize(QPageSize(QPageSize::A5));
    chosen.setPageOrientation(QPageLayout::Landscape);
    app->gardermiseenpage = pageSetupText(chosen);

    // The user picks Letter in the dialog each time. Neither the second dialog nor the kept set-up
    // may show it.
    dialog->userChoice = [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::Letter)); };
    print();
    print();
    ASSERT_EQ(dialog->openedWith.size(), 2);
    for (const QPageLayout& opened : dialog->openedWith) {
        EXPECT_EQ(opened.pageSize().id(), QPageSize::A5);
        EXPECT_EQ(opened.orientation(), QPageLayout::Landscape);
    }
    EXPECT_EQ(app->gardermiseenpage, pageSetupText(chosen)) << "the print dialog's choice is not kept";
}

TEST_F(PrintPage, WhatThePrintDialogChoseIsKeptNeitherForTheNextPrintNorForThePageSetUp)
{
    QPrinter a5;
    a5.setPageSize(QPageSize(QPageSize::A5));
    a5.setPageMargins(QMarginsF(30, 30, 30, 30), QPageLayout::Point);
    // Once with no kept page set-up, where the printer's default page is expected, and once with a
    // kept A5 page with 30-point margins.
    const struct {
        const char* what;
        QString kept;
    } cases[] = {
        {"no page set-up kept: the default page", QString()},
        {"a page set-up kept", pageSetupText(a5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->gardermiseenpage = c.kept;
        // start is the layout a fresh printer takes from the kept text: the default layout when
        // the text is empty.
        QPrinter fresh;
        applyPageSetupText(fresh, c.kept);
        const QPageLayout start = fresh.pageLayout();
        printerLayouts.clear();
        dialog->openedWith.clear();
        dialog->pageSetupOpenedWith.clear();

        dialog->userChoice = [](QPrinter& p) {
            p.setPageOrientation(QPageLayout::Landscape);
            p.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Point);
        };
        // The first print confirms with the user's change; the second confirms with nothing
        // changed.
        print();
        dialog->userChoice = nullptr;
        print();
        // The page set-up dialog is refused, so FichierMiseenpage_Action only records the layout
        // it opened with.
        dialog->acceptDialog(false);
        app->FichierMiseenpage_Action();

        // One layout per page: the first shows the user's landscape, and the second is back to
        // start.
        ASSERT_EQ(printerLayouts.size(), 2);
        EXPECT_EQ(printerLayouts[0].orientation(), QPageLayout::Landscape)
            << "the choice makes its own print";
        EXPECT_TRUE(printerLayouts[1].isEquivalentTo(start)) << "the next print";
        ASSERT_EQ(dialog->openedWith.size(), 2);
        EXPECT_TRUE(dialog->openedWith[1].isEquivalentTo(start)) << "the next print dialog";
        ASSERT_EQ(dialog->pageSetupOpenedWith.size(), 1);
        EXPECT_TRUE(dialog->pageSetupOpenedWith[0].isEquivalentTo(start)) << "\"Mise en page ...\"";
        EXPECT_EQ(app->gardermiseenpage, c.kept);
    }
}

TEST(PdfFileName, IsOneVisibleShortFileNameNamingThePatientAndTheEvaluationDate)
{
    // Used for the cut cases: x250 plus "e" and a combining accent (1 + 2 bytes) would be 257
    // bytes with ".pdf", so the whole letter goes, giving 254 bytes. x250 plus " yy" would also be
    // 257, so both the blank and "yy" go.
    const QString x250(250, u'x');
    // 50 characters of 3 bytes each in UTF-8. With ".pdf", name + blank + 33 of the first name
    // make 150 + 1 + 99 + 4 = 254 bytes; 34 would make 257.
    const QString cjk(50, QChar(0x4E2D));
    struct Case {
        QString nom;
        QString prenom;
        QString date;
        QString expected;
    };
    // Cut cases: 300 x give 251 + 4 = 255 bytes. 249 x and an emoji of 4 bytes would be 257, so
    // the emoji goes. 247 x keep it, at 255.
    const Case cases[] = {
        {"DUPONT", "Jean", "14/12/2026", "DUPONT Jean 14-12-2026.pdf"},
        {"DE LA TOUR", QString::fromUtf8("Hélène"), "03/04/2024",
         QString::fromUtf8("DE LA TOUR Hélène 03-04-2024.pdf")},
        {"DUPONT", "", "", "DUPONT.pdf"},
        {"", "", "14/12/2026", "14-12-2026.pdf"},
        {"", "", "", "Evaluation.pdf"},
        // Slashes, colons, stars and the like are no part of a file name.
        {"A/B\\C:D*E?F\"G<H>I|J", "  Jean  ", "", "ABCDEFGHIJ Jean.pdf"},
        // A dot cannot lead it, not even behind blanks.
        {"..", "Jean", "", "Jean.pdf"},
        {". .DUPONT", "Jean", "", "DUPONT Jean.pdf"},
        {"..", ".", "", "Evaluation.pdf"},
        {" . ", ".", "14/12/2026", "14-12-2026.pdf"},
        {"DUPONT", ".Jean", "", "DUPONT .Jean.pdf"},
        // A tab or a line break parts words as a space does.
        {"Line\nbreak", "", "", "Line break.pdf"},
        {"DE\tLA\r\nTOUR", QString::fromUtf8("Jean\u2028Paul\u0085Marie"), "",
         "DE LA TOUR Jean Paul Marie.pdf"},
        // Controls and invisible format characters go, in any plane.
        {QString::fromUtf8("DU\u007FPO\u009BNT"), QString::fromUtf8("\u202EJe\u200Ban\uFEFF"), "",
         "DUPONT Jean.pdf"},
        {QString::fromUtf8("\u00ADDUPONT\U000E0041"), QString::fromUtf8("\u2060\u200E"), "", "DUPONT.pdf"},
        {QString::fromUtf8("\u200B\uFEFF"), QString::fromUtf8("\u202E"), "", "Evaluation.pdf"},
        // A name that shows nothing counts as none: blanks, fillers, marks with no letter to stand on.
        {QString::fromUtf8("\u3164"), QString::fromUtf8("\u2800"), "14/12/2026", "14-12-2026.pdf"},
        {QString::fromUtf8(" \u115F\u1160 "), QString::fromUtf8("\uFFA0\u200B\u3164"), "", "Evaluation.pdf"},
        {QString::fromUtf8("\u0301\u20DD\u0903"), QString::fromUtf8("\t\U0001D165"), "", "Evaluation.pdf"},
        {QString::fromUtf8("\u3164"), "Jean", "14/12/2026", "Jean 14-12-2026.pdf"},
        {QString::fromUtf8("DUPONT"), QString::fromUtf8("\u0301"), "", "DUPONT.pdf"},
        // Nor does what shows nothing start it, a mark that the dots stood under included.
        {QString::fromUtf8(".\u0301e"), "", "", "e.pdf"},
        {QString::fromUtf8(". \u0301\U0001D165.\u3164DUPONT"), "Jean", "", "DUPONT Jean.pdf"},
        {QString::fromUtf8(".\u3164"), QString::fromUtf8(".\u2800"), "", "Evaluation.pdf"},
        // Marks on letters stay.
        {QString::fromUtf8("He\u0301le\u0300ne"), "", "", QString::fromUtf8("He\u0301le\u0300ne.pdf")},
        // At most 255 bytes, ".pdf" kept, cut between two characters as the user sees them.
        {QString(300, u'x'), "", "", QString(251, u'x') + ".pdf"},
        {cjk, cjk, "14/12/2026", cjk + ' ' + cjk.left(33) + ".pdf"},
        {QString(249, u'x') + QString::fromUtf8("😀"), "", "", QString(249, u'x') + ".pdf"},
        {QString(247, u'x') + QString::fromUtf8("😀"), "", "",
         QString(247, u'x') + QString::fromUtf8("😀.pdf")},
        {x250 + QString::fromUtf8("e\u0301"), "", "", x250 + ".pdf"},
        {x250, "yy", "", x250 + ".pdf"},
    };
    // Each proposed name is made as a real file in a fresh folder, so the file system must accept
    // it.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom.left(20).toStdString() + " | " + c.prenom.left(20).toStdString());
        const QString proposed = printing::pdfFileName(c.nom, c.prenom, c.date);
        EXPECT_EQ(proposed, c.expected);
        // Counted in UTF-8 bytes, not in characters.
        EXPECT_LE(proposed.toUtf8().size(), 255);
        // The file system takes it as it is.
        QFile file(dir.filePath(proposed));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
        // Removed so that each case starts in an empty folder.
        file.remove();
    }
}

TEST_F(PrintPage, PrintingToAFileProposesAPdfNamedAfterTheEvaluationInTheDocumentsFolder)
{
    fillIdentity(form, QStringLiteral("14/07/1931"), QString());
    // The name is proposed when the dialog opens, so a cancelled print still records it. It
    // carries the evaluation date, never the birth date.
    print(false);
    ASSERT_EQ(ui->printFiles.size(), 1);
    EXPECT_EQ(ui->printFiles[0], home->documents() + QString::fromUtf8("/DUPONT Hélène 03-04-2024.pdf"));

    // No Documents folder: the home folder.
    platform::Folders::overrideDocuments(std::nullopt);
    form->NomEF()->setText(QStringLiteral("MARTIN"));
    print(false);
    ASSERT_EQ(ui->printFiles.size(), 2);
    EXPECT_EQ(ui->printFiles[1], QDir::home().filePath(QString::fromUtf8("MARTIN Hélène 03-04-2024.pdf")));
}

// Printing on a real printer device, here a PDF file.
class PrintToFile : public PrintPage {
protected:
    // Undoes the recording opener of PrintPage, so pages go to the real QPrinter and its PDF file.
    void SetUp() override
    {
        PrintPage::SetUp();
        printing::overridePageOpener(nullptr);
    }
    // The user's choice writes a PDF to path on A4. A landscape A4 page, 842 x 595, is below the
    // template's 724 points of height, so it brings the small-page message partway through the
    // print.
    void printTo(const QString& path, QPageLayout::Orientation orientation = QPageLayout::Portrait)
    {
        dialog->userChoice = [path, orientation](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
            p.setPageSize(QPageSize(QPageSize::A4));
            p.setPageOrientation(orientation);
        };
        print();
    }
    // A small PDF standing where the print goes.
    static bool writeEarlierPrint(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n% an earlier print\n%%EOF\n") > 0;
    }
    // A file that cannot be opened reads as empty.
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Hidden and system files are listed too, so a temporary file left beside the print, dot-named
    // or not, is seen.
    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

TEST_F(PrintToFile, APrintThatFailsLeavesAnEarlierPdfAsItWasAndNoPartialFile)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DUPONT Jean 14-12-2026.pdf"));
    const QByteArray earlier = "%PDF-1.4\n% an earlier print of this evaluation\n%%EOF\n";
    // Once over an earlier file, which must stay as it was, and once where no file exists, where
    // none may be left.
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "over an existing file" : "to a new file");
        QFile::remove(path);
        if (existing) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        ui->messages.clear();
        {
            // The disk fills once the page has started.
            FullDisk disk(2000);
            // The 2000-byte limit lasts only as long as this block, so the checks below and the
            // next case run without it.
            ASSERT_TRUE(disk.ok());
            printTo(path);
        }
        EXPECT_EQ(
            ui->messages,
            QStringList{QString::fromUtf8("L'impression sur le fichier « ") + path +
                        QString::fromUtf8(" » n'a pas pu être achevée.\rCause : la taille des fichiers est "
                                          "limitée. ") +
                        QString::fromUtf8(existing ? "L'ancien fichier est resté tel qu'il était."
                                                   : "Il n'y avait pas de fichier de ce nom, et aucun n'a "
                                                     "été créé.")});
        // No partial or temporary file is left in the folder: only the earlier file, when there
        // was one.
        EXPECT_EQ(filesIn(dir.path()), existing ? QStringList{QFileInfo(path).fileName()} : QStringList{});
        if (existing) {
            EXPECT_TRUE(contentOf(path) == earlier) << "byte for byte";
        }
    }
}

TEST_F(PrintToFile, AWholePrintReplacesAnEarlierPdfKeepingItsPermissions)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DUPONT Jean 14-12-2026.pdf"));
    ASSERT_TRUE(writeEarlierPrint(path));
    const QFileDevice::Permissions kept =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, kept));
    printTo(path);
    EXPECT_TRUE(ui->messages.isEmpty());
    const QByteArray printed = contentOf(path);
    EXPECT_TRUE(printed.startsWith("%PDF-"));
    EXPECT_GT(printed.size(), 2000);
    EXPECT_TRUE(printed.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()}) << "nothing left beside it";
    // The *User flags depend on who runs the test, so only the owner, group and other bits are
    // compared.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kept);
}

TEST_F(PrintToFile, WhatIsBeingPrintedIsNeverMoreReadableThanTheFileItReplaces)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DUPONT Jean 14-12-2026.pdf"));
    ASSERT_TRUE(writeEarlierPrint(path));
    // An earlier file readable by its owner only: at no point may the file being printed be
    // readable by more.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // A landscape page is warned of while the print is under way.
    QMap<QString, mode_t> during;
    // The modes of every file in the folder, taken while the small-page message shows, with the
    // print under way.
    dialog->whileMessage = [&] { during = fileModesIn(dir.path()); };
    printTo(path, QPageLayout::Landscape);
    ASSERT_EQ(ui->messages, QStringList{kSmallPage});
    ASSERT_FALSE(during.isEmpty());
    for (auto it = during.begin(); it != during.end(); ++it) {
        // No bit beyond owner read and write (0600) on any file there, the one being written
        // included.
        EXPECT_EQ(it.value() & ~0600u, 0u) << it.key().toStdString() << " " << std::oct << it.value();
    }
    EXPECT_TRUE(contentOf(path).size() > 2000);
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(PrintToFile, AFileTheUserMayWriteInAFolderTheUserMayNotIsStillPrinted)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    QTemporaryDir dir;
    // A folder of root's that others may enter but not write, and in it a file of the user's own.
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString path = dir.filePath(QStringLiteral("DUPONT Jean 14-12-2026.pdf"));
    ASSERT_TRUE(writeEarlierPrint(path));
    // The file is given to the ordinary user before the switch to that user.
    ASSERT_TRUE(OrdinaryUser::give(path));
    {
        OrdinaryUser user;
        // Switching to an ordinary user needs root; without it the test is skipped.
        if (!user.ok()) GTEST_SKIP() << "the tests do not run as root";
        printTo(path);
    }
    EXPECT_TRUE(ui->messages.isEmpty());
    const QByteArray printed = contentOf(path);
    EXPECT_TRUE(printed.startsWith("%PDF-"));
    EXPECT_TRUE(printed.trimmed().endsWith("%%EOF"));
    EXPECT_GT(printed.size(), 2000);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
}

// There the earlier PDF is written over, and only once the new one is whole: while the print is
// under way, and after a print that a size limit stopped, it stands byte for byte.
TEST_F(PrintToFile, InAFolderTheUserMayNotWriteTheEarlierPdfStaysWholeUntilTheNewOneIsWritten)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString path = dir.filePath(QStringLiteral("DUPONT Jean 14-12-2026.pdf"));
    const struct {
        const char* what;
        QPageLayout::Orientation orientation;
        // Byte limit for FullDisk during the print.
        rlim_t limit;  // 0: none
        QString message;
    } cases[] = {
        {"while the small page is warned of", QPageLayout::Landscape, 0, kSmallPage},
        {"under a size limit", QPageLayout::Portrait, 2000,
         QString::fromUtf8("L'impression sur le fichier « ") + path +
             QString::fromUtf8(" » n'a pas pu être achevée.\rCause : la taille des fichiers est limitée. "
                               "L'ancien fichier est resté tel qu'il était.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier file is written again, and given again to the user, at each case.
        ASSERT_TRUE(writeEarlierPrint(path));
        const QByteArray earlier = contentOf(path);
        ASSERT_TRUE(OrdinaryUser::give(path));
        ui->messages.clear();
        QByteArray whileMessage;
        dialog->whileMessage = [&] { whileMessage = contentOf(path); };
        {
            OrdinaryUser user;
            if (!user.ok()) GTEST_SKIP() << "the tests do not run as root";
            FullDisk disk(c.limit);
            ASSERT_TRUE(disk.ok());
            printTo(path, c.orientation);
        }
        EXPECT_EQ(ui->messages, QStringList{c.message});
        // Taken while the message shows: the earlier file is still whole then.
        EXPECT_TRUE(whileMessage == earlier) << "byte for byte, " << whileMessage.size() << " bytes";
        const QByteArray after = contentOf(path);
        // Under the limit the print never completes, so the earlier file stays. Without a limit,
        // the new whole PDF has replaced it.
        if (c.limit) {
            EXPECT_TRUE(after == earlier) << "byte for byte, " << after.size() << " bytes";
        } else {
            EXPECT_TRUE(after.startsWith("%PDF-") && after.trimmed().endsWith("%%EOF"));
        }
        EXPECT_EQ(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
    }
}

// A file the user may not write, or may not make, stops the print before anything is drawn, and
// the check leaves an earlier file as it was.
TEST_F(PrintToFile, AFileTheUserMayNotWriteStopsThePrintAtOnceAndIsLeftAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // A root file that the ordinary user can read but not write.
    const QString others = dir.filePath(QStringLiteral("an earlier print of root.pdf"));
    ASSERT_TRUE(writeEarlierPrint(others));
    const QByteArray earlier = contentOf(others);
    // A new file in a folder where the ordinary user can make none.
    const QString fresh = dir.filePath(QStringLiteral("new.pdf"));
    for (const QString& path : {others, fresh}) {
        SCOPED_TRACE(path.toStdString());
        ui->messages.clear();
        {
            OrdinaryUser user;
            if (!user.ok()) GTEST_SKIP() << "the tests do not run as root";
            printTo(path);
        }
        EXPECT_EQ(
            ui->messages,
            QStringList{QString::fromUtf8("L'impression n'a pas pu commencer sur le fichier « ") + path +
                        QString::fromUtf8(" » : rien n'a été imprimé.\rCause : l'accès est refusé. ") +
                        QString::fromUtf8(path == others ? "L'ancien fichier est resté tel qu'il était."
                                                         : "Il n'y avait pas de fichier de ce nom, et "
                                                           "aucun n'a été créé.")});
        // Refused before any page is drawn, so no template is made either.
        EXPECT_EQ(platform::Window::findOpen<PrintWindow>(), nullptr) << "nothing drawn";
    }
    // The check made on the file did not change it.
    EXPECT_TRUE(contentOf(others) == earlier) << "byte for byte";
    EXPECT_EQ(filesIn(dir.path()), QStringList{QFileInfo(others).fileName()});
}

// Every name of the patient file is refused alike (see the KeptFile tests), and so is the
// preferences file; so is what is no regular file. Each is refused for what it is.
TEST_F(PrintToFile, APrintNeverWritesOverTheOpenPatientFileNorOverWhatIsNoRegularFile)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    const QString database = app->databaseFilePath();
    const QDir elsewhere(home->path());
    // link.pdf points at the open patient file.
    ASSERT_TRUE(QFile::link(database, elsewhere.filePath("link.pdf")));
    const QString pipe = elsewhere.filePath("pipe.pdf");
    // A named pipe, which is no regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const struct {
        const char* what;
        QString path;
        QString problem;
    } cases[] = {
        {"a symbolic link to the patient file", elsewhere.filePath("link.pdf"),
         QString::fromUtf8("appartient à la base des patients ouverte")},
        {"a pipe", pipe,
         QString::fromUtf8("n'est pas un fichier ordinaire mais un périphérique, un tube ou un dossier")},
        {"the preferences file", home->preferencesFile(),
         QString::fromUtf8("est le fichier des préférences de Tavelor Pro")},
        {"a loop of links", elsewhere.filePath("loop.pdf"),
         QString::fromUtf8("passe par des liens symboliques qui tournent en boucle")},
        {"a name too long", elsewhere.filePath(QString(300, QLatin1Char('n')) + ".pdf"),
         QString::fromUtf8("a un nom ou un chemin trop long pour le système")},
    };
    // loop.pdf and round.pdf point at each other, so resolving either goes round forever. They are
    // made after the cases name them.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("loop.pdf"), elsewhere.filePath("round.pdf")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("round.pdf"), elsewhere.filePath("loop.pdf")));
    // Both files are read before the attempts, to compare afterwards byte for byte.
    const QByteArray settings = contentOf(home->preferencesFile());
    const QByteArray before = contentOf(database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->messages.clear();
        printTo(c.path);
        EXPECT_EQ(ui->messages, QStringList{QString::fromUtf8("Le fichier « ") + c.path +
                                            QString::fromUtf8(" » ") + c.problem +
                                            QString::fromUtf8(" : rien n'y a été écrit. Choisissez un "
                                                              "autre fichier.")});
        EXPECT_EQ(platform::Window::findOpen<PrintWindow>(), nullptr) << "nothing drawn";
    }
    EXPECT_TRUE(contentOf(database) == before) << "byte for byte";
    EXPECT_TRUE(contentOf(home->preferencesFile()) == settings);
    // The link itself is not replaced by a file.
    EXPECT_TRUE(QFileInfo(elsewhere.filePath("link.pdf")).isSymLink());
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // The open database still takes a write and a commit after all the refused prints.
    EXPECT_TRUE(app->BaseAG->execute("update Patients set Nom = 'DUPONT' where IDPat = 1"));
    EXPECT_TRUE(app->BaseAG->commit());
}

// Qt's own print dialog, its messages through the scripted Ui.
class QtPrintDialogUi : public ScriptedUi {
public:
    // Qt's real print dialog, through the program's own QtUi, while messages still go to
    // ScriptedUi, which records them.
    bool printDialog(QPrinter& printer, QWidget* parent, const QString& pdfFile,
                     const platform::FileRefusal& refusal) override
    {
        return platform::QtUi().printDialog(printer, parent, pdfFile, refusal);
    }
};

using PrintDialogChoice = AppFixture;

// A file that cannot be opened reads as empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The patient file chosen with the print dialog's "…", then "Imprimer": the user is told why it is
// not printed to while the dialog stays open for another file; Qt neither opens it nor asks whether
// to replace it, and it stays as it was, byte for byte.
TEST_F(PrintDialogChoice, ThePatientFileChosenToPrintToIsSaidWhileTheDialogStaysOpen)
{
    // Set before startApp, so the application asks through Qt's dialog.
    ui.reset();
    ui = std::make_unique<QtPrintDialogUi>();
    // As main does: the file dialogs judge files by their names.
    platform::setUpFileDialogs();
    ASSERT_TRUE(startApp());
    Window1* form = Window1::Instance();
    form->showWindow();
    const QString database = app->databaseFilePath();
    const QByteArray before = bytesOf(database);
    // Records which files under the documents folder are opened, so the end can show the patient
    // file was not.
    FileOpens opens;
    ASSERT_TRUE(opens.watch(home->documents()));
    QString chosen;
    bool openAfterImprimer = false;
    QStringList saidMeanwhile;
    QStringList qtAsked;
    // Runs inside the modal print dialog: it chooses a file through the "…" button, confirms,
    // records what follows, then cancels.
    ModalAnswerer<QPrintDialog> print([&](QPrintDialog* dialog) {
        {
            // This file dialog answerer lasts only for the "…" click, so it is gone before
            // "Imprimer" is pressed.
            ModalAnswerer<QFileDialog> files([&](QFileDialog* d) {
                d->selectFile(database);
                QMetaObject::invokeMethod(d, "accept");
            });
            // The "…" button, found by the object name Qt's dialog gives it.
            dialog->findChild<QToolButton*>(QStringLiteral("fileBrowser"))->click();
        }
        chosen = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
        // Qt's own question, were it asked: "Non" to replacing the file.
        ModalAnswerer<QMessageBox> qtAsks([&](QMessageBox* box) {
            qtAsked << box->text();
            box->reject();
        });
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        // Read right after the click: the dialog must still be open after the refusal.
        openAfterImprimer = dialog->isVisible();
        // The messages shown while the dialog was still open.
        saidMeanwhile = ui->messages;
        // Cancels, so the print ends with nothing printed.
        dialog->reject();
    });
    form->PrintPB()->push();
    // The print dialog was shown exactly once.
    EXPECT_EQ(print.answered(), 1);
    EXPECT_EQ(chosen, database);
    EXPECT_TRUE(openAfterImprimer) << "the dialog stays open for another file";
    // The refusal message names the patient file and asks for another file.
    EXPECT_EQ(saidMeanwhile, QStringList{QString::fromUtf8("Le fichier « ") + database +
                                         QString::fromUtf8(" » appartient à la base des patients ouverte : "
                                                           "rien n'y a été écrit. Choisissez un autre "
                                                           "fichier.")});
    EXPECT_EQ(ui->messages, saidMeanwhile);
    EXPECT_EQ(qtAsked, QStringList()) << "Qt asks nothing of its own";
    EXPECT_FALSE(opens.opened().contains(database)) << "the patient file is never opened";
    EXPECT_TRUE(bytesOf(database) == before) << "byte for byte";
    EXPECT_EQ(platform::Window::findOpen<PrintWindow>(), nullptr) << "nothing drawn";
}

// The file is looked at again when it is written: one swapped for a link or a second name of a file
// the program keeps, while the small page is warned of, is refused then, and nothing lands there.
TEST_F(PrintToFile, AFileSwappedWhileTheSmallPageIsWarnedOfIsRefusedWhenWritten)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    const QString database = app->databaseFilePath();
    const QString preferences = home->preferencesFile();
    const QString path = QDir(home->path()).filePath(QStringLiteral("DUPONT Jean 14-12-2026.pdf"));
    const struct {
        const char* what;
        std::function<bool()> swap;
        QString problem;
    } cases[] = {
        {"a link to the patient file", [&] { return QFile::link(database, path); },
         QString::fromUtf8("appartient à la base des patients ouverte")},
        {"a second name of the patient file", [&] { return hardLink(database, path); },
         QString::fromUtf8("appartient à la base des patients ouverte")},
        {"a link to the preferences file", [&] { return QFile::link(preferences, path); },
         QString::fromUtf8("est le fichier des préférences de Tavelor Pro")},
    };
    const QByteArray patients = contentOf(database);
    const QByteArray settings = contentOf(preferences);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        ASSERT_TRUE(writeEarlierPrint(path));
        ui->messages.clear();
        // "Oui" to replacing the earlier print; then, while the message shows, the swap.
        bool swapped = false;
        // Runs while the small-page message shows, after the first look at the file. swapped is
        // true only when both the removal and the swap succeed.
        dialog->whileMessage = [&] { swapped = QFile::remove(path) && c.swap(); };
        // Landscape, so the message, and with it the swap, comes partway through the print.
        printTo(path, QPageLayout::Landscape);
        EXPECT_TRUE(swapped);
        // The small-page message first, then the refusal made when the page is written.
        EXPECT_EQ(ui->messages,
                  (QStringList{kSmallPage, QString::fromUtf8("Le fichier « ") + path +
                                               QString::fromUtf8(" » ") + c.problem +
                                               QString::fromUtf8(" : rien n'y a été écrit. "
                                                                 "Choisissez un autre fichier.")}));
        EXPECT_TRUE(contentOf(database) == patients) << "byte for byte";
        EXPECT_TRUE(contentOf(preferences) == settings);
        // The page was drawn before the write was refused, so the template exists and is hidden
        // again.
        EXPECT_TRUE(platform::Window::findOpen<PrintWindow>()->isHidden());
    }
    // The hook captures this test's locals by reference, so it is cleared before they go.
    dialog->whileMessage = nullptr;
    // The database still takes a write and a commit after the refused prints.
    EXPECT_TRUE(app->BaseAG->execute("update Patients set Nom = 'DUPONT' where IDPat = 1"));
    EXPECT_TRUE(app->BaseAG->commit());
}

// Before the page is drawn, the file is looked at once, and a watcher of an earlier print sees no
// write to it until the page is whole.
TEST_F(PrintToFile, AnEarlierPrintIsLookedAtWithoutBeingWrittenUntilThePageIsWhole)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DUPONT Jean 14-12-2026.pdf"));
    ASSERT_TRUE(writeEarlierPrint(path));
    // Non-blocking, so written() empties what is pending without waiting for more.
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // Watches the earlier print for a change of its content and for a close after writing.
    ASSERT_GE(::inotify_add_watch(watcher, QFile::encodeName(path).constData(), IN_MODIFY | IN_CLOSE_WRITE),
              0);
    // Reads every pending event and says whether there was any; later calls only see events that
    // came since.
    auto written = [&] {
        alignas(inotify_event) char events[4096];
        bool any = false;
        while (::read(watcher, events, sizeof events) > 0) any = true;
        return any;
    };
    // A landscape page is warned of while it is drawn, once the file has been looked at.
    bool writtenBeforeTheWrite = true;
    // Runs at the small-page message, once the file has been looked at and the page is under way.
    dialog->whileMessage = [&] { writtenBeforeTheWrite = written(); };
    printTo(path, QPageLayout::Landscape);
    ASSERT_EQ(ui->messages, QStringList{kSmallPage});
    EXPECT_FALSE(writtenBeforeTheWrite);
    EXPECT_TRUE(contentOf(path).startsWith("%PDF-"));
    EXPECT_GT(contentOf(path).size(), 2000);
    ::close(watcher);
}

TEST_F(PrintToFile, ALandscapePagePrintsWholeOnOnePage)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    fillIdentity(form, QStringLiteral("14/07/1931"), QStringLiteral("92"));
    // Kept in the build folder, to be looked at.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/printed-landscape.pdf");
    QFile::remove(path);
    printTo(path, QPageLayout::Landscape);
    EXPECT_EQ(ui->messages, QStringList{kSmallPage});
    const QByteArray bytes = contentOf(path);
    // "/Type /Page" is counted only when a newline, a carriage return or a blank follows it, so
    // "/Type /Pages" is not counted.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1)
        << "one page";
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
}

TEST_F(PrintToFile, AFileThatCannotBeMadeStopsThePrintBeforeAnythingIsDrawn)
{
    QTemporaryDir dir;
    // The folder does not exist, so the file cannot be made.
    const QString path = dir.path() + QStringLiteral("/missing-folder/page.pdf");
    printTo(path);
    ASSERT_EQ(ui->messages.size(), 1);
    // The cause is the system's own text for ENOENT, added after "Cause : ".
    EXPECT_EQ(ui->messages[0],
              QString::fromUtf8("L'impression n'a pas pu commencer sur le fichier « ") + path +
                  QString::fromUtf8(" » : rien n'a été imprimé.\rCause : ") + files::systemCause(ENOENT) +
                  QString::fromUtf8(". Il n'y avait pas de fichier de ce nom, et aucun n'a été "
                                    "créé."));
    // Nothing is made at that path, and no template either.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(platform::Window::findOpen<PrintWindow>(), nullptr) << "nothing drawn";
}

TEST_F(PrintToFile, ACodedEvaluationPrintsOnOnePdfPage)
{
    // A fully coded evaluation: every variable has its level, and the GIR is known.
    code(form, "BBACBABCCAABBCABCAAABCBA");
    fillIdentity(form, QStringLiteral("14/07/1931"), QStringLiteral("92"));
    // The GIR is known, so the page carries the whole evaluation.
    ASSERT_FALSE(form->GIRST()->text().isEmpty());

    // Kept in the build folder, to be looked at.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/printed-evaluation.pdf");
    QFile::remove(path);
    printTo(path);
    EXPECT_TRUE(ui->messages.isEmpty()) << "an A4 page holds the template";

    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Counted as in ALandscapePagePrintsWholeOnOnePage, so the "/Pages" entry does not count.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1)
        << "one page";
    // The page is done, so the template is hidden again.
    EXPECT_TRUE(platform::Window::findOpen<PrintWindow>()->isHidden());
}

TEST_F(PrintToFile, AFailedPrintSaysSoAndTheNextPrintIsWhole)
{
    code(form, "BBACBABCCAABBCABCAAABCBA");
    QPrinter chosen;
    chosen.setPageSize(QPageSize(QPageSize::A4));
    chosen.setPageMargins(QMarginsF(10, 12, 10, 12), QPageLayout::Point);
    // The kept page set-up, with its 10 and 12 point margins, is expected in every print dialog,
    // even after a failed print.
    app->gardermiseenpage = pageSetupText(chosen);
    QTemporaryDir dir;
    const QString where = QString::fromUtf8("le fichier « ");
    struct Case {
        QString path;
        // A byte limit for FullDisk during the print.
        qint64 diskBytes;  // 0: room enough
        QString message;
    };
    const QString missing = dir.filePath("missing-folder/page.pdf");
    const QString full = dir.filePath("full.pdf");
    const Case cases[] = {
        {missing, 0,
         QString::fromUtf8("L'impression n'a pas pu commencer sur ") + where + missing +
             QString::fromUtf8(" » : rien n'a été imprimé.\rCause : ") + files::systemCause(ENOENT) +
             QString::fromUtf8(". Il n'y avait pas de fichier de ce nom, et aucun n'a été créé.")},
        // The disk fills once the page has started.
        {full, 2000,
         QString::fromUtf8("L'impression sur ") + where + full +
             QString::fromUtf8(" » n'a pas pu être achevée.\rCause : la taille des fichiers est limitée. Il "
                               "n'y avait pas de fichier de ce nom, et aucun n'a été créé.")},
    };
    // Each case opens two print dialogs, the failed print's and the good one's, so after case k
    // openedWith holds 2(k + 1). The count also names the good files: good0.pdf, then good2.pdf.
    int dialogs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ui->messages.clear();
        {
            FullDisk disk(c.diskBytes);
            ASSERT_TRUE(disk.ok());
            printTo(c.path);
        }
        EXPECT_EQ(ui->messages, QStringList{c.message});
        const PrintWindow* tpl = platform::Window::findOpen<PrintWindow>();
        // No template at all when the print stopped before drawing, as for the missing folder;
        // otherwise a hidden one.
        EXPECT_TRUE(!tpl || tpl->isHidden());

        ui->messages.clear();
        const QString good = dir.filePath(QStringLiteral("good%1.pdf").arg(dialogs));
        // A print to a good file right after the failure must come out whole.
        printTo(good);
        dialogs += 2;
        EXPECT_TRUE(ui->messages.isEmpty());
        QFile pdf(good);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << bytes.size() << " bytes";
        ASSERT_EQ(dialog->openedWith.size(), dialogs);
        // The latest dialog, the good print's, still opens with the margins of the kept page
        // set-up.
        EXPECT_EQ(dialog->openedWith.back().margins(QPageLayout::Point), QMarginsF(10, 12, 10, 12))
            << "the page set-up kept still applies";
    }
}
