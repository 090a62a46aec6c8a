#pragma once
// TScanForm: the scan window that receives scanned images and screen captures; created
// at start-up, hidden until a scan or capture shows it. It shows the scan component of
// the image holders at its own size and saves, prints or copies it. Closing hides it;
// the image stays until the next scan or capture replaces it.

#include <QMainWindow>

class QAction;
class QFileDialog;
class QFrame;
class QMenu;
class QScrollArea;
class QToolButton;

namespace pelorin {

class PanelStatusBar;
class ScanImageView;

class TScanForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TScanForm(QWidget *parent = nullptr);
    ~TScanForm() override;

    // Status panel 0: hints and messages.
    QString statusText() const;
    void setStatusText(const QString &text);

    // ---- Handlers ----
    void ScanItemClick();
    void SelectTwainItemClick();
    void SaveAs1Click();
    void ToClipboard1Click();
    void Print1Click();
    void PrintsetUp1Click();
    void Exit1Click();
    void About1Click();
    void Help2Click();
    void SearchHelpFile1Click();
    void UsingHelpFiles1Click();
    void WhatsThis1Click();
    void FormActivate();
    void ShowHint(const QString &hint);

    // ---- Components ----
    QFrame *Panel1 = nullptr;
    QToolButton *ScanButton = nullptr, *ClipBoardButton = nullptr, *PrintButton = nullptr, *SaveButton = nullptr,
                *HelpButton = nullptr, *ExitButton = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    ScanImageView *PMultiImage1 = nullptr;
    PanelStatusBar *StatusBar1 = nullptr;
    // Kept for the window's life: it remembers the name and the filter entry of its last use.
    QFileDialog *SaveDialog1 = nullptr;

    QMenu *File1 = nullptr, *Help1 = nullptr, *PopupMenu1 = nullptr;
    QAction *ScanItem = nullptr, *SelectTwainItem = nullptr, *ToClipboard1 = nullptr, *SaveAs1 = nullptr,
            *Print1 = nullptr, *PrintsetUp1 = nullptr, *Exit1 = nullptr;
    QAction *About1 = nullptr, *Help2 = nullptr, *UsingHelpFiles1 = nullptr, *SearchHelpFile1 = nullptr;
    QAction *Scan3 = nullptr, *SelectTwain1 = nullptr, *Print2 = nullptr, *ToClipboard2 = nullptr, *SaveAs2 = nullptr,
            *WhatsThis1 = nullptr, *Exit2 = nullptr;

protected:
    bool event(QEvent *event) override;

private:
    void buildPanel();
    void buildMenus();
    void connectHandlers();
};

extern TScanForm *ScanForm;

} // namespace pelorin
