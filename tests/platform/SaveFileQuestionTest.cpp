#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include "platform/Folders.h"
#include "platform/Ui.h"
#include "support/ModalAnswerer.h"

namespace {

bool aFileDialogShows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QFileDialog*>(w) && w->isVisible()) return true;
    }
    return false;
}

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
    QStringList asked;
    bool overADialog = false;
    ModalAnswerer<QMessageBox> question([&](QMessageBox* box) {
        asked << box->text() + QLatin1Char('|') + box->informativeText();
        overADialog = overADialog || aFileDialogShows();
        const QString answer = asked.size() == 1 ? QStringLiteral("Non") : QStringLiteral("Oui");
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == answer) b->click();
        }
    });
    platform::QtUi ui;
    EXPECT_EQ(ui.saveFile(QStringLiteral("application/text"), QStringLiteral("TavelorExport.txt")), file);
    platform::Folders::clearOverrides();

    EXPECT_EQ(proposed, QStringList(2, file)) << "shown again on the name chosen";
    EXPECT_FALSE(overADialog);
    const QString said = QStringLiteral(
                             "Le fichier « TavelorExport.txt » existe déjà. Voulez-vous le remplacer ?|"
                             "Il se trouve dans le dossier « ") +
                         QDir::toNativeSeparators(documents.path()) +
                         QStringLiteral(" ». Si vous répondez « Non », vous pourrez choisir un autre nom.");
    EXPECT_EQ(asked, QStringList(2, said));
}
