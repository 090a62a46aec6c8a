#pragma once
// The desktop's trash, as freedesktop.org lays it out: files and directories
// go to the trash of their file system (the home trash, or the .Trash-<uid> directory at
// the top of another file system) with a record of their original path, so the desktop's
// file manager can put them back.

#include <QString>
#include <QStringList>

namespace pelorin {

struct TrashFailure
{
    QString path;
    // The file was already gone; otherwise it exists but has no trash to go to (or the
    // move was refused) and is still where it was.
    bool vanished = false;
};

// Moves every path to the trash, in order, and returns the ones that did not go.
QList<TrashFailure> moveToTrash(const QStringList &paths);

// The home trash directory (with files/ and info/ below it once used).
QString homeTrashDirectory();

} // namespace pelorin
