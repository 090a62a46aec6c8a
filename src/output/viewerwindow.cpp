/*
 * Builds the frame both viewer windows share: File and Help menus, a pop-up menu with print, copy
 * and close, and a one-label status bar, with every action wired to a member handler through
 * guarded. A subclass passes its own names, captions and hints in Texts, hands its picture widget
 * to setContent, and supplies Print1Click and ToClipboard1Click. The shared handlers reach printer
 * set-up and the about box through the dialogs seam, and help through the help functions. The
 * caption setter writes the same text to the title bar and the status panel.
 */
#include "output/viewerwindow.h"

#include "output/sharedprinter.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "shell/aboutbox.h"
#include "shell/dialogkit.h"
#include "shell/help.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace pelorin {

ViewerWindow::ViewerWindow(const QString &objectName, const Texts &texts, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(objectName);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    File1->menuAction()->setStatusTip(QStringLiteral("File Options"));
    Print1 = addMenuItem(File1, QStringLiteral("Print1"), QStringLiteral("&Print"), QStringLiteral("Print Image"));
    // The object name and caption of the set-up item come from Texts, so each viewer keeps its own
    // spelling, such as "PrintersetUp1" and "P&rinter set Up" for the metafile viewer.
    PrinterSetUp1 =
        addMenuItem(File1, QString::fromLatin1(texts.printerSetUpName), QString::fromLatin1(texts.printerSetUpCaption),
                    QStringLiteral("Printer Set Up Screen"));
    ToClipboard1 = addMenuItem(File1, QStringLiteral("ToClipboard1"), QStringLiteral("&To Clipboard"),
                               QStringLiteral("Copy Image To Clipboard"));
    N1 = File1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    // A null exitHint gives the Exit item an empty status tip, so fromLatin1 is never called with
    // null.
    Exit1 = addMenuItem(File1, QStringLiteral("Exit1"), QStringLiteral("E&xit"),
                        texts.exitHint ? QString::fromLatin1(texts.exitHint) : QString());

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->menuAction()->setStatusTip(QStringLiteral("Help!"));
    About1 = addMenuItem(Help1, QStringLiteral("About1"), QStringLiteral("&About"), QStringLiteral("About Pelorin"));
    Help2 = addMenuItem(Help1, QStringLiteral("Help2"), QStringLiteral("&Help"), QStringLiteral("Pelorin Help"));
    SearchHelp1 = addMenuItem(Help1, QString::fromLatin1(texts.searchHelpName),
                              QString::fromLatin1(texts.searchHelpCaption), QStringLiteral("Search Pelorin Help File"));
    UsingHelp1 = addMenuItem(Help1, QStringLiteral("UsingHelp1"), QStringLiteral("&Using Help"),
                             QString::fromLatin1(texts.usingHelpHint));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Print2 = addMenuItem(PopupMenu1, QStringLiteral("Print2"), QStringLiteral("&Print"), QStringLiteral("Print Image"));
    ToClipboard2 = addMenuItem(PopupMenu1, QStringLiteral("ToClipboard2"), QStringLiteral("&To Clipboard"),
                               QStringLiteral("Copy Image To Clipboard"));
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Close1 = addMenuItem(PopupMenu1, QStringLiteral("Close1"), QStringLiteral("E&xit"), QStringLiteral("Close Window"));
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // The window context limits Ctrl+C to this viewer, so pressing it in another window does not
    // close this one.
    Close1->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works while the pop-up menu is closed too.
    addAction(Close1);
    setPopupMenu(this, PopupMenu1);

    // StatusBar1 is a plain frame rather than a QStatusBar and has no parent until setContent puts
    // it into the layout. Its height is fixed from Texts and it holds only the one label.
    StatusBar1 = new QFrame;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setHint(StatusBar1, QStringLiteral("Image Details"));
    StatusBar1->setFixedHeight(texts.statusHeight);
    mStatusPanel = new QLabel(StatusBar1);
    mStatusPanel->setObjectName(QStringLiteral("StatusBar1Panel0"));
    mStatusPanel->setMinimumWidth(50);
    auto *statusLayout = new QHBoxLayout(StatusBar1);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    statusLayout->addWidget(mStatusPanel);

    // handler is a pointer to a member function that takes no arguments. The triggered flag is
    // dropped and the call goes through this, so the virtual Print1Click and ToClipboard1Click
    // reach the subclass override.
    auto connectTo = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    // Each handler is shared by its menu entry and its pop-up entry: Print1 and Print2 both print,
    // and ToClipboard1 and ToClipboard2 both copy.
    connectTo(Print1, &ViewerWindow::Print1Click);
    connectTo(Print2, &ViewerWindow::Print1Click);
    connectTo(PrinterSetUp1, &ViewerWindow::PrinterSetUp1Click);
    connectTo(ToClipboard1, &ViewerWindow::ToClipboard1Click);
    connectTo(ToClipboard2, &ViewerWindow::ToClipboard1Click);
    connectTo(Exit1, &ViewerWindow::Exit1Click);
    connectTo(Close1, &ViewerWindow::Close1Click);
    connectTo(About1, &ViewerWindow::About1Click);
    connectTo(Help2, &ViewerWindow::Help2Click);
    connectTo(SearchHelp1, &ViewerWindow::SearchHelp1Click);
    connectTo(UsingHelp1, &ViewerWindow::UsingHelp1Click);
}

void ViewerWindow::setContent(QWidget *content)
{
    // Stacks the content over the status bar with no margins or spacing. The stretch factor of 1
    // gives the content all spare height, while the status bar keeps its fixed height.
    auto *central = new QWidget;
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(content, 1);
    column->addWidget(StatusBar1);
    setCentralWidget(central);
}

void ViewerWindow::setImageCaption(const QString &text)
{
    setWindowTitle(text);
    setStatusText(text);
}

QString ViewerWindow::statusText() const
{
    return mStatusPanel->text();
}

void ViewerWindow::setStatusText(const QString &text)
{
    mStatusPanel->setText(text);
}

void ViewerWindow::showViewer()
{
    // Centring only a hidden window leaves a visible one where the user moved it; raise and
    // activateWindow bring it forward in either case.
    if (!isVisible())
        centreOnScreen(this);
    show();
    raise();
    activateWindow();
}

void ViewerWindow::PrinterSetUp1Click()
{
    dialogs().printerSetup(this, sharedPrinter());
}

void ViewerWindow::About1Click()
{
    TAboutBox box(this);
    dialogs().exec(box);
}

void ViewerWindow::Help2Click()
{
    help::contents();
}

void ViewerWindow::SearchHelp1Click()
{
    help::search();
}

void ViewerWindow::UsingHelp1Click()
{
    help::helpOnHelp();
}

} // namespace pelorin
