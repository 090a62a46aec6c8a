#include "fileops/trash.h"

#include "fileops/filelayer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace pelorin {

QString homeTrashDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

QList<TrashFailure> moveToTrash(const QStringList &paths)
{
    // Qt puts the home trash below the generic data directory but misplaces files when
    // that directory does not exist yet, so it is made first.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QList<TrashFailure> failures;
    for (const QString &path : paths) {
        const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
        if (!files::entryExists(absolute)) {
            failures.append({path, true});
            continue;
        }
        if (files::injectedFault(files::FaultPoint::Trash, absolute) == 0 && QFile::moveToTrash(absolute))
            continue;
        failures.append({path, !files::entryExists(absolute)});
    }
    return failures;
}

} // namespace pelorin
