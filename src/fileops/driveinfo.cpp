/*
 * Sizes and classifies the file system that holds a path. driveFigures asks QStorageInfo about the
 * volume and converts its sizes to KBytes. It names the type through driveTypeText, fed by
 * isRemovableDevice, which reads the removable flag of the underlying block device from sysfs.
 */
#include "fileops/driveinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <initializer_list>

namespace pelorin {

QString driveTypeText(const QByteArray &fileSystemType, bool removable)
{
    // Names are compared exactly after lowering the case, and the first matching group wins. So a
    // removable disk formatted as udf reports "CD-Rom".
    const QByteArray type = fileSystemType.toLower();
    auto among = [&type](std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (type == name)
                return true;
        return false;
    };
    if (among({"tmpfs", "ramfs"}))
        return QStringLiteral("Ram Disk");
    if (among({"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs"}))
        return QStringLiteral("Network");
    if (among({"iso9660", "udf"}))
        return QStringLiteral("CD-Rom");
    if (removable)
        return QStringLiteral("Removable");
    return QStringLiteral("Fixed");
}

bool isRemovableDevice(const QByteArray &device)
{
    if (!device.startsWith("/dev/"))
        return false;
    // /sys/class/block/<name> leads to the disk, or to a partition whose parent is the disk.
    const QString name = QFileInfo(QFile::decodeName(device)).canonicalFilePath().section(QLatin1Char('/'), -1);
    QString node = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (node.isEmpty())
        return false;
    // A partition's sysfs node contains a partition file; its parent directory is the whole disk,
    // which carries the removable flag.
    if (QFileInfo::exists(node + QStringLiteral("/partition")))
        node = QFileInfo(node).path();
    QFile flag(node + QStringLiteral("/removable"));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

DriveFigures driveFigures(const QString &path)
{
    DriveFigures figures;
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady()) {
        figures.typeText = QStringLiteral("Don't Know");
        return figures;
    }
    if (storage.bytesTotal() > 0) {
        figures.totalKBytes = storage.bytesTotal() / 1024;
        // Negative free space is clamped to 0 before dividing. A total of 0 bytes leaves both
        // figures at 0, while the type is still filled in.
        figures.freeKBytes = std::max<qint64>(storage.bytesFree(), 0) / 1024;
    }
    figures.typeText = driveTypeText(storage.fileSystemType(), isRemovableDevice(storage.device()));
    return figures;
}

} // namespace pelorin
