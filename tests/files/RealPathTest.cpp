#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/RealPath.h"
#include "support/AsTheUser.h"

// Only the system's "no such file" makes a name free: a name the user cannot look at may hide a
// file, which the program must not take for missing and make anew.
TEST(RealPath, ANameMayHideAFileUnlessTheSystemSaysNothingIsThere)
{
    QTemporaryDir dir;
    const QFile::Permissions open =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), open));
    QFile(dir.filePath("file.rsd")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir(dir.path()).mkdir("closed"));
    // Not even its owner may look into it.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("closed"), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(dir.filePath("missing.rsd"), dir.filePath("dangling.rsd")));
    const struct {
        const char* what;
        const char* name;
        bool mayExist;
    } cases[] = {
        {"a file", "file.rsd", true},
        {"nothing", "missing.rsd", false},
        {"a link that leads nowhere", "dangling.rsd", false},
        {"a name in a folder the user may not search", "closed/file.rsd", true},
    };
    AsTheUser user;
    ASSERT_TRUE(user.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(files::mayExist(dir.filePath(c.name)), c.mayExist);
    }
}
