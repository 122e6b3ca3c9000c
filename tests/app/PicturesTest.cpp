/*
 * Checks how pictures are loaded and kept. The accessors for the bundled pictures each give a
 * picture from the Qt resources at a fixed size, returning the same cached picture on later calls.
 * PictureSlot loads from a file path on demand and counts its attempts: a failed load is tried
 * again on the next get, while a successful one is kept.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/PictureSlot.h"
#include "app/Pictures.h"

TEST(Pictures, EachOpensFromTheResourcesOnceAndIsSharedAfterwards)
{
    const struct {
        const char* name;
        QPixmap (*accessor)();
        QSize size;
    } pictures[] = {
        {"ruvologo.jpg", ImageLogo, {81, 99}},
        {"ruvologo25.jpg", ImageLogo25, {26, 32}},
        {"delete.jpg", ImageDelete, {16, 16}},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const QPixmap first = p.accessor();
        ASSERT_FALSE(first.isNull());
        // Each fits the canvas that draws it at its own size.
        EXPECT_EQ(first.size(), p.size);
        // Equal cacheKey values mean the same pixmap data is handed out again rather than loaded
        // anew.
        EXPECT_EQ(p.accessor().cacheKey(), first.cacheKey()) << "the same picture every time";
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + QString::fromLatin1(p.name)));
    }
}

TEST(Pictures, AMissingPictureIsLookedForAgainUntilFoundThenKept)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("logo.jpg"));
    PictureSlot slot(path);

    EXPECT_TRUE(slot.get().isNull());
    EXPECT_TRUE(slot.get().isNull());
    // Two gets with no file give two attempts, so a failure is never kept.
    EXPECT_EQ(slot.openAttempts(), 2);

    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, "JPG"));
    const QPixmap found = slot.get();
    ASSERT_FALSE(found.isNull());
    // The third attempt is the one that finds the file just written.
    EXPECT_EQ(slot.openAttempts(), 3);

    // Once opened it is kept, even if the file goes away.
    QFile::remove(path);
    EXPECT_EQ(slot.get().cacheKey(), found.cacheKey());
    // Once a picture has been found, get reads no more, so the count stays at 3 although the file
    // is gone.
    EXPECT_EQ(slot.openAttempts(), 3);
}
