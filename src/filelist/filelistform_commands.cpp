// The file list window's handlers: adding, removing and clearing entries, the drop on
// the list, window and help commands, and the thin handlers of the shared commands.

#include "browse/listpresentation.h"
#include "convert/convertcommand.h"
#include "filelist/filelistform.h"
#include "fileops/copycommand.h"
#include "fileops/deletecommand.h"
#include "fileops/dragsource.h"
#include "fileops/filecommands.h"
#include "fileops/renamecommand.h"
#include "output/imagecommands.h"
#include "output/printcommands.h"
#include "output/thumbsheet.h"
#include "platform/dialogs.h"
#include "platform/workdir.h"
#include "search/hitlistview.h"
#include "search/searchform.h"
#include "shell/aboutbox.h"
#include "shell/appstate.h"
#include "shell/help.h"
#include "shell/mainform.h"

#include <QFileInfo>

namespace pelorin {

namespace {

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

bool TFileListForm::addEntry(const QString &caption, const QString &size, const QString &date)
{
    if (ListView1->rowOfCaption(caption) >= 0)
        return false;
    ListView1->addItem(caption, size, date);
    return true;
}

void TFileListForm::addMainListSelection(CommandHost &mainList)
{
    for (const HostEntry &entry : mainList.selectedEntries()) {
        setWorkingDirectory(appState().CurrentDir);
        const QFileInfo info(entry.path);
        if (info.exists() && !info.isDir())
            addEntry(entry.path, sizeText(info.size()), dateText(info.lastModified()));
        letMessagesRun();
        ListView1->repaint();
    }
}

void TFileListForm::RemoveButtonClick()
{
    DeleteSelected();
}

void TFileListForm::ClearButtonClick()
{
    ListView1->clearItems();
    letMessagesRun();
}

void TFileListForm::ExitButtonClick()
{
    close();
}

void TFileListForm::ListView1DragDrop(QObject *source)
{
    switch (dragSourceOf(source)) {
    case DragSource::MainList:
        if (MainForm)
            addMainListSelection(*MainForm);
        break;
    case DragSource::SearchList:
        if (SearchForm)
            SearchForm->AddFile1Click();
        break;
    case DragSource::FileList:
    case DragSource::None:
        break;
    }
}

// ---- The shared file and image commands ----
// Each is the command of its subsystem applied to this window as a CommandHost; the file
// list window's row of each command's table holds what differs here.

void TFileListForm::DeleteButtonClick()
{
    // Entries are always deleted for good: the recycle option is the main window's.
    deleteCommand(*this, false);
}

void TFileListForm::Copy1Click(bool move)
{
    copyCommand(*this, move ? CopyMode::Move : CopyMode::Copy);
}

void TFileListForm::Rename1Click()
{
    renameCommand(*this);
}

void TFileListForm::ListView1Edited(int row, const QString &newCaption, const QString &oldCaption)
{
    // Labels of this list are not edited in place; should one change, the file keeps its
    // name and the entry its caption.
    Q_UNUSED(newCaption)
    ListView1->setCaption(row, oldCaption);
}

void TFileListForm::PropertyButtonClick()
{
    propertiesCommand(*this);
}

void TFileListForm::SelectAll1Click()
{
    selectAllCommand(*this);
}

void TFileListForm::PrintThumb1Click()
{
    thumbnailSheetCommand(*this);
}

void TFileListForm::PrinterSetUp1Click()
{
    printerSetUpCommand(*this);
}

void TFileListForm::Print1Click()
{
    printImageCommand(*this);
}

void TFileListForm::Convert1Click()
{
    convertCommand(*this);
}

void TFileListForm::ToClipboard1Click()
{
    toClipboardCommand(*this);
}

void TFileListForm::View1Click()
{
    viewCommand(*this);
}

void TFileListForm::LaunchApp1Click()
{
    launchCommand(*this);
}

// ---- Windows and help ----

void TFileListForm::MainWindow1Click()
{
    bringToFront(MainForm);
}

void TFileListForm::SearchWindow1Click()
{
    bringToFront(SearchForm);
}

void TFileListForm::About1Click()
{
    TAboutBox box(this);
    dialogs().exec(box);
}

void TFileListForm::Help2Click()
{
    help::contents();
}

void TFileListForm::SearchHelp1Click()
{
    help::search();
}

void TFileListForm::UsingHelp1Click()
{
    help::helpOnHelp();
}

void TFileListForm::WhatsThis1Click()
{
    help::context(3);
}

} // namespace pelorin
