// The search window's handlers: the search itself, the file list and window commands,
// help, and the thin handlers of the shared file and image commands.

#include "browse/listing.h"
#include "browse/listpresentation.h"
#include "browse/thumbnailmaker.h"
#include "convert/convertcommand.h"
#include "filelist/filelistform.h"
#include "fileops/copycommand.h"
#include "fileops/deletecommand.h"
#include "fileops/filecommands.h"
#include "fileops/renamecommand.h"
#include "output/imagecommands.h"
#include "output/printcommands.h"
#include "output/thumbsheet.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "search/hitlistview.h"
#include "search/searchform.h"
#include "search/searchwalk.h"
#include "shell/aboutbox.h"
#include "shell/help.h"
#include "shell/mainform.h"
#include "shell/panelstatusbar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace pelorin {

namespace {

// The hourglass for the whole application while a scope lives.
class Hourglass
{
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void TSearchForm::clearHits()
{
    ListView1->clearItems();
    ImageList1.clear();
}

void TSearchForm::StartButtonClick()
{
    const QString typed = PathEdit->text();
    const int type = FileTypeComboBox->currentIndex();
    if (typed.size() < 2)
        showError(QStringLiteral("Search Path Incorrect"));
    if (type < 0)
        showError(QStringLiteral("No File Type Selected"));
    if (typed.size() < 2 || type < 0)
        return;

    // The hits carry full paths, so a path typed relative to the working directory is
    // made absolute first; the field keeps the text as typed.
    const QString root = includeBackslash(QDir::cleanPath(QDir(workingDirectory()).absoluteFilePath(typed)));
    const QString missing = QStringLiteral("Directory Does Not Exist ") + typed;
    try {
        setWorkingDirectory(root);
    } catch (const InOutError &) {
        showError(missing);
        return;
    }

    clearHits();
    qsizetype found = 0;
    bool failed = false;
    {
        Hourglass hourglass;
        showMessage(QStringLiteral("Searching For Files"));
        letMessagesRun();
        try {
            const QStringList hits = findImageFiles(root, searchExtensions(type));
            found = hits.size();
            const QSize tile(ImageList1.width(), ImageList1.height());
            showMessage(QStringLiteral("Creating Thumbnails"));
            mThumbnails->begin(hits, QStringLiteral("/"), tile);
            for (int i = 0; i < hits.size(); ++i) {
                const QString &path = hits.at(i);
                showMessage(QStringLiteral("Creating Thumbnails"));
                StatusBar1->repaint();
                const int image = ImageList1.addMasked(mThumbnails->make(i, path, tile));
                const ListColumns columns = listColumns(path);
                const int row = ListView1->addItem(path, columns.size, columns.date, image);
                ListView1->setItemIcon(row, ImageList1.pixmap(image));
                setProgress(progressPercent(i + 1, int(hits.size())));
            }
        } catch (...) {
            failed = true;
        }
        mThumbnails->end();
    }
    letMessagesRun();
    showMessage(found > 0 ? QStringLiteral("Finished, Found %1 Files").arg(found) : QStringLiteral("No Files Found"));
    setProgress(0);
    if (failed)
        showError(missing);
}

void TSearchForm::BrowseButtonClick()
{
    const QString chosen = dialogs().chooseDirectory(this, QString(), QString());
    PathEdit->setText(chosen.isEmpty() ? QString() : includeBackslash(chosen));
}

// ---- The shared file and image commands ----
// Each is the command of its subsystem applied to this window as a CommandHost; the
// search window's row of each command's table holds what differs here.

void TSearchForm::Move1Click(bool move)
{
    copyCommand(*this, move ? CopyMode::Move : CopyMode::Copy);
}

void TSearchForm::Delete1Click()
{
    // Hits are always deleted for good: the recycle option is the main window's.
    deleteCommand(*this, false);
}

void TSearchForm::Rename1Click()
{
    renameCommand(*this);
}

void TSearchForm::ListView1Edited(int row, const QString &newCaption, const QString &oldCaption)
{
    // The list has already taken the edited text as the hit's caption, which names the
    // file the command renames. The hit gets its old caption back first: the command
    // then renames the file it names and shows the edited text only once that succeeded,
    // so a refused name leaves the hit as it was.
    ListView1->setCaption(row, oldCaption);
    renameInPlaceCommand(*this, row, newCaption);
}

void TSearchForm::SelectAll1Click()
{
    selectAllCommand(*this);
}

void TSearchForm::Properties2Click()
{
    propertiesCommand(*this);
}

void TSearchForm::Print1Click()
{
    thumbnailSheetCommand(*this);
}

void TSearchForm::PrintsetUp1Click()
{
    printerSetUpCommand(*this);
}

void TSearchForm::Print2Click()
{
    printImageCommand(*this);
}

void TSearchForm::Convert1Click()
{
    convertCommand(*this);
}

void TSearchForm::ToClipboard1Click()
{
    toClipboardCommand(*this);
}

void TSearchForm::View1Click()
{
    viewCommand(*this);
}

void TSearchForm::LaunchApp1Click()
{
    launchCommand(*this);
}

// ---- File list, windows, help ----

void TSearchForm::AddFile1Click()
{
    if (!FileListForm)
        return;
    for (int row : ListView1->selectedRows()) {
        const QStringList columns = ListView1->subItems(row);
        FileListForm->addEntry(ListView1->caption(row), columns.value(0), columns.value(1));
        letMessagesRun();
        FileListForm->ListView1->repaint();
    }
}

void TSearchForm::View3Click()
{
    bringToFront(FileListForm);
}

void TSearchForm::Clear1Click()
{
    if (FileListForm)
        FileListForm->ClearButtonClick();
}

void TSearchForm::MainWindow1Click()
{
    bringToFront(MainForm);
}

void TSearchForm::FileListWindow1Click()
{
    bringToFront(FileListForm);
}

void TSearchForm::Exit1Click()
{
    clearHits();
    close();
}

void TSearchForm::About1Click()
{
    TAboutBox box(this);
    dialogs().exec(box);
}

void TSearchForm::Help2Click()
{
    help::contents();
}

void TSearchForm::Search1Click()
{
    help::search();
}

void TSearchForm::UsingHelp1Click()
{
    help::helpOnHelp();
}

void TSearchForm::WhatsThis1Click()
{
    help::context(35);
}

void TSearchForm::WhatsThis2Click()
{
    help::context(2);
}

} // namespace pelorin
