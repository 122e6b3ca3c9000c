#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <functional>

#include "app/TestWait.h"
#include "platform/Folders.h"
#include "platform/Translations.h"
#include "platform/Ui.h"
#include "support/FileDialogRoads.h"
#include "support/ModalAnswerer.h"
#include "support/QtPrinters.h"

// Qt's own file dialog, as the program opens it, in French, on a folder of files with long
// dates, sizes and types: every heading and every date, size and type shows whole.
namespace {

class FileDialogFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The dialog keeps its state in Qt's own settings file: a fresh one for each test, never
        // the user's, and kept until the program ends for the dialogs of later tests.
        static QTemporaryDir settings;
        static int tests = 0;
        ASSERT_TRUE(settings.isValid());
        const QString fresh = settings.filePath(QString::number(++tests));
        ASSERT_TRUE(QDir().mkpath(fresh));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fresh);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fresh);
        translator = platform::installQtFrenchTranslations();
        ASSERT_NE(translator, nullptr);
        platform::Folders::overrideDocuments(folder.path());
        const QDateTime when(QDate(2026, 12, 14), QTime(15, 40));
        const struct {
            const char* name;
            qint64 size;
        } files[] = {{"DUPONT Jean 14-12-2026.pdf", 762},
                     {"export.txt", 48213},
                     {"Statistiques 2026.txt", 1234567},
                     {"grille.odt", 2048}};
        for (const auto& f : files) {
            QFile file(folder.filePath(QString::fromUtf8(f.name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(f.size));
            ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Archives")));
    }
    void TearDown() override
    {
        platform::Folders::clearOverrides();
        if (translator) QCoreApplication::removeTranslator(translator);
        delete translator;
    }

    // What is cut in the dialog's detailed list: a heading or a cell wider than its column, a
    // column past the list's right edge. Names may be cut when very long: none is here.
    static QStringList cutTexts(QTreeView* tree)
    {
        QStringList cut;
        QHeaderView* header = tree->header();
        QAbstractItemModel* model = tree->model();
        const QModelIndex root = tree->rootIndex();
        const QFontMetrics cellFont(tree->font());
        const int textMargin =
            2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        for (int c = 0; c < header->count(); ++c) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            const int width = header->sectionSize(c);
            const auto note = [&](const QString& what, int needs) {
                cut << QStringLiteral("%1: %2 needs %3, has %4").arg(heading, what).arg(needs).arg(width);
            };
            if (header->isSectionHidden(c)) {
                cut << heading + QStringLiteral(": hidden");
                continue;
            }
            if (width < header->sectionSizeHint(c))
                note(QStringLiteral("the heading"), header->sectionSizeHint(c));
            const int right = header->sectionViewportPosition(c) + width;
            if (right > tree->viewport()->width())
                cut << QStringLiteral("%1: ends at %2, past %3")
                           .arg(heading)
                           .arg(right)
                           .arg(tree->viewport()->width());
            for (int r = 0; r < model->rowCount(root); ++r) {
                const QString text = model->index(r, c, root).data().toString();
                const int icon = c == 0 ? tree->iconSize().width() + textMargin : 0;
                const int needs = cellFont.horizontalAdvance(text) + textMargin + icon;
                if (needs > width) note(QLatin1Char('"') + text + QLatin1Char('"'), needs);
            }
        }
        return cut;
    }

    // The shown dialog lists the folder's files with their details, and in the end shows every
    // heading and every text whole, but for the columns named hidden.
    static void expectEveryColumnWhole(QFileDialog* dialog, const QStringList& hidden = {})
    {
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(tree && tree->isVisible()) << "no detailed list of the folder's files";
        ASSERT_TRUE(waitFor([&] {
            QAbstractItemModel* model = tree->model();
            const QModelIndex root = tree->rootIndex();
            if (model->rowCount(root) < 5) return false;
            for (int r = 0; r < model->rowCount(root); ++r) {
                if (model->index(r, 3, root).data().toString().isEmpty()) return false;
            }
            return true;
        }));
        // The details reach the list from a thread: give the dialog time to follow them.
        QStringList expected;
        for (const QString& heading : hidden) expected << heading + QStringLiteral(": hidden");
        waitFor([&] { return cutTexts(tree) == expected; }, 2000);
        EXPECT_EQ(cutTexts(tree), expected);
        EXPECT_EQ(tree->header()->count(), 4);
    }

    QTemporaryDir folder;
    QTranslator* translator = nullptr;
};

TEST_F(FileDialogFit, TheSaveDialogShowsEveryColumnWhole)
{
    bool seen = false;
    const auto answer = onFileDialog([&](QFileDialog* dialog) {
        seen = true;
        expectEveryColumnWhole(dialog);
    });
    platform::QtUi ui;
    EXPECT_EQ(ui.saveFile(QStringLiteral("application/text"), QStringLiteral("export.txt")), QString());
    EXPECT_TRUE(seen);
}

TEST_F(FileDialogFit, ALongerNameWidensTheDialogWithinItsScreen)
{
    // Wider than the list that the dialog first has, narrower than the screen.
    QFile file(folder.filePath(QStringLiteral("Statistiques des évaluations 2026.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    bool seen = false;
    const auto answer = onFileDialog([&](QFileDialog* dialog) {
        seen = true;
        expectEveryColumnWhole(dialog);
        const QRect screen = dialog->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(dialog->frameGeometry()))
            << "dialog " << dialog->frameGeometry().x() << "," << dialog->frameGeometry().width()
            << " on a screen of " << screen.width();
    });
    platform::QtUi ui;
    EXPECT_EQ(ui.saveFile(QStringLiteral("application/text"), QStringLiteral("export.txt")), QString());
    EXPECT_TRUE(seen);
}

TEST_F(FileDialogFit, AColumnTheUserHidStaysHidden)
{
    platform::QtUi ui;
    {
        // The user hides the types from the heading's menu; the dialog keeps that in Qt's settings.
        const auto hide = onFileDialog([](QFileDialog* dialog) {
            auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(tree, nullptr);
            const QList<QAction*> shown = tree->header()->actions();
            ASSERT_EQ(shown.size(), 3);
            shown.at(1)->trigger();
            ASSERT_TRUE(tree->header()->isSectionHidden(2));
        });
        EXPECT_EQ(ui.saveFile(QStringLiteral("application/text"), QStringLiteral("export.txt")), QString());
    }
    bool seen = false;
    const auto answer = onFileDialog([&](QFileDialog* dialog) {
        seen = true;
        expectEveryColumnWhole(dialog, {QStringLiteral("Type")});
    });
    EXPECT_EQ(ui.saveFile(QStringLiteral("application/text"), QStringLiteral("export.txt")), QString());
    EXPECT_TRUE(seen);
}

TEST_F(FileDialogFit, ThePrintDialogsFileDialogShowsEveryColumnWhole)
{
    EXPECT_TRUE(showPrintFileDialog(QDir(folder.path()).filePath(QStringLiteral("DUPONT.pdf")),
                                    [](QFileDialog* dialog) { expectEveryColumnWhole(dialog); }));
}

}  // namespace
