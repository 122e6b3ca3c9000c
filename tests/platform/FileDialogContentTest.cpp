#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <functional>

#include "files/Database.h"
#include "platform/Folders.h"
#include "platform/NameOnlyIconProvider.h"
#include "platform/Translations.h"
#include "platform/Ui.h"
#include "support/AppFixture.h"
#include "support/FileDialogRoads.h"
#include "support/FileLocks.h"
#include "support/FileOpens.h"
#include "support/FolderJudged.h"
#include "support/MisleadingFiles.h"
#include "support/ModalAnswerer.h"
#include "support/Mouse.h"
#include "support/QtPrinters.h"

// A file dialog judges the files it lists, their icons and types, by their names alone: it opens
// none. An open of the database's file, even to read a few bytes, ends with a close, and the close
// drops every POSIX lock that SQLite holds on the file.
namespace {

// One line a path or an entry, for readable failures.
std::string lines(const QStringList& list) { return list.join(QLatin1Char('\n')).toStdString(); }

TEST(NameOnlyIconProvider, JudgesAFileByItsNameAloneAndAFolderByItsKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeMisleadingFiles(dir.path());
    // A folder named like a picture is still a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("photo.gif")));
    const QMimeDatabase types;
    struct Expected {
        QString path, byName, byContent;
    };
    QList<Expected> files;
    for (const MisleadingFile& file : kMisleadingFiles) {
        const QString name = QString::fromUtf8(file.name);
        const QString path = QDir(dir.path()).filePath(name);
        files.append({path, types.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment(),
                      types.mimeTypeForFile(path, QMimeDatabase::MatchContent).comment()});
    }

    FileOpens opens;
    ASSERT_TRUE(opens.watch(dir.path()));
    const platform::NameOnlyIconProvider judge;
    for (const Expected& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        ASSERT_NE(file.byName, file.byContent) << "the content should make another type";
        const QFileInfo info(file.path);
        EXPECT_EQ(judge.type(info).toStdString(), file.byName.toStdString());
        EXPECT_FALSE(judge.icon(info).isNull());
    }
    const QFileInfo folder(QDir(dir.path()).filePath(QStringLiteral("photo.gif")));
    EXPECT_EQ(judge.type(folder).toStdString(), QFileIconProvider().type(folder).toStdString());
    EXPECT_FALSE(judge.icon(folder).isNull());
    EXPECT_EQ(lines(opens.opened()), "");
}

// Qt's French translation, loaded as main loads it, while it lives.
class French {
public:
    French() : translator_(platform::installQtFrenchTranslations()) {}
    ~French()
    {
        if (translator_) QCoreApplication::removeTranslator(translator_);
        delete translator_;
    }
    French(const French&) = delete;
    French& operator=(const French&) = delete;
    bool loaded() const { return translator_ != nullptr; }

private:
    QTranslator* translator_;
};

// What is no regular file is named by its kind, in the words of Qt's French translation.
TEST(NameOnlyIconProvider, NamesEachKindInFrench)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir here(dir.path());
    ASSERT_TRUE(here.mkdir(QStringLiteral("Archives")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(here.filePath(QStringLiteral("tube"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(here.filePath(QStringLiteral("nowhere")), here.filePath(QStringLiteral("lien"))));
    const French french;
    ASSERT_TRUE(french.loaded()) << "Qt's French translations are not installed";
    const platform::NameOnlyIconProvider judge;
    const std::pair<QString, QString> kinds[] = {
        {here.filePath(QStringLiteral("Archives")), QStringLiteral("Dossier")},
        {QStringLiteral("/"), QStringLiteral("Disque")},
        {here.filePath(QStringLiteral("tube")), QStringLiteral("Inconnu")},
        {here.filePath(QStringLiteral("lien")), QStringLiteral("Raccourci")},
    };
    for (const auto& [path, kind] : kinds)
        EXPECT_EQ(judge.type(QFileInfo(path)).toStdString(), kind.toStdString()) << path.toStdString();
}

// The export's dialog, as the program shows it: on the Documents folder.
bool showExportDialog(const std::function<void(QFileDialog*)>& whileShown)
{
    bool seen = false;
    const auto answer = onFileDialog([&](QFileDialog* dialog) {
        seen = true;
        whileShown(dialog);
    });
    platform::QtUi ui;
    EXPECT_EQ(ui.saveFile(QStringLiteral("application/text"), QStringLiteral("TavelorExport.txt")),
              QString());
    return seen;
}

// The print dialog's file field as the user types `typed` into it: the names it proposes come from
// a list of files that Qt gathers for it.
bool typeInPrintFileField(const QString& typed, const std::function<void(QFileSystemModel*)>& whileProposed)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    bool seen = false;
    ModalAnswerer<QPrintDialog> answer([&](QPrintDialog* print) {
        auto* field = print->findChild<QLineEdit*>(QStringLiteral("filename"));
        QCompleter* names = field ? field->completer() : nullptr;
        auto* files = names ? qobject_cast<QFileSystemModel*>(names->model()) : nullptr;
        EXPECT_TRUE(files && field->isEnabled()) << "the field proposes the names of files";
        if (files && field->isEnabled()) {
            field->selectAll();
            for (const QChar c : typed) {
                QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(field, &key);
            }
            EXPECT_EQ(field->text().toStdString(), typed.toStdString());
            seen = true;
            whileProposed(files);
        }
        print->reject();
    });
    platform::QtUi ui;
    EXPECT_FALSE(ui.printDialog(printer, nullptr, QString()));
    return seen;
}

// The user goes into a folder shown in the dialog's list by a double click on it.
void enter(QFileDialog* dialog, const QString& name)
{
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    const QString folder = QDir(dialog->directory()).filePath(name);
    const QModelIndex row = files->index(folder);
    ASSERT_TRUE(row.isValid());
    const QPoint at = list->visualRect(row).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        mouse(list->viewport(), type, at);
    ASSERT_EQ(dialog->directory().absolutePath().toStdString(), folder.toStdString());
}

class FileDialogContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        writeMisleadingFiles(documents.path());
        ASSERT_TRUE(QDir(documents.path()).mkdir(QStringLiteral("Archives")));
        writeMisleadingFiles(archives());
        platform::Folders::overrideDocuments(documents.path());
        ASSERT_TRUE(opens.watch(documents.path()));
        ASSERT_TRUE(opens.watch(archives()));
    }
    void TearDown() override { platform::Folders::clearOverrides(); }

    QString archives() const { return QDir(documents.path()).filePath(QStringLiteral("Archives")); }

    QTemporaryDir documents;
    FileOpens opens;
};

// The folder it opens on, then a folder the user goes into.
TEST_F(FileDialogContent, TheExportDialogOpensNoFileOfTheFoldersItShows)
{
    bool judged = false;
    EXPECT_TRUE(showExportDialog([&](QFileDialog* dialog) {
        ASSERT_TRUE(waitUntilFolderJudged(dialog, documents.path()));
        enter(dialog, QStringLiteral("Archives"));
        judged = waitUntilFolderJudged(dialog, archives());
    }));
    EXPECT_TRUE(judged);
    EXPECT_EQ(lines(opens.opened()), "");
}

// The list's Type column, as the user reads it.
TEST_F(FileDialogContent, TheExportDialogNamesAFolderInFrench)
{
    const French french;
    ASSERT_TRUE(french.loaded()) << "Qt's French translations are not installed";
    QString type;
    EXPECT_TRUE(showExportDialog([&](QFileDialog* dialog) {
        ASSERT_TRUE(waitUntilFolderJudged(dialog, documents.path()));
        auto* files = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        const QModelIndex folder = files->index(archives());
        type = files->index(folder.row(), 2, folder.parent()).data().toString();
    }));
    EXPECT_EQ(type.toStdString(), "Dossier");
}

// Its dialog opens on the file that the print dialog's field names, which may be any file the user
// typed: the dialog judges it as it opens, before it shows.
TEST_F(FileDialogContent, ThePrintDialogsFileDialogOpensNoFileOfTheFolderItShows)
{
    bool judged = false;
    EXPECT_TRUE(showPrintFileDialog(
        QDir(documents.path()).filePath(QStringLiteral("LISEZMOI")), [&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->selectedFiles().value(0).toStdString(),
                      QDir(documents.path()).filePath(QStringLiteral("LISEZMOI")).toStdString());
            judged = waitUntilFolderJudged(dialog, documents.path());
        }));
    EXPECT_TRUE(judged);
    EXPECT_EQ(lines(opens.opened()), "");
}

TEST_F(FileDialogContent, ThePrintDialogsFileFieldOpensNoFileOfTheFolderTypedIntoIt)
{
    bool judged = false;
    EXPECT_TRUE(typeInPrintFileField(documents.path() + QLatin1Char('/'), [&](QFileSystemModel* files) {
        judged = waitUntilFolderJudged(files, documents.path());
    }));
    EXPECT_TRUE(judged);
    EXPECT_EQ(lines(opens.opened()), "");
}

// The program's database, in use with a change not yet committed, beside files that Qt would judge
// by their content: each file dialog shown over its folder, until every file of it is judged, leaves
// the locks on the database as they were, the program's own and SQLite's; and so does the print
// dialog's file field as it proposes the names of the folder's files.
using FileDialogLocks = AppFixture;

TEST_F(FileDialogLocks, TheDatabaseKeepsItsLocksWhileEachFileDialogShowsItsFolder)
{
    ASSERT_TRUE(startApp());
    const QString database = home->databaseFile();
    const QString folder = home->documents();
    writeMisleadingFiles(folder);
    // Each shows the folder and gives its list of files while it shows.
    using Listed = std::function<void(QFileSystemModel*)>;
    const auto inDialog = [](const Listed& whileListed) {
        return [whileListed](QFileDialog* dialog) { whileListed(dialog->findChild<QFileSystemModel*>()); };
    };
    const struct {
        const char* dialog;
        std::function<bool(const Listed&)> show;
    } dialogs[] = {
        {"the export's", [&](const Listed& whileListed) { return showExportDialog(inDialog(whileListed)); }},
        {"the print dialog's \"…\"",
         [&](const Listed& whileListed) {
             return showPrintFileDialog(QDir(folder).filePath(QStringLiteral("DUPONT Jean.pdf")),
                                        inDialog(whileListed));
         }},
        {"the print dialog's file field, its folder typed",
         [&](const Listed& whileListed) {
             return typeInPrintFileField(folder + QLatin1Char('/'), whileListed);
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        ASSERT_TRUE(app->BaseAG->execute(QStringLiteral("insert into Patients (Nom, Prenom) values (?, ?)"),
                                         {QStringLiteral("DUPONT"), QStringLiteral("Jean")}));
        ASSERT_TRUE(app->BaseAG->inTransaction());
        const QStringList before = locksOn(database);
        ASSERT_NE(lines(before).find("POSIX"), std::string::npos)
            << "SQLite holds no lock: " << lines(before);
        bool judged = false;
        EXPECT_TRUE(d.show([&](QFileSystemModel* files) { judged = waitUntilFolderJudged(files, folder); }));
        EXPECT_TRUE(judged);
        EXPECT_EQ(lines(locksOn(database)), lines(before));
        app->BaseAG->rollback();
    }
}

}  // namespace
