#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

#include "app/App.h"
#include "app/DatabaseFailure.h"
#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "files/TextFile.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"
#include "stats/StatExport.h"
#include "stats/StatFigures.h"
#include "stats/Stat_W.h"

QString Stat_W::ExportText() const
{
    stats::ExportContent content;
    content.layout =
        MenuChoixMD()->listIndex() == 0 ? stats::ExportLayout::Liste : stats::ExportLayout::Tableau;
    content.figuresDate = figuresDate_;
    for (int row = 0; row < stats::RowCount; ++row) {
        content.labels << ListeGeneraleLB()->cell(row, 0);
        content.values << ListeGeneraleLB()->cell(row, 1);
    }
    content.gmp = GMPST()->text();
    content.today = App::Instance()->FrenchDate(platform::sqlDate(platform::today()));
    content.lineEnd = files::TextFile::lineEnd();
    return stats::exportText(content);
}

namespace {

// The figures shown must still be those of the file under the database's name: a look at the file
// that fails hands nothing on, and says why.
bool fileRefused(Stat_W& window, const QString& what)
{
    files::Database* db = App::Instance()->BaseAG.get();
    if (!db || db->checkFile()) return false;
    if (!window.FiguresLost(moveddatabase::nothingExported))
        reportDatabaseFailure(*db, what, moveddatabase::nothingExported);
    return true;
}

const QString exportFailed = QStringLiteral("Les chiffres n'ont pas été exportés");
const QString copyFailed = QStringLiteral("Les chiffres n'ont pas été mis dans le presse-papier");

// Says so when the window holds no computed figures (every count failed so far).
bool nothingToExport(const QString& figuresDate)
{
    if (!figuresDate.isEmpty()) return false;
    platform::Ui::current().message(
        QStringLiteral("Aucun chiffre à exporter : les statistiques n'ont pas encore été calculées."));
    return true;
}

}  // namespace

void Stat_W::ExportExcelPB_Action(platform::PushButton*)
{
    if (fileRefused(*this, exportFailed) || nothingToExport(figuresDate_)) return;
    const QString path = platform::Ui::current().saveFile(QStringLiteral("application/text"),
                                                          QStringLiteral("TavelorExport.txt"));
    if (path.isEmpty()) return;
    // Looked at again: the file may have changed while the dialog showed.
    if (fileRefused(*this, exportFailed)) return;
    // UTF-8 with a byte-order mark, so a spreadsheet reads the accents right; written whole or
    // not at all: a failed export leaves an earlier file as it was.
    const QString text = QChar(0xFEFF) + ExportText() + files::TextFile::lineEnd();
    const App* app = App::Instance();
    const QString problem = app->writeProblem(
        path, app->writeFile(path, text.toUtf8()), App::Target::Chosen,
        QStringLiteral("Le fichier n'a pas pu être enregistré : ") + QDir::toNativeSeparators(path));
    if (!problem.isEmpty()) platform::Ui::current().message(problem);
}

void Stat_W::CopyPB_Action(platform::PushButton*)
{
    if (fileRefused(*this, copyFailed) || nothingToExport(figuresDate_)) return;
    QGuiApplication::clipboard()->setText(ExportText());
}
