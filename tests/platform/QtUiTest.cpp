#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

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
