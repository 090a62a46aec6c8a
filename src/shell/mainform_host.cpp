// The main window as a command host: what the shared file and image commands see of it.

#include "browse/imagelistview.h"
#include "browse/listing.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/mainform.h"

#include <QAction>
#include <QHeaderView>
#include <QProgressBar>

namespace pelorin {

namespace {

// The full path is includeBackslash(CurrentDir) followed by the row's caption. The row number is
// kept so setEntryCaption can address the same item later.
HostEntry mainEntry(const ImageListView &list, int row)
{
    const QString caption = list.caption(row);
    return {row, caption, includeBackslash(appState().CurrentDir) + caption};
}

} // namespace

HostKind TMainForm::kind() const
{
    return HostKind::Main;
}

QWidget *TMainForm::ownerWidget()
{
    return this;
}

QList<HostEntry> TMainForm::selectedEntries() const
{
    QList<HostEntry> entries;
    for (int row : ListView1->selectedRows())
        entries.append(mainEntry(*ListView1, row));
    return entries;
}

QList<HostEntry> TMainForm::allEntries() const
{
    QList<HostEntry> entries;
    for (int row = 0; row < ListView1->count(); ++row)
        entries.append(mainEntry(*ListView1, row));
    return entries;
}

void TMainForm::selectAllEntries()
{
    ListView1->setFocus();
    ListView1->selectAll();
}

void TMainForm::setEntryCaption(int row, const QString &caption)
{
    ListView1->setCaption(row, caption);
}

// FileCount is reduced before any removal, while selectedRows still counts every selected item.
void TMainForm::DeleteSelected()
{
    AppState &state = appState();
    state.FileCount -= int(ListView1->selectedRows().size());
    // Each removal moves the next item into the same row, which is looked at next.
    int row = 0;
    // Example: four items with rows 1 and 2 selected. Row 0 stays and row 1 is removed, so the old
    // row 2 becomes row 1 and is removed too. The old row 3 is now row 1 and stays, and the loop
    // ends at row 2 with two items left.
    while (row < ListView1->count()) {
        if (!ListView1->isSelected(row)) {
            ++row;
            continue;
        }
        ListView1->removeItem(row);
        ListView1->repaint();
    }
    // Section 1 of the header strip shows the file count; changing it also renames the strip for
    // screen readers through its headerDataChanged connection.
    HeaderControl1->model()->setHeaderData(1, Qt::Horizontal, fileCountText(state.FileCount));
}

void TMainForm::showMessage(const QString &text)
{
    setStatusText(1, text);
}

QString TMainForm::message() const
{
    return statusText(1);
}

void TMainForm::setProgress(int percent)
{
    ProgressBar1->setValue(percent);
}

void TMainForm::enterBusy()
{
    DisableWindow();
}

void TMainForm::leaveBusy()
{
    EnableWindow();
}

// The main window always offers Stop to the commands it hosts.
bool TMainForm::canStop() const
{
    return true;
}

// Each press of Stop is reported once: the first call after it returns true, and later calls
// return false until Stop is pressed again.
bool TMainForm::takeStopRequest()
{
    AppState &state = appState();
    if (!state.StopFlag)
        return false;
    state.StopFlag = false;
    return true;
}

} // namespace pelorin
