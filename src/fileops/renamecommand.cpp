#include "fileops/renamecommand.h"

#include "browse/thumbnailcache.h"
#include "fileops/filelayer.h"
#include "fileops/renameform.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/commandhost.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace pelorin {

namespace {

struct RenameRow
{
    // The main window: works in CurrentDir, shows "Rename File" while it asks, and takes
    // the new name relative to the working directory. The others take the dialog's name
    // within the file's own directory and an edited caption as the new full path.
    bool mainWindow;
    QString inPlaceFailure;
};

const RenameRow &renameRow(HostKind kind)
{
    static const RenameRow main{true, QStringLiteral("Error Renaming File")};
    static const RenameRow other{false, QStringLiteral("Cannot Rename File")};
    return kind == HostKind::Main ? main : other;
}

} // namespace

void renameCommand(CommandHost &host)
{
    const RenameRow &row = renameRow(host.kind());
    TRenameForm form(host.ownerWidget());
    if (row.mainWindow)
        setWorkingDirectory(appState().CurrentDir);
    const HostEntry entry = host.firstSelected();
    if (entry.row < 0)
        return;
    form.Label2->setText(entry.caption);
    form.Edit1->clear();
    if (row.mainWindow)
        host.showMessage(QStringLiteral("Rename File"));
    if (dialogs().exec(form) != QDialog::Accepted)
        return;

    const QString typed = form.Edit1->text();
    // The main window's new name is relative to the working directory (CurrentDir); the
    // other windows' is a name within the file's own directory.
    const QString newPath =
        row.mainWindow ? QDir(appState().CurrentDir).absoluteFilePath(typed) : entry.directory() + typed;
    const QString newCaption = row.mainWindow ? typed : entry.directory() + typed;
    if (!typed.isEmpty() && files::entryExists(newPath)) {
        showError(QStringLiteral("File Already Exists ") + typed);
        return;
    }
    if (typed.isEmpty()) {
        showError(QStringLiteral("No Name Provided"));
        return;
    }
    if (!files::renameFile(entry.path, newPath)) {
        showError(QStringLiteral("Cannot Rename File"));
        return;
    }
    thumbnailCacheFileMoved(entry.path, newPath);
    host.setEntryCaption(entry.row, newCaption);
    host.showMessage(QStringLiteral("File Renamed"));
}

void renameInPlaceCommand(CommandHost &host, int row, const QString &text)
{
    const RenameRow &kind = renameRow(host.kind());
    QString oldPath;
    for (const HostEntry &entry : host.allEntries())
        if (entry.row == row)
            oldPath = entry.path;
    if (oldPath.isEmpty())
        return;
    if (kind.mainWindow)
        host.showMessage(QStringLiteral("Rename File"));
    const QString newPath = kind.mainWindow ? QDir(appState().CurrentDir).absoluteFilePath(text) : text;
    if (!text.isEmpty() && files::entryExists(newPath)) {
        showError(QStringLiteral("File Already Exists ") + text);
        return;
    }
    if (text.isEmpty()) {
        showError(QStringLiteral("No Name Provided"));
        return;
    }
    bool renamed = false;
    try {
        if (kind.mainWindow)
            setWorkingDirectory(appState().CurrentDir);
        renamed = files::renameFile(oldPath, newPath).ok();
    } catch (const Error &) {
        renamed = false;
    }
    if (!renamed) {
        showError(kind.inPlaceFailure);
        return;
    }
    thumbnailCacheFileMoved(oldPath, newPath);
    host.setEntryCaption(row, text);
    if (kind.mainWindow)
        host.showMessage(QStringLiteral("File Renamed"));
}

} // namespace pelorin
