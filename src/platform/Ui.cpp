#include "platform/Ui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include "platform/Folders.h"

namespace platform {

namespace {
Ui* installed = nullptr;

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
        case Icon::Note:
            return QMessageBox::Information;
        case Icon::Caution:
            return QMessageBox::Warning;
        case Icon::Stop:
            return QMessageBox::Critical;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

Ui& Ui::current()
{
    static QtUi real;
    return installed ? *installed : real;
}

void Ui::install(Ui* ui) { installed = ui; }

QString toDisplayText(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void QtUi::message(const QString& text)
{
    QMessageBox box;
    box.setText(toDisplayText(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

QString QtUi::ask(const Question& question)
{
    QMessageBox box;
    box.setIcon(qtIcon(question.icon));
    box.setText(toDisplayText(question.message));
    box.setInformativeText(toDisplayText(question.explanation));
    QPushButton* action = box.addButton(question.actionCaption, QMessageBox::AcceptRole);
    QPushButton* alternate = nullptr;
    QPushButton* cancel = nullptr;
    if (!question.alternateCaption.isEmpty())
        alternate = box.addButton(question.alternateCaption, QMessageBox::DestructiveRole);
    if (!question.cancelCaption.isEmpty())
        cancel = box.addButton(question.cancelCaption, QMessageBox::RejectRole);
    for (QPushButton* b : {action, alternate, cancel}) {
        if (b && b->text() == question.defaultCaption) box.setDefaultButton(b);
    }
    box.exec();
    auto* clicked = box.clickedButton();
    if (clicked == action) return question.actionCaption;
    if (alternate && clicked == alternate) return question.alternateCaption;
    if (cancel && clicked == cancel) return question.cancelCaption;
    return QString();
}

void QtUi::showModal(QWidget* window, Modality modality)
{
    if (!window) return;
    QPointer<QWidget> guard(window);
    window->setWindowModality(modality == Modality::Window ? Qt::WindowModal : Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A window that is only hidden (not destroyed) also ends the modal loop.
    while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

QString QtUi::saveFile(const QString& fileType, const QString& defaultName)
{
    Q_UNUSED(fileType);
    // Not the program's working folder, which the user never chose.
    return QFileDialog::getSaveFileName(nullptr, QString(), Folders::forSaving(defaultName));
}

bool QtUi::pageSetup(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtUi::printDialog(QPrinter& printer, QWidget* parent, const QString& pdfFile)
{
    QPrintDialog dialog(&printer, parent);
    // Qt proposes "print.pdf" in the working folder; its file field is named in Qt's own form.
    if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename")); field && !pdfFile.isEmpty())
        field->setText(pdfFile);
    return dialog.exec() == QDialog::Accepted;
}

void QtUi::openUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void QtUi::quit() { QApplication::quit(); }

}  // namespace platform
