/*
 * Copies or moves dropped files into a target directory, one file at a time. dropEntries takes a
 * snapshot of a list window's entries and selection, and dropPaths splits paths from another
 * program into file and directory. Both build Item lists and pass them to walk, which runs inside
 * a BusyScope: for each item it enters the item's directory, resets its attributes and calls the
 * injected copyOne. finish then leaves the busy state, reports completion, and relists when the
 * shown directory may have changed. requireOps refuses the drop up front unless both file
 * operations are set.
 */
#include "fileops/dropwalk.h"

#include "browse/listing.h"
#include "platform/error.h"
#include "platform/user.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/busyscope.h"
#include "shell/commandhost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSet>

namespace pelorin {

namespace {

// The hourglass for the whole application while a scope lives; nothing where there is no
// graphical application (the walk also runs without windows).
class Hourglass
{
public:
    // Checks for a QGuiApplication rather than any core application, so the cursor is only touched
    // when there is a GUI. mShown records this, so the destructor restores only what was set.
    Hourglass() : mShown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (mShown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~Hourglass()
    {
        if (mShown)
            QGuiApplication::restoreOverrideCursor();
    }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    bool mShown;
};

struct Item
{
    QString caption;   // what the messages show and the file operations receive
    QString directory; // made current before the file is handled
};

// One file: enter its directory, reset its attributes, copy or move it.
void handleOne(const Item &item, const QString &target, bool move, const DropFileOps &ops)
{
    // setWorkingDirectory reports failure by throwing InOutError. It is caught here, so an
    // unreachable directory skips only that item and the walk goes on.
    try {
        setWorkingDirectory(item.directory);
    } catch (const InOutError &) {
        showError(QStringLiteral("Error copying file ") + item.caption);
        return;
    }
    if (!ops.resetAttributes(item.caption)) {
        showError(QStringLiteral("Error copying file ") + item.caption);
        return;
    }
    // Called after the working directory has changed to item.directory, which is also passed
    // along, so a bare caption resolves there.
    ops.copyOne(item.caption, item.directory, target, move);
}

void requireOps(const DropFileOps &ops)
{
    if (!ops.resetAttributes || !ops.copyOne)
        throw Error(QStringLiteral("Files cannot be dropped here yet"));
}

// The walk over items, of which those in selected are handled.
void walk(CommandHost &status, const QList<Item> &items, const QList<bool> &selected, qsizetype selectedCount,
          bool canStop, BusyScope &busy, const QString &target, bool move, const DropFileOps &ops)
{
    int processed = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Pending events run before every item, including unselected ones, so a Stop request is
        // noticed even while skipping.
        letMessagesRun();
        if (canStop && busy.stopRequested()) {
            status.showMessage(QStringLiteral("Process Halted"));
            return;
        }
        if (!selected.at(i))
            continue;
        handleOne(items.at(i), target, move, ops);
        ++processed;
        // Progress counts only handled items: with 4 selected, the second handled item shows
        // progressPercent(2, 4). The guard keeps a zero count out of progressPercent.
        if (selectedCount > 0)
            status.setProgress(progressPercent(processed, int(selectedCount)));
    }
}

void finish(CommandHost &status, BusyScope &busy, bool relistNeeded, const std::function<void()> &relist)
{
    busy.leave();
    status.showMessage(QStringLiteral("Finished File Operation"));
    if (relistNeeded && relist)
        relist();
}

} // namespace

void dropEntries(CommandHost &status, CommandHost &source, const QString &target, bool move, const DropFileOps &ops,
                 const std::function<void()> &relist)
{
    requireOps(ops);
    // Read once at the start. Main-list entries are taken to lie in this directory, while the
    // other lists give each entry its own directory.
    const QString currentDir = appState().CurrentDir;
    const bool mainList = source.kind() == HostKind::Main;
    // The entries as they stand when the drop begins; what the user selects meanwhile in
    // a window that stays usable changes nothing of this drop.
    const QList<HostEntry> all = source.allEntries();
    // Selection is matched by row number: an entry of all is marked selected when its row appears
    // among the selected entries. Duplicate rows collapse in the set.
    QSet<int> selectedRows;
    for (const HostEntry &entry : source.selectedEntries())
        selectedRows.insert(entry.row);
    QList<Item> items;
    QList<bool> selected;
    for (const HostEntry &entry : all) {
        items.append({entry.caption, mainList ? currentDir : entry.directory()});
        selected.append(selectedRows.contains(entry.row));
    }

    status.showMessage(QStringLiteral("Copying Files"));
    BusyScope busy(status, {.stopLocked = true, .resetProgress = false});
    busy.enter();
    // Only the main window's list honours Stop, and only when status can stop. The other sources
    // run under the hourglass with stopping off.
    if (mainList) {
        walk(status, items, selected, selectedRows.size(), status.canStop(), busy, target, move, ops);
    } else {
        Hourglass hourglass;
        walk(status, items, selected, selectedRows.size(), false, busy, target, move, ops);
    }
    // After the walk, a move has the source window drop its selected entries.
    if (move)
        source.DeleteSelected();
    finish(status, busy, target == currentDir, relist);
}

void dropPaths(CommandHost &status, const QStringList &paths, const QString &target, bool move, const DropFileOps &ops,
               const std::function<void()> &relist)
{
    requireOps(ops);
    const QString currentDir = appState().CurrentDir;
    QList<Item> items;
    bool fromCurrent = false;
    for (const QString &path : paths) {
        // The directory keeps its trailing slash: "/data/x.txt" gives "/data/". A path with no
        // slash gives lastIndexOf -1, so left(0) yields an empty directory.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString directory = path.left(slash + 1);
        // This is a plain string comparison, so it matches only when CurrentDir is spelled the
        // same way, trailing slash included.
        fromCurrent = fromCurrent || directory == currentDir;
        items.append({path, directory});
    }
    status.showMessage(QStringLiteral("Copying Files"));
    BusyScope busy(status, {.stopLocked = true, .resetProgress = false});
    busy.enter();
    {
        Hourglass hourglass;
        // Every dropped path counts as selected, the total is the number of paths, and the walk
        // cannot be stopped.
        walk(status, items, QList<bool>(items.size(), true), items.size(), false, busy, target, move, ops);
    }
    // Also relists after a move that took files out of the current directory, since the list shows
    // that directory.
    finish(status, busy, target == currentDir || (move && fromCurrent), relist);
}

} // namespace pelorin
