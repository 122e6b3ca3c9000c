/*
 * Checks where platform::Folders proposes a file to save: in the overridden documents folder, and
 * in the home folder once that override is reset to std::nullopt. TearDown clears the overrides so
 * that none carries into other tests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/Folders.h"
#include "support/QtPrinters.h"

namespace {

class FoldersTest : public ::testing::Test {
protected:
    void TearDown() override { platform::Folders::clearOverrides(); }
};

TEST_F(FoldersTest, AFileToSaveIsProposedInDocumentsElseInTheHomeFolder)
{
    QTemporaryDir documents;
    platform::Folders::overrideDocuments(documents.path());
    EXPECT_EQ(platform::Folders::forSaving("TavelorExport.txt"),
              QDir(documents.path()).filePath("TavelorExport.txt"));

    platform::Folders::overrideDocuments(std::nullopt);
    EXPECT_EQ(platform::Folders::forSaving("TavelorExport.txt"), QDir::home().filePath("TavelorExport.txt"));
}

}  // namespace
