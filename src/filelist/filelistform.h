#pragma once
// TFileListForm: the file list window, a collection of files gathered from the main and
// search windows; created at start-up, hidden and empty. Entries are named by full paths,
// never twice by the same text, and kept in caption order; the file and image commands
// work on them through the shared commands.

#include "search/listwindow.h"

class QFrame;
class QToolButton;

namespace pelorin {

class CommandHost;

class TFileListForm : public ListWindow
{
    Q_OBJECT
public:
    explicit TFileListForm(QWidget *parent = nullptr);
    ~TFileListForm() override;

    HostKind kind() const override;

    // Adds an entry unless one has exactly that caption; true when it was added.
    bool addEntry(const QString &caption, const QString &size, const QString &date);
    // The selected files of the main list (AddFile1Click of the main window, a drop of
    // main-list items): each one's full path with its size and date as the main list
    // shows them. A file that no longer exists is not added.
    void addMainListSelection(CommandHost &mainList);

    // ---- Handlers ----
    void RemoveButtonClick();
    void ClearButtonClick();
    void ExitButtonClick();
    void DeleteButtonClick();
    void Copy1Click(bool move);
    void Rename1Click();
    void ListView1Edited(int row, const QString &newCaption, const QString &oldCaption);
    void PropertyButtonClick();
    void SelectAll1Click();
    void PrintThumb1Click();
    void PrinterSetUp1Click();
    void Print1Click();
    void Convert1Click();
    void ToClipboard1Click();
    void View1Click();
    void LaunchApp1Click();
    // A drop on the list: main-list items and search hits are added, anything else is not.
    void ListView1DragDrop(QObject *source);
    void MainWindow1Click();
    void SearchWindow1Click();
    void About1Click();
    void Help2Click();
    void SearchHelp1Click();
    void UsingHelp1Click();
    void WhatsThis1Click();

    // ---- Components ----
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QToolButton *RemoveButton = nullptr, *ClearButton = nullptr, *DeleteButton = nullptr, *CopyButton = nullptr,
                *MoveButton = nullptr, *RenameButton = nullptr, *PropertyButton = nullptr, *PrintButton = nullptr,
                *ClipBoardButton = nullptr, *HelpButton = nullptr, *ExitButton = nullptr;

    QMenu *File1 = nullptr, *Image1 = nullptr, *Window1 = nullptr, *Help1 = nullptr;
    QAction *Delete1 = nullptr, *Copy1 = nullptr, *Move1 = nullptr, *Rename1 = nullptr, *Properties1 = nullptr,
            *SelectAll1 = nullptr, *PrintThumb1 = nullptr, *PrinterSetUp1 = nullptr, *Exit1 = nullptr;
    QAction *Convert1 = nullptr, *Print1 = nullptr, *ToClipboard1 = nullptr, *View1 = nullptr;
    QAction *MainWindow1 = nullptr, *SearchWindow1 = nullptr;
    QAction *About1 = nullptr, *Help2 = nullptr, *SearchHelp1 = nullptr, *UsingHelp1 = nullptr;
    QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr;
    QAction *Delete2 = nullptr, *Copy2 = nullptr, *Move2 = nullptr, *Rename2 = nullptr, *Convert2 = nullptr,
            *View2 = nullptr, *ToClipboard2 = nullptr, *LaunchApp1 = nullptr, *Clear1 = nullptr, *Remove1 = nullptr,
            *WhatsThis3 = nullptr, *Exit2 = nullptr;
    QAction *WhatsThis1 = nullptr, *Exit3 = nullptr;

private:
    void buildPanel();
    void buildMenus();
    void connectHandlers();
};

extern TFileListForm *FileListForm;

} // namespace pelorin
