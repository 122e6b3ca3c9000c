#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// A real ext4 file system (or another of that family: ext2) of a few hundred kilobytes, made and
// mounted for one test, unmounted when it goes. It shows what a size limit cannot: how the file system itself
// fails when full (ext4 grows a file to the end of its last block before it refuses room). Making it needs
// the right to mount a loop device, root's only; ok() says whether it could be made.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 512, const QString& type = QStringLiteral("ext4"))
    {
        if (::geteuid() != 0) return;
        const QString mkfs = tool(QStringLiteral("mkfs.") + type);
        const QString mount = tool("mount");
        const QString image = dir_.filePath("disk.img");
        mountPoint_ = dir_.filePath("disk");
        if (mkfs.isEmpty() || mount.isEmpty() || !QDir(dir_.path()).mkdir("disk")) return;
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(kilobytes) * 1024)) return;
        file.close();
        // No journal and no blocks kept for the superuser: every block can be filled.
        if (QProcess::execute(mkfs, {"-q", "-F", "-O", "^has_journal", "-m", "0", image}) != 0) return;
        mounted_ = QProcess::execute(mount, {"-o", "loop", image, mountPoint_}) == 0;
        // Others may reach it, as they reach /tmp.
        QFile::setPermissions(
            dir_.path(), QFile::permissions(dir_.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    QString path() const { return mountPoint_; }

    // Fills what room is left with a file of its own, or gives that room back.
    bool fill() const
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly)) return false;
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        return true;
    }
    bool empty() const { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return QDir(mountPoint_).filePath("filler"); }
    static QString tool(const QString& name)
    {
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : found;
    }

    QTemporaryDir dir_;
    QString mountPoint_;
    bool mounted_ = false;
};
