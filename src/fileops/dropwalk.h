#pragma once
// The drop of files on a directory of the tree: the selected entries of one of the three
// lists, or files that another program dropped, copied or moved one by one into the
// target directory. The per-file copy and the attribute reset come in as functions, so
// this walk is the same whatever file layer stands behind it.

#include <QString>
#include <QStringList>

#include <functional>

namespace pelorin {

class CommandHost;

struct DropFileOps
{
    // Clears read-only, hidden and system and sets archive; false when the file's
    // attributes cannot be read.
    std::function<bool(const QString &name)> resetAttributes;
    // Copies or moves the file name (a bare name in sourceDir, or a full path whose last
    // component is the name) from sourceDir into targetDir; reports its own failures
    // and asks before replacing a file.
    std::function<void(const QString &name, const QString &sourceDir, const QString &targetDir, bool move)> copyOne;
};

// The walk after the choice: "Copying Files" in the message panel of status (the main
// window), its busy form with StopLocked for the whole run, each selected entry of source
// in list order (pending messages run before every item; only the main list can be
// stopped, with "Process Halted"), progress against the number of selected entries, for a
// move source.DeleteSelected(), then "Finished File Operation" and relist() when target
// is the current directory. The progress bar keeps its last value. A file whose
// directory cannot be entered or whose attributes cannot be read is reported as
// "Error copying file " + caption and skipped.
void dropEntries(CommandHost &status, CommandHost &source, const QString &target, bool move, const DropFileOps &ops,
                 const std::function<void()> &relist);

// Files dropped by another program (absolute paths): the same walk with the hourglass and
// no list to update; relist() runs when target is the current directory, or when a move
// took files out of it.
void dropPaths(CommandHost &status, const QStringList &paths, const QString &target, bool move, const DropFileOps &ops,
               const std::function<void()> &relist);

} // namespace pelorin
