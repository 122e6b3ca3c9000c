#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>

#include "support/ModalAnswerer.h"

// A modal window of a kind no answerer takes fails the test, named, and is closed at the deadline:
// the test goes on instead of waiting in its modal loop.
TEST(ModalAnswerer, ClosesAModalWindowOfAnUnexpectedKindAtTheDeadline)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Titre"), QStringLiteral("Un message inattendu"),
                    QMessageBox::Ok);
    int answered = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalAnswerer<QFileDialog> answerer([](QFileDialog* dialog) { dialog->reject(); }, 300);
            box.exec();
            answered = answerer.answered();
        },
        "QMessageBox \"Un message inattendu\"");
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(box.isHidden());
}

// A modal window that another answerer alive takes is expected, whatever the kind of this one.
TEST(ModalAnswerer, LeavesAModalWindowThatAnotherAnswererTakes)
{
    ModalAnswerer<QFileDialog> dialogs([](QFileDialog* dialog) { dialog->reject(); }, 300);
    // The user reads the message a while: longer than the other answerer's deadline.
    ModalAnswerer<QMessageBox> boxes([](QMessageBox* box) {
        QElapsedTimer reading;
        reading.start();
        while (reading.elapsed() < 800) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        box->accept();
    });
    QMessageBox box(QMessageBox::Question, QStringLiteral("Titre"), QStringLiteral("Une question"),
                    QMessageBox::Ok);
    box.exec();
    EXPECT_EQ(boxes.answered(), 1);
}
