#pragma once

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <QToolButton>
#include <functional>

#include "platform/Ui.h"
#include "support/ModalAnswerer.h"

// The roads to Qt's file dialogs that the tests of the real dialogs take.

// Runs `whileShown` on the first file dialog to show, from inside its event loop, then closes it.
inline ModalAnswerer<QFileDialog> onFileDialog(const std::function<void(QFileDialog*)>& whileShown)
{
    return ModalAnswerer<QFileDialog>([whileShown](QFileDialog* dialog) {
        whileShown(dialog);
        dialog->reject();
    });
}

// The file dialog that the print dialog's "…" opens, on the file named in its field.
inline bool showPrintFileDialog(const QString& pdfFile, const std::function<void(QFileDialog*)>& whileShown)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    bool seen = false;
    ModalAnswerer<QPrintDialog> answer([&](QPrintDialog* print) {
        auto* browse = print->findChild<QToolButton*>(QStringLiteral("fileBrowser"));
        EXPECT_TRUE(browse && browse->isEnabled());
        if (browse && browse->isEnabled()) {
            const auto inFileDialog = onFileDialog([&](QFileDialog* dialog) {
                seen = true;
                whileShown(dialog);
            });
            browse->click();
        }
        print->reject();
    });
    platform::QtUi ui;
    EXPECT_FALSE(ui.printDialog(printer, nullptr, pdfFile));
    return seen;
}
