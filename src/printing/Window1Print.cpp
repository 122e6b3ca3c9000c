#include <QPrinter>

#include "app/App.h"
#include "app/PageSetupText.h"
#include "form/Window1.h"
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
                  printing::FileWriter writer)
{
    std::unique_ptr<printing::Page> page = printing::openPage(printer, std::move(writer));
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
    // A file the program keeps is said while the dialog is still open, for another choice.
    const platform::FileRefusal refusal = [app](const QString& file) {
        const files::WriteOutcome look = app->lookAt(file);
        return look.isRefused() ? app->writeProblem(file, look, App::Target::Chosen, QString()) : QString();
    };
    if (!ui.printDialog(printer, this, pdfFile, refusal)) return;
    // Nothing is drawn for a file that would not be written now; the write itself decides again.
    if (const QString file = printer.outputFileName(); !file.isEmpty()) {
        const QString problem = app->writeProblem(file, app->lookAt(file), App::Target::Chosen,
                                                  printing::cannotPrintMessage(printer));
        if (!problem.isEmpty()) {
            ui.message(problem);
            return;
        }
    }
    const printing::FileWriter writer = [app](const QString& path, const QByteArray& bytes,
                                              const QString& failure) {
        return app->writeProblem(path, app->writeFile(path, bytes), App::Target::Chosen, failure);
    };

    PrintWindow* tpl = PrintWindow::Instance();
    const QString failure = printPage(*this, *tpl, printer, moment, writer);
    tpl->hide();
    if (!failure.isEmpty()) ui.message(failure);
}
