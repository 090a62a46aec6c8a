#pragma once
// Facts about the drive (file system) of a directory, for the drive dialog.

#include <QByteArray>
#include <QString>

namespace pelorin {

struct DriveFigures
{
    qint64 totalKBytes = 0; // 0 when the query fails
    qint64 freeKBytes = 0;
    QString typeText;
};

// The drive type text by the file system's type and whether its device is removable:
// "Ram Disk", "Network", "CD-Rom", "Removable" or "Fixed".
QString driveTypeText(const QByteArray &fileSystemType, bool removable);

// True when the block device (such as /dev/sdb1) belongs to a removable disk.
bool isRemovableDevice(const QByteArray &device);

// Sizes (bytes divided by 1024, truncated) and type of the file system holding path.
DriveFigures driveFigures(const QString &path);

} // namespace pelorin
