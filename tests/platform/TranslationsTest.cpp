/*
 * Checks that installing Qt's French translations turns the standard context menu and page set-up
 * title French, and that a folder without the translation file installs nothing. The fixture
 * removes and deletes any translator a test installed, so the next test sees Qt's English texts
 * again.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "platform/Translations.h"
#include "support/QtPrinters.h"

namespace {

// The context menu's item texts without mnemonics and shortcuts.
QStringList contextMenuTexts()
{
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        // Only the part before a tab is kept, which drops the shortcut, and ampersands are removed
        // so "&Copy" compares as "Copy".
        texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }
    return texts;
}

QString pageSetupTitle()
{
    QPrinter printer;
    QPageSetupDialog dialog(&printer);
    return dialog.windowTitle();
}

class TranslationsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A null translator, as after a failed install, is never passed to removal.
        if (translator) QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QTranslator* translator = nullptr;
};

TEST_F(TranslationsTest, StandardMenusAndDialogsSpeakFrenchOnceLoaded)
{
    // The English texts are asserted first, so the checks after the install show a change made by
    // it rather than a French default.
    ASSERT_TRUE(contextMenuTexts().contains(QStringLiteral("Copy")));
    ASSERT_EQ(pageSetupTitle(), QStringLiteral("Page Setup"));

    translator = platform::installQtFrenchTranslations();
    ASSERT_NE(translator, nullptr) << "Qt's French translations are not installed";

    const QStringList texts = contextMenuTexts();
    for (const char* english : {"Undo", "Copy", "Paste", "Select All"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(english)))
            << english << " in " << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Copier"))) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Coller"))) << texts.join(", ").toStdString();
    EXPECT_NE(pageSetupTitle(), QStringLiteral("Page Setup"));
    EXPECT_TRUE(pageSetupTitle().contains(QStringLiteral("page"), Qt::CaseInsensitive))
        << pageSetupTitle().toStdString();
}

TEST_F(TranslationsTest, MissingTranslationFileLeavesQtTextsAsTheyAre)
{
    QTemporaryDir empty;
    translator = platform::installQtFrenchTranslations(empty.path());
    EXPECT_EQ(translator, nullptr);
    EXPECT_TRUE(contextMenuTexts().contains(QStringLiteral("Copy")));
}

}  // namespace
