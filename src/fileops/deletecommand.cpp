/*
 * Deletes the selected entries of any CommandHost after one confirmation, either by moving them to
 * the trash (main window with recycle requested) or for good. The host kind picks a row saying
 * whether to enter the current directory first, whether recycling applies and which finished
 * message to show. Files that leave the disk are dropped from the thumbnail cache, and afterwards
 * the host removes the selected rows from its list whatever each file's outcome.
 */
#include "fileops/deletecommand.h"

#include "browse/thumbnailcache.h"
#include "fileops/attributes.h"
#include "fileops/filelayer.h"
#include "fileops/trash.h"
#include "platform/user.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/commandhost.h"

#include <algorithm>

namespace pelorin {

namespace {

struct DeleteRow
{
    // The main window lists one directory and makes it current before the entry paths are used.
    bool entersCurrentDir;
    // Whether Recycle Files applies; the search and file list windows always delete for good.
    bool mayRecycle;
    QString finishedForGood;
};

const DeleteRow &deleteRow(HostKind kind)
{
    static const DeleteRow main{true, true, QStringLiteral("Finished Deleting Files")};
    static const DeleteRow other{false, false, QStringLiteral("Finished")};
    return kind == HostKind::Main ? main : other;
}

// Attributes are reset first so a read-only file can be removed; failure at either step reports
// the file and leaves its cache entry.
void deleteForGood(const HostEntry &entry)
{
    if (!ResetFileAttributes(entry.path) || !files::removeFile(entry.path)) {
        showError(QStringLiteral("Error Deleting File ") + entry.caption);
        return;
    }
    thumbnailCacheFileRemoved(entry.path);
}

} // namespace

void deleteCommand(CommandHost &host, bool recycle)
{
    const DeleteRow &row = deleteRow(host.kind());
    if (row.entersCurrentDir)
        setWorkingDirectory(appState().CurrentDir);
    const QList<HostEntry> selected = host.selectedEntries();
    // An empty selection is reported as an error, before any confirmation is asked.
    if (selected.isEmpty()) {
        showError(QStringLiteral("No Files Selected"));
        return;
    }
    host.showMessage(QStringLiteral("Deleting Files"));
    // Cancelling here leaves the "Deleting Files" message shown and removes nothing, neither files
    // nor rows.
    if (askConfirmation(QStringLiteral("Confirm File Delete"), Buttons::OkCancel) != Answer::Ok)
        return;

    if (row.mayRecycle && recycle) {
        QStringList paths;
        for (const HostEntry &entry : selected)
            paths.append(entry.path);
        // All paths go to the trash in one call, which returns only the ones it could not move.
        const QList<TrashFailure> failures = moveToTrash(paths);
        for (const QString &path : paths) {
            // Each path absent from the failures went to the trash and leaves the thumbnail cache.
            if (std::none_of(failures.cbegin(), failures.cend(),
                             [&path](const TrashFailure &failure) { return failure.path == path; }))
                thumbnailCacheFileRemoved(path);
        }
        for (const TrashFailure &failure : failures) {
            // The failure's path is looked up in paths, which has the same order as selected, to
            // find the entry and its caption.
            const HostEntry &entry = selected.at(int(paths.indexOf(failure.path)));
            // A file that vanished is only reported; any other failure offers deletion for good.
            if (failure.vanished) {
                showError(QStringLiteral("Error Deleting File ") + entry.caption);
                continue;
            }
            // No trash takes it (another file system without one, no permission there):
            // deleting it for good is the user's choice, never ours.
            if (askConfirmation(QStringLiteral("Cannot move to the trash ") + entry.caption +
                                    QStringLiteral(" Delete permanently ?"),
                                Buttons::OkCancel) == Answer::Ok)
                deleteForGood(entry);
        }
        host.DeleteSelected();
        // The trash path always ends with "Finished", not with the row's message.
        host.showMessage(QStringLiteral("Finished"));
        return;
    }

    for (const HostEntry &entry : selected)
        deleteForGood(entry);
    host.DeleteSelected();
    host.showMessage(row.finishedForGood);
}

} // namespace pelorin
