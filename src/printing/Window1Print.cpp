#include <QPrinter>

#include "app/App.h"
#include "app/PageSetupText.h"
#include "form/Window1.h"
#include "platform/FailedWrite.h"
#include "platform/Folders.h"
#include "platform/TextField.h"
#include "platform/Ui.h"
#include "printing/EvaluationPage.h"
#include "printing/Page.h"
#include "printing/PrintWindow.h"
#include "printing/PrinterPage.h"

namespace {

// Draws the page and sends the job; what the user is told when that fails, else nothing.
QString printPage(const Window1& form, const PrintWindow& tpl, QPrinter& printer, const QDateTime& moment,
                  printing::FileDestination destination)
{
    std::unique_ptr<printing::Page> page = printing::openPage(printer, std::move(destination));
    if (!page) return printing::cannotPrintMessage(printer);
    const QString warning = printing::smallPageWarning(page->Width(), page->Height(), tpl.settings().width,
                                                       tpl.settings().height);
    if (!warning.isEmpty()) platform::Ui::current().message(warning);
    printing::drawEvaluationPage(form, tpl, *page, moment);
    const QString failure = page->finish();
    page.reset();
    return failure;
}

}  // namespace

// Prints the evaluation as it stands in the window, saved or not, on one page.
void Window1::PrintPB_Action(platform::PushButton*)
{
    // The footer tells when the print was asked for, not when the dialog was confirmed.
    const QDateTime moment = QDateTime::currentDateTime();
    App* app = App::Instance();
    if (!app) return;
    // Every print starts from the page set-up kept by "Mise en page ...", or from the default
    // page: what the print dialog changes is not kept.
    app->ps = printerWithPageSetup(app->gardermiseenpage);
    QPrinter& printer = *app->ps;
    platform::Ui& ui = platform::Ui::current();
    const QString pdfFile = platform::Folders::forSaving(
        printing::pdfFileName(NomEF()->text(), PrenomEF()->text(), DateEvalEF()->text()));
    if (!ui.printDialog(printer, this, pdfFile)) return;
    // Nothing is drawn for a file that would not be written now; the write itself decides again.
    if (const QString file = printer.outputFileName(); !file.isEmpty()) {
        const platform::WriteOutcome look = app->lookAt(file);
        if (look.isRefused()) {
            ui.message(app->refusalMessage(file, look, App::Target::Chosen));
            return;
        }
        if (look.isFailed()) {
            ui.message(platform::failedWriteMessage(printing::cannotPrintMessage(printer), look));
            return;
        }
    }
    const printing::FileDestination destination{
        [app](const QString& path, const QByteArray& bytes) { return app->writeFile(path, bytes); },
        [app](const QString& path, const platform::WriteOutcome& refusal) {
            return app->refusalMessage(path, refusal, App::Target::Chosen);
        }};

    PrintWindow* tpl = PrintWindow::Instance();
    const QString failure = printPage(*this, *tpl, printer, moment, destination);
    tpl->hide();
    if (!failure.isEmpty()) ui.message(failure);
}
