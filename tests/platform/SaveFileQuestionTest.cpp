#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/Folders.h"
#include "platform/Ui.h"
#include "support/ModalAnswerer.h"

namespace {

bool aDialogShows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if ((qobject_cast<QFileDialog*>(w) || qobject_cast<QPrintDialog*>(w)) && w->isVisible()) return true;
    }
    return false;
}

QString questionFor(const QString& folder)
{
    return QStringLiteral(
               "Le fichier « TavelorExport.txt » existe déjà. Voulez-vous le remplacer ?|"
               "Il se trouve dans le dossier « ") +
           QDir::toNativeSeparators(folder) +
           QStringLiteral(" ». Si vous répondez « Non », vous pourrez choisir un autre nom.");
}

// Answers each question "Non" the first time, "Oui" the next, noting what it said and whether a dialog
// showed beneath it.
struct Asked {
    QStringList said;
    bool overADialog = false;
    void answer(QMessageBox* box)
    {
        said << box->text() + QLatin1Char('|') + box->informativeText();
        overADialog = overADialog || aDialogShows();
        const QString answer = said.size() == 1 ? QStringLiteral("Non") : QStringLiteral("Oui");
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == answer) b->click();
        }
    }
};

}  // namespace

// A file chosen in the save dialog that is there already is asked about in French once the dialog is
// gone, never over it: "Non" shows the dialog again on that name for another choice, "Oui" takes it.
TEST(SaveFileQuestion, AFileThereAlreadyIsAskedAboutOnceTheDialogIsGone)
{
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    const QString file = QDir(documents.path()).filePath(QStringLiteral("TavelorExport.txt"));
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    }
    platform::Folders::overrideDocuments(documents.path());

    QStringList proposed;
    ModalAnswerer<QFileDialog> dialog([&](QFileDialog* d) {
        proposed << d->selectedFiles().value(0);
        QMetaObject::invokeMethod(d, "accept");
    });
    Asked asked;
    ModalAnswerer<QMessageBox> question([&](QMessageBox* box) { asked.answer(box); });
    platform::QtUi ui;
    EXPECT_EQ(ui.saveFile(QStringLiteral("application/text"), QStringLiteral("TavelorExport.txt")), file);
    platform::Folders::clearOverrides();

    EXPECT_EQ(proposed, QStringList(2, file)) << "shown again on the name chosen";
    EXPECT_FALSE(asked.overADialog);
    EXPECT_EQ(asked.said, QStringList(2, questionFor(documents.path())));
}

// The same in the print dialog, printing to a file: Qt's own look would ask over the dialog.
TEST(SaveFileQuestion, APrintFileThereAlreadyIsAskedAboutOnceTheDialogIsGone)
{
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    const QString file = QDir(documents.path()).filePath(QStringLiteral("TavelorExport.txt"));
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    }
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    int shown = 0;
    ModalAnswerer<QPrintDialog> dialog([&](QPrintDialog* d) {
        ++shown;
        auto* field = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(field && field->isEnabled()) << "the print dialog prints to a file";
        EXPECT_EQ(field->text(), file);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Asked asked;
    ModalAnswerer<QMessageBox> question([&](QMessageBox* box) { asked.answer(box); });
    platform::QtUi ui;
    EXPECT_TRUE(ui.printDialog(printer, nullptr, file, [](const QString&) { return QString(); }));
    EXPECT_EQ(printer.outputFileName(), file);
    EXPECT_EQ(shown, 2) << "shown again for another choice";
    EXPECT_FALSE(asked.overADialog);
    EXPECT_EQ(asked.said, QStringList(2, questionFor(documents.path())));
}
