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

// A printer whose job failed may fail every later one: the next print starts from a new one,
// with the page set-up kept.
void renewPrinter(App& app)
{
    app.ps = std::make_unique<QPrinter>();
    if (!app.gardermiseenpage.isEmpty()) applyPageSetupText(*app.ps, app.gardermiseenpage);
}

}  // namespace

// Prints the evaluation as it stands in the window, saved or not, on one page.
void Window1::PrintPB_Action(platform::PushButton*)
{
    // The footer tells when the print was asked for, not when the dialog was confirmed.
    const QDateTime moment = QDateTime::currentDateTime();
    App* app = App::Instance();
    if (!app) return;
    if (!app->ps) app->ps = std::make_unique<QPrinter>();
    // The page set-up kept by "Mise en page ..." applies to every print; what the print dialog
    // changes is not kept.
    if (!app->gardermiseenpage.isEmpty()) applyPageSetupText(*app->ps, app->gardermiseenpage);
    platform::Ui& ui = platform::Ui::current();
    const QString pdfFile = platform::Folders::forSaving(
        printing::pdfFileName(NomEF()->text(), PrenomEF()->text(), DateEvalEF()->text()));
    if (!ui.printDialog(*app->ps, this, pdfFile)) return;

    PrintWindow* tpl = PrintWindow::Instance();
    std::unique_ptr<printing::Page> page = printing::openPage(*app->ps);
    if (!page) {
        ui.message(printing::cannotPrintMessage(*app->ps));
        tpl->hide();
        renewPrinter(*app);
        return;
    }
    const QString warning =
        printing::smallPageWarning(page->Width(), page->Height(), tpl->width(), tpl->height());
    if (!warning.isEmpty()) ui.message(warning);
    printing::drawEvaluationPage(*this, *tpl, *page, moment);
    const bool finished = page->finish();
    page.reset();
    tpl->hide();
    if (!finished) {
        ui.message(printing::cannotFinishMessage(*app->ps));
        renewPrinter(*app);
    }
}
