// The main window's entries to the search and file list windows.

#include "filelist/filelistform.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "search/hitlistview.h"
#include "search/searchform.h"
#include "shell/appstate.h"
#include "shell/mainform.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace pelorin {

namespace {

void bringToFront(QWidget *window)
{
    // The search and file-list windows are global pointers that may still be null, so both command
    // paths go through this check.
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void TMainForm::SearchMenuItemClick()
{
    // Only an existing search window gets its old hits cleared and its path field set to the
    // current directory through includeBackslash. The status message is shown either way.
    if (SearchForm) {
        SearchForm->clearHits();
        SearchForm->PathEdit->setText(includeBackslash(appState().CurrentDir));
    }
    showMessage(QStringLiteral("File Search"));
    bringToFront(SearchForm);
}

void TMainForm::SearchWindow1Click()
{
    bringToFront(SearchForm);
}

void TMainForm::AddFile1Click()
{
    if (FileListForm)
        FileListForm->addMainListSelection(*this);
}

void TMainForm::ClearFileList1Click()
{
    if (FileListForm)
        FileListForm->ListView1->clearItems();
    // This still runs when no file list exists.
    letMessagesRun();
}

void TMainForm::View4Click()
{
    bringToFront(FileListForm);
}

void TMainForm::FileListWindowClick()
{
    bringToFront(FileListForm);
}

void TMainForm::connectSearchCommands()
{
    auto onTrigger = [this](QAction *action, void (TMainForm::*handler)()) {
        // Each menu action is connected through guarded, the same wrapper used for SearchButton
        // below.
        connect(action, &QAction::triggered, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    connect(SearchButton, &QToolButton::clicked, this, guarded([this](bool) { SearchMenuItemClick(); }));
    onTrigger(SearchMenuItem, &TMainForm::SearchMenuItemClick);
    onTrigger(SearchWindow1, &TMainForm::SearchWindow1Click);
    onTrigger(AddFile1, &TMainForm::AddFile1Click);
    // Both menu entries run the same handler, which adds the main list's selection to the file
    // list.
    onTrigger(AddToFileList1, &TMainForm::AddFile1Click);
    onTrigger(ClearFileList1, &TMainForm::ClearFileList1Click);
    onTrigger(View4, &TMainForm::View4Click);
    onTrigger(FileListWindow, &TMainForm::FileListWindowClick);
}

} // namespace pelorin
