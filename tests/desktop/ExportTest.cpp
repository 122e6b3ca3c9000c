#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "desktop/DesktopFixture.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "stats/Stat_W.h"
#include "support/FolderJudged.h"
#include "support/ModalAnswerer.h"

// The dashboard's export over a file that is there already, by each road to the dashboard: its replace
// question answered "Oui", the file dialog left by a click or by the Return key. The
// keyboard then comes back to the dashboard, never to the patient file it covers, where Return would
// press a button the user cannot see. The window manager is held still as the user answers, as on a
// busy machine: it meets all at once every window that closed then.
namespace {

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

}  // namespace

TEST_P(Export, TheKeyboardComesBackToTheDashboardAfterTheReplaceQuestion)
{
    const auto [road, leaving] = GetParam();
    const QString file = home->documents() + QStringLiteral("/TavelorExport.txt");
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        ASSERT_EQ(earlier.write("avant"), 5);
    }
    Stat_W* dashboard = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDashboard(dashboard, road));
    ASSERT_TRUE(desktop::isAbove(dashboard, patients));

    std::optional<desktop::WindowManagerHeld> held;
    ModalAnswerer<QMessageBox> question([&](QMessageBox* box) {
        ASSERT_TRUE(desktop::isShown(box));
        ASSERT_TRUE(desktop::becomesActive(box));
        QAbstractButton* yes = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == QStringLiteral("Oui")) yes = b;
        }
        ASSERT_NE(yes, nullptr) << qPrintable(box->text());
        // By the keyboard: the window manager, held, would keep a click for itself.
        for (int tab = 0; tab < 4 && QApplication::focusWidget() != yes; ++tab) {
            desktop::press("Tab");
            waitFor([&] { return QApplication::focusWidget() == yes; }, 2000);
        }
        ASSERT_EQ(QApplication::focusWidget(), yes);
        held.emplace();
        const QPointer<QMessageBox> open(box);
        desktop::press("space");
        EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
    });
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
