/*
 * Checks platform::FileReplacement and TextFile::writeAtomically on real files in temporary
 * folders. Helpers write a file with an exact mode, read it back and read its permission bits. The
 * first test opens a replacement, checks every file mode in the folder while it is open, then
 * commits and checks the content, the mode, the link and what is left beside the file. The second
 * test switches to an ordinary user to write a file that user owns, in a folder that user may not
 * write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FileReplacement.h"
#include "platform/TextFile.h"
#include "support/OrdinaryUser.h"
#include "support/QtPrinters.h"

namespace {

// A file that cannot be opened reads as a marker text, so comparing it with the expected content
// fails instead of matching an empty file.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The mode is set with chmod after writing, so it is exact whatever the umask. An ASSERT failure
// returns only from this void helper, not from the calling test.
void write(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Keeps only the permission, setuid, setgid and sticky bits (07777) and drops the file-type bits.
// A failed stat, such as on a missing file, gives 0.
mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

mode_t newFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and put straight back. With
    // umask 022, a new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

TEST(FileReplacement, WhatIsBeingWrittenIsNeverMoreReadableThanTheFileItReplacesWhichKeepsItsMode)
{
    const struct {
        const char* what;
        mode_t mode;  // 0: no file there yet
        bool throughLink;
    } cases[] = {
        {"a private file", 0600, false},
        {"a file its group reads", 0640, false},
        {"a file anyone reads", 0644, false},
        {"a private file reached through a link", 0600, true},
        {"a new file", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath("evaluation.pdf");
        const QString chosen = c.throughLink ? dir.filePath("link.pdf") : file;
        if (c.mode) write(file, "old", c.mode);
        if (c.throughLink) {
            ASSERT_TRUE(QFile::link(file, chosen));
        }
        // A mode of 0 means no file was written, so the expected mode is what a newly created file
        // gets.
        const mode_t expected = c.mode ? c.mode : newFileMode();

        platform::FileReplacement replacement(chosen);
        ASSERT_TRUE(replacement.open());
        // While the replacement is open, no file in the folder may have a bit that the expected
        // mode lacks. With 0600, a file being written at 0644 would fail on its 044 bits.
        const QMap<QString, mode_t> during = fileModesIn(dir.path());
        for (auto it = during.begin(); it != during.end(); ++it) {
            EXPECT_EQ(it.value() & ~expected, 0u) << it.key().toStdString() << " " << std::oct << it.value();
        }
        ASSERT_TRUE(replacement.commit("new"));

        EXPECT_EQ(contentOf(file), "new");
        EXPECT_EQ(modeOf(file), expected) << std::oct << modeOf(file);
        if (c.throughLink) {
            EXPECT_TRUE(QFileInfo(chosen).isSymLink()) << "the link stays a link";
        }
        // Through a link, two entries are expected, the link and its target, since QDir::Files
        // lists a link to a file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                  c.throughLink ? 2 : 1)
            << "nothing left beside it";
    }
}

// A file of the user's own in a folder of another user: where no file can be made beside it, it
// is written in place, and keeps its mode.
TEST(FileReplacement, AFileTheUserMayWriteInAFolderTheUserMayNotIsWrittenInPlace)
{
    QTemporaryDir dir;
    // The folder stays root's, not writable by others; the user only needs to reach it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString own = dir.filePath("export.txt");
    write(own, "old", 0640);
    // The file goes to the ordinary user, so that user may write it below but still not the
    // folder.
    ASSERT_TRUE(OrdinaryUser::give(own));
    const QString fresh = dir.filePath("new.txt");
    {
        OrdinaryUser user;
        // Switching to another user needs root, so without root the test is skipped.
        if (!user.ok()) GTEST_SKIP() << "the tests do not run as root";
        EXPECT_TRUE(platform::TextFile::writeAtomically(own, "new text"));
        EXPECT_FALSE(platform::TextFile::writeAtomically(fresh, "new text")) << "no file is made there";
    }
    EXPECT_EQ(contentOf(own), "new text");
    EXPECT_EQ(modeOf(own), 0640u);
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"export.txt"});
}
