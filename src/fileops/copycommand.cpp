/*
 * Runs copy or move for any list window acting as a CommandHost: the host kind picks a row of
 * per-window differences, the shared copy dialog asks for the target, and the selected entries are
 * then passed one by one to CopyOneFile. The target is created on request and refused when every
 * selected file already lies in it. A BusyScope shows progress and lets the user halt the loop,
 * and a Finally object runs the closing steps on every exit after the dialog: a move removes the
 * selected rows from the list, the busy state is left and the finished message shown.
 */
#include "fileops/copycommand.h"

#include "fileops/attributes.h"
#include "fileops/copyform.h"
#include "fileops/copyonefile.h"
#include "fileops/filelayer.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/busyscope.h"
#include "shell/commandhost.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include <algorithm>

namespace pelorin {

namespace {

// What the command does differently in each window.
struct CopyRow
{
    // The main window lists one directory, which it makes current first.
    bool entersCurrentDir;
    // Whether the dialog's Remember Path keeps the last path (else the field starts empty).
    bool remembersPath;
    QString pathMissing; // followed by the target and " Create ?"
    QString finished;
};

// The main window gets its own row; every other host kind shares the second one.
const CopyRow &copyRow(HostKind kind)
{
    static const CopyRow main{true, true, QStringLiteral("Path does not exist "),
                              QStringLiteral("Finished Copying Files")};
    static const CopyRow other{false, false, QStringLiteral("Path Does Not Exist "),
                               QStringLiteral("Operation Completed")};
    return kind == HostKind::Main ? main : other;
}

// Runs the closing steps when the scope ends, however it ends.
template<class F>
class Finally
{
public:
    explicit Finally(F f) : mF(std::move(f)) {}
    // The stored steps run in the destructor, so they happen on every path out of the scope, early
    // returns included.
    ~Finally() { mF(); }
    Finally(const Finally &) = delete;
    Finally &operator=(const Finally &) = delete;

private:
    F mF;
};

} // namespace

void copyCommand(CommandHost &host, CopyMode mode)
{
    const CopyRow &row = copyRow(host.kind());
    const bool move = mode == CopyMode::Move;
    if (row.entersCurrentDir)
        setWorkingDirectory(appState().CurrentDir);

    TCopyForm &form = *CopyForm;
    form.setWindowTitle(move ? QStringLiteral("Move") : QStringLiteral("Copy"));
    form.Label1->setText(move ? QStringLiteral("Location to Move Files") : QStringLiteral("Location to Copy Files"));

    // An empty selection returns before the dialog and before the busy scope exists, so no closing
    // steps or message run.
    const QList<HostEntry> selected = host.selectedEntries();
    if (selected.isEmpty())
        return;
    // The dialog's own show handler also clears the field unless Remember Path is checked; this
    // clears it regardless for windows that do not remember.
    if (!row.remembersPath)
        form.Edit1->clear();
    // Cancel, or OK with an empty field (TargetPathSet false), ends the command with nothing done.
    if (dialogs().exec(form) != QDialog::Accepted || !form.TargetPathSet)
        return;

    BusyScope busy(host);
    // Declared after busy, so it is destroyed first and the closing steps can still call leave on
    // a live busy scope.
    const Finally closing([&] {
        if (move)
            host.DeleteSelected();
        busy.leave(); // also puts the progress bar back to 0
        host.showMessage(row.finished);
    });

    const QString target = form.Edit1->text();
    // A relative target is resolved against the working directory; for example "sub/../out" typed
    // while in /home/a becomes /home/a/out.
    const QString targetDir = QDir::cleanPath(QDir::current().absoluteFilePath(target));
    if (!files::canEnterDirectory(targetDir)) {
        if (askConfirmation(row.pathMissing + target + QStringLiteral(" Create ?"), Buttons::OkCancel) != Answer::Ok)
            return;
        // The directory is checked again after mkpath, so one that is made but cannot be entered
        // still fails.
        if (!QDir().mkpath(targetDir) || !files::canEnterDirectory(targetDir)) {
            showError(QStringLiteral("Error cannot create path ") + target);
            return;
        }
    }
    // Every file would be its own target: refused once here rather than file by file.
    const bool allFromTarget = std::all_of(selected.begin(), selected.end(), [&](const HostEntry &entry) {
        return files::sameFile(entry.directory(), targetDir);
    });
    if (allFromTarget) {
        showError(QStringLiteral("Source and target directory are the same ") + target);
        return;
    }

    // The loop walks all entries in list order and keeps only those whose row is in this set.
    QSet<int> rows;
    for (const HostEntry &entry : selected)
        rows.insert(entry.row);
    const int total = int(selected.size());
    int processed = 0;
    host.showMessage(QStringLiteral("Copying Files"));
    busy.enter();
    for (const HostEntry &entry : host.allEntries()) {
        // Letting events run on each pass lets a stop request reach the busy scope before it is
        // checked.
        letMessagesRun();
        if (busy.stopRequested()) {
            host.showMessage(QStringLiteral("Process Halted"));
            break;
        }
        if (!rows.contains(entry.row))
            continue;
        bool ready = true;
        try {
            // A failed change of directory, thrown as Error, is reported as a copy error for that
            // file and the loop goes on.
            setWorkingDirectory(entry.directory());
        } catch (const Error &) {
            ready = false;
        }
        // A file whose attributes cannot be read is reported and skipped; otherwise read-only,
        // hidden and system are cleared before the copy.
        if (ready && ResetFileAttributes(entry.path))
            CopyOneFile(entry.caption, entry.directory(), targetDir, move);
        else
            showError(QStringLiteral("Error copying file ") + entry.caption);
        // Failures count too, so progress ends at 100 on the last selected entry; with 3 files it
        // reads 33, 67, 100. total is never 0 here because an empty selection returned earlier.
        ++processed;
        host.setProgress(qRound(processed * 100.0 / total));
    }
}

} // namespace pelorin
