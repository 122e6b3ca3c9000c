#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "desktop/DesktopFixture.h"
#include "form/Window1.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "stats/Stat_W.h"
#include "support/FolderJudged.h"
#include "support/ModalAnswerer.h"

// A file chosen to write to that is there already, in the dashboard's export or the print dialog: the
// question whether to replace it answered "Oui", the keyboard comes back to the window the user works
// in, never to the patient file it covers, where Return would press a button the user cannot see. The
// window manager is held still as the user answers, as on a busy machine: it meets all at once every
// window that closed then.
namespace {

// An earlier file at `path`, of five bytes.
void writeEarlier(const QString& path)
{
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    ASSERT_EQ(earlier.write("avant"), 5);
}

// Answers the question "Oui" by the keyboard (the window manager, held, would keep a click for itself),
// the window manager held from the key on.
void answerOuiHeld(QMessageBox* box, std::optional<desktop::WindowManagerHeld>& held)
{
    ASSERT_TRUE(desktop::isShown(box));
    ASSERT_TRUE(desktop::becomesActive(box));
    QAbstractButton* yes = nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == QStringLiteral("Oui")) yes = b;
    }
    ASSERT_NE(yes, nullptr) << qPrintable(box->text());
    for (int tab = 0; tab < 4 && QApplication::focusWidget() != yes; ++tab) {
        desktop::press("Tab");
        waitFor([&] { return QApplication::focusWidget() == yes; }, 2000);
    }
    ASSERT_EQ(QApplication::focusWidget(), yes);
    held.emplace();
    const QPointer<QMessageBox> open(box);
    desktop::press("space");
    EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
}

// How the user leaves the dialog that chose the file.
enum class Leaving { Click, Return };

void PrintTo(Leaving leaving, std::ostream* out)
{
    *out << (leaving == Leaving::Click ? "a click" : "Return");
}

using ExportCase = std::tuple<desktop::DashboardRoad, Leaving>;

class Export : public DesktopFixture, public ::testing::WithParamInterface<ExportCase> {};

std::string exportCaseName(const ::testing::TestParamInfo<ExportCase>& info)
{
    return std::string(desktop::dashboardRoadName(std::get<0>(info.param))) +
           (std::get<1>(info.param) == Leaving::Click ? "Click" : "Return");
}

class Print : public DesktopFixture, public ::testing::WithParamInterface<desktop::Road> {};

}  // namespace

// By each road to the dashboard, the file dialog left by a click or by the Return key.
TEST_P(Export, TheKeyboardComesBackToTheDashboardAfterTheReplaceQuestion)
{
    const auto [road, leaving] = GetParam();
    const QString file = home->documents() + QStringLiteral("/TavelorExport.txt");
    ASSERT_NO_FATAL_FAILURE(writeEarlier(file));
    Stat_W* dashboard = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDashboard(dashboard, road));
    ASSERT_TRUE(desktop::isAbove(dashboard, patients));

    std::optional<desktop::WindowManagerHeld> held;
    ModalAnswerer<QMessageBox> question([&](QMessageBox* box) { answerOuiHeld(box, held); });
    ModalAnswerer<QFileDialog> dialog([&](QFileDialog* d) {
        ASSERT_TRUE(desktop::isShown(d));
        ASSERT_TRUE(desktop::becomesActive(d));
        // As the user sees it: the folder listed, the file there among its files.
        ASSERT_TRUE(waitUntilFolderJudged(d, home->documents()));
        const QPointer<QFileDialog> open(d);
        if (leaving == Leaving::Return) {
            desktop::press("Return");
        } else {
            auto* buttons = d->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QAbstractButton* save = buttons->button(QDialogButtonBox::Save);
            ASSERT_NE(save, nullptr);
            desktop::click(save);
        }
        EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
    });
    desktop::uncover(dashboard->ExportExcelPB());
    desktop::click(dashboard->ExportExcelPB());
    EXPECT_TRUE(waitFor([&] { return question.answered() == 1 && !platform::Ui::blocking(); }));
    held.reset();
    EXPECT_EQ(dialog.answered(), 1);
    EXPECT_NE(QFile(file).size(), 5) << "the export replaced the earlier file";
    desktop::settle();
    QWidget* typedIn = desktop::keyboardWindow();
    EXPECT_EQ(typedIn, dashboard) << "a key goes to " << qPrintable(desktop::describe(typedIn));
    EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(dashboard));
}

INSTANTIATE_TEST_SUITE_P(EachDashboardRoad, Export,
                         ::testing::Combine(desktop::eachDashboardRoad(),
                                            ::testing::Values(Leaving::Click, Leaving::Return)),
                         exportCaseName);

// By each road to the evaluation window, printed into the PDF file the dialog proposes, there already.
TEST_P(Print, TheKeyboardComesBackToTheEvaluationAfterTheReplaceQuestion)
{
    QString pdf;
    inEvaluation(GetParam(), [&](Window1* w) {
        std::optional<desktop::WindowManagerHeld> held;
        ModalAnswerer<QMessageBox> question([&](QMessageBox* box) { answerOuiHeld(box, held); });
        ModalAnswerer<QPrintDialog> print([&](QPrintDialog* p) {
            ASSERT_TRUE(desktop::isShown(p));
            ASSERT_TRUE(desktop::becomesActive(p));
            auto* field = p->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(field && field->isEnabled()) << "the print dialog prints to a file";
            pdf = field->text();
            ASSERT_NO_FATAL_FAILURE(writeEarlier(pdf));
            auto* buttons = p->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            const QPointer<QPrintDialog> open(p);
            desktop::click(buttons->button(QDialogButtonBox::Ok));
            EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
        });
        desktop::click(w->PrintPB());
        EXPECT_TRUE(waitFor([&] { return question.answered() == 1 && !platform::Ui::blocking(); }));
        held.reset();
        EXPECT_EQ(print.answered(), 1);
        EXPECT_GT(QFile(pdf).size(), 5) << "the page replaced the earlier file";
        desktop::settle();
        QWidget* typedIn = desktop::keyboardWindow();
        EXPECT_EQ(typedIn, w) << "a key goes to " << qPrintable(desktop::describe(typedIn));
        EXPECT_EQ(desktop::activeWindow(), desktop::xWindow(w));
    });
}

INSTANTIATE_TEST_SUITE_P(EachRoad, Print,
                         ::testing::Values(desktop::Road::NewPatient, desktop::Road::NewGrid,
                                           desktop::Road::Stored),
                         desktop::roadTestName);
