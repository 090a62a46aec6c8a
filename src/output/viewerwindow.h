#pragma once
// What the two viewer windows share: their menus and pop-up menu, the one-panel status
// bar, and the commands every viewer offers (printer set-up, about, help). The raster
// and metafile viewers differ only in their picture, a few captions and hints, and how
// they print and copy.

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;

namespace pelorin {

class ViewerWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The caption of the window and the text of its status panel together.
    void setImageCaption(const QString &text);
    QString statusText() const;
    void setStatusText(const QString &text);
    // Shows the viewer (not modal): centred by its present size when it was hidden,
    // brought to the front when it was visible.
    void showViewer();

    // Commands both viewers share.
    void PrinterSetUp1Click();
    void About1Click();
    void Help2Click();
    void SearchHelp1Click();
    void UsingHelp1Click();
    void Exit1Click() { close(); }
    void Close1Click() { close(); }
    // Each viewer prints and copies its own picture.
    virtual void Print1Click() = 0;
    virtual void ToClipboard1Click() = 0;

    QMenu *File1 = nullptr, *Help1 = nullptr, *PopupMenu1 = nullptr;
    QAction *Print1 = nullptr, *PrinterSetUp1 = nullptr, *ToClipboard1 = nullptr, *N1 = nullptr, *Exit1 = nullptr;
    QAction *About1 = nullptr, *Help2 = nullptr, *SearchHelp1 = nullptr, *UsingHelp1 = nullptr;
    QAction *Print2 = nullptr, *ToClipboard2 = nullptr, *N2 = nullptr, *Close1 = nullptr;
    QWidget *StatusBar1 = nullptr;

protected:
    struct Texts
    {
        const char *printerSetUpName;
        const char *printerSetUpCaption;
        const char *exitHint; // null: none
        const char *searchHelpName;
        const char *searchHelpCaption;
        const char *usingHelpHint;
        int statusHeight;
    };
    ViewerWindow(const QString &objectName, const Texts &texts, QWidget *parent);
    // Puts the picture control and the status bar into the window.
    void setContent(QWidget *content);

private:
    QLabel *mStatusPanel = nullptr;
};

} // namespace pelorin
