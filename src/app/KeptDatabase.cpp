#include "app/KeptDatabase.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/App.h"
#include "files/Database.h"
#include "files/FailedWrite.h"
#include "files/SameFile.h"

QString keptCopyName(const QString& database, const QDateTime& when, int rank)
{
    const QFileInfo file(database);
    // No colon in the time: a share serving other systems would refuse the name.
    QString kept = file.completeBaseName() + QStringLiteral(" (conservé le ") +
                   when.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" à ") +
                   when.toString(QStringLiteral("HH 'h' mm"));
    if (rank > 1) kept += QStringLiteral(", ") + QString::number(rank);
    kept += QLatin1Char(')');
    if (!file.suffix().isEmpty()) kept += QLatin1Char('.') + file.suffix();
    return QDir(file.path()).filePath(kept);
}

namespace {

bool heldUnderName(const App& app)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(app.BaseAG->lock().descriptor(), &held) == 0 &&
           ::stat(QFile::encodeName(app.databaseFilePath()).constData(), &named) == 0 &&
           files::sameFile(held, named);
}

void keepContent(App& app, LostDatabaseFile& lost)
{
    QString problem;
    const auto content = app.BaseAG->heldContent(problem);
    if (!content) {
        lost.problem = problem;
        lost.unreadable = true;
        return;
    }
    const QString database = app.databaseFilePath();
    const QDateTime now = QDateTime::currentDateTime();
    // A new file only, decided at the moment of writing: whatever another program put in the
    // meantime is left as it is.
    for (int rank = 0; rank < 100; ++rank) {
        const QString target = rank == 0 ? database : keptCopyName(database, now, rank);
        const files::WriteOutcome written = app.writeFile(target, *content, App::Target::KeptCopy);
        if (written.isWritten()) {
            lost.keptAt = target;
            lost.nameStillShown =
                rank > 0 && app.BaseAG->whereabouts().kind == files::HeldFileWhereabouts::Kind::Removed &&
                heldUnderName(app);
            lost.problem.clear();
            return;
        }
        if (written.isRefused() && (written.refusal == files::WriteOutcome::Refusal::Exists ||
                                    written.refusal == files::WriteOutcome::Refusal::KeptFile))
            continue;
        const QString where = QStringLiteral("son contenu ne peut pas être écrit dans « ") +
                              QDir::toNativeSeparators(target) + QStringLiteral(" » : ");
        lost.problem = written.isFailed() ? where + files::writeFailureCause(written.error)
                                          : app.writeProblem(target, written, App::Target::Chosen, QString());
        return;
    }
    lost.problem = QStringLiteral("aucun nom libre n'a été trouvé à côté de lui pour sa copie");
}

}  // namespace

const LostDatabaseFile& lostDatabaseFile(App& app)
{
    if (!app.lostDatabase) app.lostDatabase = std::make_shared<LostDatabaseFile>();
    LostDatabaseFile& lost = *app.lostDatabase;
    if (!lost.keptAt.isEmpty() || lost.unreadable || !app.BaseAG) return lost;
    lost.where = app.BaseAG->whereabouts();
    if (lost.removed()) keepContent(app, lost);
    return lost;
}
