/*
 * Checks that page settings written out as text by pageSetupText are read back by
 * applyPageSetupText, that a damaged text changes only the parts it can read, and that the page
 * set-up action keeps the settings confirmed last. layoutOf and setLayout are small helpers that
 * read a text into a printer and set one up. PageSetupUi stands in for the dialog: it records the
 * layout each opening received, applies a scripted choice, then leaves the answer to
 * ScriptedUi::pageSetup, which the tests set through acceptDialog. The PageSetup fixture installs
 * that dialog before the program starts.
 */
#include <QPageLayout>
#include <QPrinter>
#include <functional>

#include "app/App.h"
#include "app/PageSetupText.h"
#include "support/AppFixture.h"

namespace {

// The text is applied to a fresh default QPrinter, so anything the text does not set stays at that
// printer's default, which the damaged-text test compares against.
QPageLayout layoutOf(const QString& text)
{
    QPrinter printer;
    applyPageSetupText(printer, text);
    return printer.pageLayout();
}

void setLayout(QPrinter& printer, QPageSize::PageSizeId size, QPageLayout::Orientation orientation,
               const QMarginsF& margins)
{
    printer.setPageSize(QPageSize(size));
    printer.setPageOrientation(orientation);
    // Margins go in as points so the round trip can compare them back in points without any unit
    // conversion.
    printer.setPageMargins(margins, QPageLayout::Point);
}

// A page set-up dialog that records what it opened with and, when confirmed, what the
// user chose in it.
class PageSetupUi : public ScriptedUi {
public:
    QList<QPageLayout> openedWith;
    std::function<void(QPrinter&)> userChoice;

    bool pageSetup(QPrinter& printer, QWidget* parent) override
    {
        // The layout is recorded before the scripted choice runs, so openedWith shows what the
        // program handed the dialog rather than what the user picked.
        openedWith << printer.pageLayout();
        if (userChoice) userChoice(printer);
        return ScriptedUi::pageSetup(printer, parent);
    }
};

class PageSetup : public AppFixture {
protected:
    PageSetupUi* dialog = nullptr;

    void SetUp() override
    {
        // The fixture's own ui is released first and the recording dialog put in its place before
        // startApp, so the program talks to it; ui owns it and dialog is only a borrowed pointer.
        ui.reset();
        auto scripted = std::make_unique<PageSetupUi>();
        dialog = scripted.get();
        ui = std::move(scripted);
        ASSERT_TRUE(startApp());
    }
};

}  // namespace

// The 18.5 margins check that fractional points survive the text unchanged.
TEST(PageSetupText, ConfirmedSettingsComeBackFromTheirText)
{
    const struct {
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
        QMarginsF margins;
    } cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, {0, 0, 0, 0}},
        {QPageSize::A5, QPageLayout::Landscape, {36, 18.5, 36, 18.5}},
        {QPageSize::Letter, QPageLayout::Portrait, {72, 72, 72, 72}},
    };
    for (const auto& c : cases) {
        QPrinter printer;
        setLayout(printer, c.size, c.orientation, c.margins);
        const QString text = pageSetupText(printer);
        SCOPED_TRACE(text.toStdString());
        const QPageLayout back = layoutOf(text);
        EXPECT_EQ(back.pageSize().id(), c.size);
        EXPECT_EQ(back.orientation(), c.orientation);
        EXPECT_EQ(back.margins(QPageLayout::Point), c.margins);
    }

    QPrinter custom;
    // A 300 by 500 point page matches no named size, so only its size in points is compared.
    custom.setPageSize(QPageSize(QSizeF(300, 500), QPageSize::Point));
    EXPECT_EQ(layoutOf(pageSetupText(custom)).pageSize().sizePoints(), QSize(300, 500));
}

TEST(PageSetupText, ADamagedTextChangesOnlyWhatItCanRead)
{
    QPrinter reference;
    const QPageLayout untouched = reference.pageLayout();
    const struct {
        QString text;
        bool landscape;
    } cases[] = {
        {"", false},
        {"nonsense", false},
        {"size=A5;orientation=landscape", false},  // not our format
        {"pagesetup1;size=;orientation=;margins=", false},
        {"pagesetup1;size=Z9;margins=1,2,3", false},
        {"pagesetup1;size=-5x10;margins=a,b,c,d", false},
        {"pagesetup1;size=1e308x1e308;margins=-1,0,0,0", false},
        {"pagesetup1;margins=5000,0,5000,0", false},  // no printable width left
        {"pagesetup1;orientation=landscape;size=??", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QPageLayout layout = layoutOf(c.text);
        EXPECT_EQ(layout.pageSize().id(), untouched.pageSize().id());
        EXPECT_EQ(layout.margins(), untouched.margins());
        EXPECT_EQ(layout.orientation(), c.landscape ? QPageLayout::Landscape : untouched.orientation());
    }
}

// Three openings: A5 landscape confirmed, an A3 choice cancelled, then a confirmation with no
// change; the kept text is gardermiseenpage.
TEST_F(PageSetup, ACancelledDialogKeepsTheSettingsConfirmedLast)
{
    dialog->userChoice = [](QPrinter& p) {
        setLayout(p, QPageSize::A5, QPageLayout::Landscape, {20, 20, 20, 20});
    };
    dialog->acceptDialog(true);
    EXPECT_TRUE(app->FichierMiseenpage_Action());
    const QString confirmed = app->gardermiseenpage;
    EXPECT_FALSE(confirmed.isEmpty());

    dialog->userChoice = [](QPrinter& p) {
        setLayout(p, QPageSize::A3, QPageLayout::Portrait, {1, 1, 1, 1});
    };
    dialog->acceptDialog(false);
    EXPECT_TRUE(app->FichierMiseenpage_Action());
    EXPECT_EQ(app->gardermiseenpage, confirmed) << "cancelled: nothing kept";

    dialog->userChoice = nullptr;
    dialog->acceptDialog(true);
    EXPECT_TRUE(app->FichierMiseenpage_Action());

    ASSERT_EQ(dialog->openedWith.size(), 3);
    // The first dialog opens on the printer's defaults; the later ones on the settings confirmed.
    for (int i : {1, 2}) {
        EXPECT_EQ(dialog->openedWith[i].pageSize().id(), QPageSize::A5);
        EXPECT_EQ(dialog->openedWith[i].orientation(), QPageLayout::Landscape);
        EXPECT_EQ(dialog->openedWith[i].margins(QPageLayout::Point), QMarginsF(20, 20, 20, 20));
    }
    // Confirming with no change gives back the same text as the first confirmation.
    EXPECT_EQ(app->gardermiseenpage, confirmed);
}
