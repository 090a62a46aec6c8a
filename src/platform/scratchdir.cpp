/*
 * Gives out the scratch directory path: the test override when one is set, otherwise a single
 * directory made on the first call and kept by a function-local QTemporaryDir until exit.
 */
#include "platform/scratchdir.h"

#include "platform/workdir.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace pelorin {

namespace {

// Holds the path given to setScratchDirectory; while it is empty the default directory is used.
QString override;

QString defaultDirectory()
{
    // Kept for the whole run; QTemporaryDir makes it 0700 and removes it at exit.
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        // The runtime location is tried first. When it is unset or missing, the temporary path is
        // used instead, and if making the directory there fails, QTemporaryDir's default location
        // is tried once more.
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty() || !QDir(base).exists())
            base = QDir::tempPath();
        dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/pelorin-XXXXXX"));
        if (!dir->isValid())
            dir = std::make_unique<QTemporaryDir>();
    }
    // If both attempts fail, this and every later call return an empty string, because dir is
    // already set and is not rebuilt.
    return dir->isValid() ? dir->path() + QLatin1Char('/') : QString();
}

} // namespace

QString scratchDirectory()
{
    return override.isEmpty() ? defaultDirectory() : override;
}

void setScratchDirectory(const QString &directory)
{
    override = includeBackslash(directory);
}

} // namespace pelorin
