#pragma once
// TSearchForm: the search window; created at start-up, hidden, shown by the Search
// commands. It finds image files under a path (StartButtonClick), lists the hits with
// their size, date and a 50 x 50 thumbnail, and offers the file and image commands on
// them through the shared commands. Components carry their names as object names.

#include "browse/imagelistview.h"
#include "search/listwindow.h"

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace pelorin {

class ThumbnailMaker;

class TSearchForm : public ListWindow
{
    Q_OBJECT
public:
    explicit TSearchForm(QWidget *parent = nullptr);
    ~TSearchForm() override;

    HostKind kind() const override;

    // ---- The search ----
    void StartButtonClick();
    void BrowseButtonClick();
    // Empties the hits and their thumbnails.
    void clearHits();

    // ---- File and image commands (the shared commands) ----
    // Copy or move by the sender: CopyButton, Copy1 and Copy2 copy, the others move.
    void Move1Click(bool move);
    void Delete1Click();
    void Rename1Click();
    void ListView1Edited(int row, const QString &newCaption, const QString &oldCaption);
    void SelectAll1Click();
    void Properties2Click();
    void Print1Click();
    void PrintsetUp1Click();
    void Print2Click();
    void Convert1Click();
    void ToClipboard1Click();
    void View1Click();
    void LaunchApp1Click();

    // ---- File list, windows, help ----
    void AddFile1Click();
    void View3Click();
    void Clear1Click();
    void MainWindow1Click();
    void FileListWindow1Click();
    void Exit1Click();
    void About1Click();
    void Help2Click();
    void Search1Click();
    void UsingHelp1Click();
    void WhatsThis1Click();
    void WhatsThis2Click();

    // ---- Components ----
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QComboBox *FileTypeComboBox = nullptr;
    QLineEdit *PathEdit = nullptr;
    QToolButton *StartButton = nullptr, *BrowseButton = nullptr, *CopyButton = nullptr, *MoveButton = nullptr,
                *DeleteButton = nullptr, *ExitButton = nullptr;
    ImageList ImageList1{50, 50};

    QMenu *File1 = nullptr, *Settings1 = nullptr, *FileList1 = nullptr, *Window1 = nullptr, *Help1 = nullptr;
    QAction *Move1 = nullptr, *Copy1 = nullptr, *Rename1 = nullptr, *Delete1 = nullptr, *SelectAll1 = nullptr,
            *Properties2 = nullptr, *Print1 = nullptr, *PrintsetUp1 = nullptr, *Exit1 = nullptr;
    QAction *Convert1 = nullptr, *Print2 = nullptr, *ToClipboard1 = nullptr, *View1 = nullptr;
    QAction *View3 = nullptr, *Clear1 = nullptr, *AddFile1 = nullptr;
    QAction *MainWindow1 = nullptr, *FileListWindow1 = nullptr;
    QAction *About1 = nullptr, *Help2 = nullptr, *Search1 = nullptr, *UsingHelp1 = nullptr;
    QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr;
    QAction *Move2 = nullptr, *Copy2 = nullptr, *Rename2 = nullptr, *Delete2 = nullptr, *Properties1 = nullptr,
            *Convert2 = nullptr, *LaunchApp1 = nullptr, *ToClipboard2 = nullptr, *View2 = nullptr,
            *AddToFileList1 = nullptr, *WhatsThis2 = nullptr, *Exit2 = nullptr;
    QAction *WhatsThis1 = nullptr, *Exit3 = nullptr;

private:
    void buildPanel();
    void buildMenus();
    void connectHandlers();

    std::unique_ptr<ThumbnailMaker> mThumbnails;
};

extern TSearchForm *SearchForm;

} // namespace pelorin
