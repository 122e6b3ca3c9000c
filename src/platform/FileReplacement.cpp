#include "platform/FileReplacement.h"

namespace platform {

FileReplacement::FileReplacement(const QString& path) : file_(path) { file_.setDirectWriteFallback(true); }

bool FileReplacement::open() { return file_.open(QIODevice::WriteOnly); }

bool FileReplacement::commit(const QByteArray& bytes)
{
    if (!file_.isOpen()) return false;
    // A short content waits in the write buffer: a full disk shows only at the flush, which
    // commit() would not count as a failure before putting the short file in place.
    if (file_.write(bytes) != bytes.size() || !file_.flush() || file_.error() != QFileDevice::NoError) {
        file_.cancelWriting();
        return false;
    }
    return file_.commit();
}

}  // namespace platform
