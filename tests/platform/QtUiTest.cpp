#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "app/TestWait.h"
#include "platform/ProgramFont.h"
#include "platform/Ui.h"
#include "support/ModalAnswerer.h"

// Qt's own print dialog, answered from inside its event loop.
TEST(QtUi, ThePrintDialogProposesTheGivenPdfFile)
{
    QPrinter printer;
    QString proposed = QStringLiteral("no dialog");
    ModalAnswerer<QPrintDialog> answer([&](QPrintDialog* dialog) {
        const auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        proposed = field ? field->text() : QStringLiteral("no file field");
        dialog->reject();
    });
    platform::QtUi ui;
    EXPECT_FALSE(
        ui.printDialog(printer, nullptr, QStringLiteral("/home/u/Documents/DUPONT Jean 14-12-2026.pdf")));
    EXPECT_EQ(proposed, "/home/u/Documents/DUPONT Jean 14-12-2026.pdf");
}

namespace {

QStringList& warnings()
{
    static QStringList list;
    return list;
}

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) warnings() << message;
}

}  // namespace

// "Mise en page ..." opens Qt's page set-up dialog, which draws its page preview with the program's
// font: nothing in it reaches a size of 0.
TEST(QtUi, ThePageSetupDialogDrawsWithoutAFontSizeOfZero)
{
    ASSERT_TRUE(platform::installProgramFont());
    // Still the program's 12 pixels on the screen.
    EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), 12);
    QPrinter printer;
    warnings().clear();
    const QtMessageHandler before = qInstallMessageHandler(recordWarning);
    ModalAnswerer<QPageSetupDialog> answer([](QPageSetupDialog* dialog) {
        // Drawn once, as the user sees it.
        dialog->grab();
        waitFor([] { return false; }, 200);
        dialog->reject();
    });
    platform::QtUi ui;
    EXPECT_FALSE(ui.pageSetup(printer, nullptr));
    qInstallMessageHandler(before);
    EXPECT_EQ(answer.answered(), 1);
    EXPECT_TRUE(warnings().filter(QStringLiteral("size <= 0")).isEmpty())
        << qPrintable(warnings().join(QLatin1Char('\n')));
}
