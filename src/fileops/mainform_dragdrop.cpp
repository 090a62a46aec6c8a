// Drops on the main window's directory tree: files dragged from the three lists, and
// files from other programs, copied or moved into the directory under the mouse.

#include "fileops/attributes.h"
#include "fileops/chooseform.h"
#include "fileops/copyonefile.h"
#include "fileops/dragsource.h"
#include "fileops/dropwalk.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "shell/appstate.h"
#include "shell/dirtree.h"
#include "shell/mainform.h"

#include <QMimeData>

namespace pelorin {

namespace {

// The file layer behind a drop.
DropFileOps dropFileOps()
{
    return {ResetFileAttributes, [](const QString &name, const QString &sourceDir, const QString &targetDir,
                                    bool move) { CopyOneFile(name, sourceDir, targetDir, move); }};
}

QStringList localFiles(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

bool TMainForm::DirTree1DragOver(const QObject *source, const QMimeData *data) const
{
    const DragSource from = dragSourceOf(source);
    if (from != DragSource::None)
        return true;
    // Another program's files (a file manager's): taken when they are local files.
    return !source && data && data->hasUrls() && !localFiles(data->urls()).isEmpty();
}

void TMainForm::DirTreeDragDrop(QObject *source, const QList<QUrl> &urls, const QString &target)
{
    const DragSource from = dragSourceOf(source);
    const QStringList files = from == DragSource::None && !source ? localFiles(urls) : QStringList();
    if (from == DragSource::None && files.isEmpty())
        return;
    // Main-list items dropped on their own directory would each be their own target.
    if (from == DragSource::MainList && target == appState().CurrentDir) {
        showError(QStringLiteral("Files Are Already In This Directory"));
        return;
    }
    int choice = TChooseForm::Cancel;
    {
        TChooseForm chooser(this);
        choice = dialogs().exec(chooser);
    }
    if (choice != TChooseForm::Copy && choice != TChooseForm::Move)
        return;
    const bool move = choice == TChooseForm::Move;
    const auto relist = [this] { UpdateListbox(); };
    if (from == DragSource::None)
        dropPaths(*this, files, target, move, dropFileOps(), relist);
    else
        dropEntries(*this, *dragSourceHost(from), target, move, dropFileOps(), relist);
}

void TMainForm::connectDragDropCommands()
{
    DirTree1->setDragFilter(
        [this](const QObject *source, const QMimeData *data) { return DirTree1DragOver(source, data); });
    // Handled once the drag has ended, so the choice and the copying do not run inside
    // the drag's own event handling.
    connect(DirTree1, &DirTree::dragDropped, this,
            guarded([this](QObject *source, const QList<QUrl> &urls, const QString &target) {
                DirTreeDragDrop(source, urls, target);
            }),
            Qt::QueuedConnection);
}

} // namespace pelorin
