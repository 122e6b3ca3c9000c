/*
 * Checks that reading a file's first line stops at a line feed, a CR LF pair or a lone CR, or else
 * at the bound of 8, and that a missing file is told apart from an empty one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/TextFile.h"
#include "support/QtPrinters.h"

TEST(TextFile, TheFirstLineIsReadUpToItsLineEndOrTheBound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    // With the bound 8, "0123456789" is cut to its first eight characters, while a line break
    // right after eight leaves them whole.
    const std::pair<QByteArray, QString> cases[] = {
        {"abc\ndef", "abc"}, {"abc\r\ndef", "abc"},      {"abc\rdef", "abc"},        {"abc", "abc"}, {"", ""},
        {"\nabc", ""},       {"0123456789", "01234567"}, {"01234567\n", "01234567"}, {"é\n", "é"},
    };
    for (const auto& [content, line] : cases) {
        SCOPED_TRACE(content.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_EQ(platform::TextFile::readFirstLine(path, 8), line);
    }
    EXPECT_EQ(platform::TextFile::readFirstLine(dir.filePath("none"), 8), std::nullopt);
}
