// The file list window's component tree: the button panel, the list, the status bar, the
// menus and their wiring.

#include "filelist/filelistform.h"

#include "platform/error.h"
#include "search/hitlistview.h"
#include "shell/help.h"
#include "shell/panelstatusbar.h"

#include <QAction>
#include <QFrame>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {

// Stays null until something outside this file creates the window and assigns it here.
TFileListForm *FileListForm = nullptr;

namespace {

// Converts the plain ASCII literals used for captions and hints in this file.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

} // namespace

// The three builders must run in this order. buildPanel attaches PopupMenu1 and PopupMenu2, which
// buildMenus creates, and connectHandlers needs every button and action to exist already.
TFileListForm::TFileListForm(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("FileListForm"));
    setWindowTitle(QStringLiteral("File List"));
    resize(526, 380);
    help::installContextHelp(this);
    buildMenus();
    buildPanel();
    connectHandlers();
}

TFileListForm::~TFileListForm() = default;

HostKind TFileListForm::kind() const
{
    // The window always identifies itself as the file list host.
    return HostKind::FileList;
}

// Stacks three parts in a zero-margin column: Panel1, a fixed-height strip of tool buttons;
// Panel2, which holds the list and takes all the spare height; and the status bar.
void TFileListForm::buildPanel()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QFrame(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A height of 35 px fits the 25 px buttons placed at y 3 inside the raised frame.
    Panel1->setFixedHeight(35);
    Panel1->setToolTip(s("Controls"));
    Panel1->setStatusTip(s("Controls"));
    Panel1->setAccessibleName(s("Controls"));

    struct ButtonDef
    {
        // A pointer to member lets one table both describe each button and say which field
        // receives it; the loop stores each new button through it.
        QToolButton *TFileListForm::*member;
        const char *name;
        const char *icon;
        const char *hint;
    };
    static const ButtonDef buttons[] = {
        {&TFileListForm::RemoveButton, "RemoveButton", "stop", "Remove Selected Files From List"},
        {&TFileListForm::ClearButton, "ClearButton", "bulb", "Clear File List"},
        {&TFileListForm::DeleteButton, "DeleteButton", "delete", "Delete Selected Files"},
        {&TFileListForm::CopyButton, "CopyButton", "copy", "Copy Selected Files"},
        {&TFileListForm::MoveButton, "MoveButton", "move", "Move Selected Files"},
        {&TFileListForm::RenameButton, "RenameButton", "rename", "Rename Selected File"},
        {&TFileListForm::PropertyButton, "PropertyButton", "view", "File Properties"},
        {&TFileListForm::PrintButton, "PrintButton", "print", "Print Thumbnails"},
        {&TFileListForm::ClipBoardButton, "ClipBoardButton", "clipboard", "Copy Image To Clipboard"},
        {&TFileListForm::HelpButton, "HelpButton", "help", "Help"},
        {&TFileListForm::ExitButton, "ExitButton", "exit", "Exit Window"},
    };
    int x = 4;
    // Each button sits 26 px right of the one before it, leaving a 1 px gap between 25 px buttons.
    // The eleventh button therefore starts at x 264 and ends at 289.
    for (const ButtonDef &def : buttons) {
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QString::fromLatin1(def.name));
        // Icons load from the resource path ":/icons/<icon>.png", so "stop" loads
        // ":/icons/stop.png".
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(def.icon))));
        button->setIconSize(QSize(17, 17));
        button->setAutoRaise(true);
        button->setGeometry(x, 3, 25, 25);
        button->setToolTip(s(def.hint));
        button->setStatusTip(s(def.hint));
        button->setAccessibleName(s(def.hint));
        this->*def.member = button;
        x += 26;
    }

    Panel2 = new QFrame(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ListView1 = new HitListView(280, 100, 120, Panel2);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(s("Files"));
    ListView1->setToolTip(s("Files"));
    ListView1->setStatusTip(s("Files"));
    // Caption sorting keeps the entries in caption order.
    ListView1->setSortedByCaption(true);
    // Drops from any source reach the list, and ListView1DragDrop then decides which of them to
    // add.
    ListView1->setAcceptsAnyDrop(true);
    auto *fill = new QVBoxLayout(Panel2);
    fill->setContentsMargins(1, 1, 1, 1);
    fill->addWidget(ListView1);

    buildStatusBar({300, 100, 50}, 304);
    // The status bar is given the central widget as its parent, so it sits in the column under the
    // list.
    StatusBar1->setParent(central);

    column->addWidget(Panel1);
    // A stretch of 1 lets only the list panel grow when the window is resized.
    column->addWidget(Panel2, 1);
    column->addWidget(StatusBar1);
    setCentralWidget(central);

    // The list gets the full file and image popup, while the button strip and the status bar get
    // only the short help and exit popup.
    attachWindowPopup(ListView1, PopupMenu1);
    attachWindowPopup(Panel1, PopupMenu2);
    attachWindowPopup(StatusBar1, PopupMenu2);
}

void TFileListForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    File1 = makeWindowMenu(this, "File1", s("&File"), s("File Options"));
    Delete1 = makeWindowItem(File1, "Delete1", s("&Delete"), s("Delete Selected Files"), QKeySequence(Qt::Key_Delete));
    Copy1 = makeWindowItem(File1, "Copy1", s("&Copy"), s("Copy Selected Files"), ctrl(Qt::Key_C));
    Move1 = makeWindowItem(File1, "Move1", s("&Move "), s("Move Selected Files"), ctrl(Qt::Key_M));
    Rename1 = makeWindowItem(File1, "Rename1", s("&Rename"), s("Rename Selected File"), ctrl(Qt::Key_R));
    Properties1 = makeWindowItem(File1, "Properties1", s("Pr&operties"), s("Show File Properties"), ctrl(Qt::Key_O));
    SelectAll1 = makeWindowItem(File1, "SelectAll1", s("&Select All"), s("Select All Files"), ctrl(Qt::Key_S));
    makeWindowItem(File1, "N1", s("-"), {});
    PrintThumb1 = makeWindowItem(File1, "PrintThumb1", s("&Print Thumb"), s("Print Thumbnail Images"));
    PrinterSetUp1 = makeWindowItem(File1, "PrinterSetUp1", s("Pr&inter Set Up"), s("Show Printer Set Up"));
    makeWindowItem(File1, "N5", s("-"), {});
    Exit1 = makeWindowItem(File1, "Exit1", s("E&xit"), s("Close Window"));

    Image1 = makeWindowMenu(this, "Image1", s("&Image"), s("Image Options"));
    Convert1 = makeWindowItem(Image1, "Convert1", s("&Convert"), s("Convert Selected Images To A Different Format"),
                              ctrl(Qt::Key_N));
    Print1 = makeWindowItem(Image1, "Print1", s("&Print"), s("Print Selected Image"));
    ToClipboard1 = makeWindowItem(Image1, "ToClipboard1", s("&To Clipboard"), s("Copy Selected Image To Clipboard"),
                                  ctrl(Qt::Key_T));
    View1 = makeWindowItem(Image1, "View1", s("&View"), s("View Selected Image"), ctrl(Qt::Key_V));

    Window1 = makeWindowMenu(this, "Window1", s("&Window"), s("Window Options"));
    MainWindow1 = makeWindowItem(Window1, "MainWindow1", s("&Main Window"), s("Show Main Window"));
    SearchWindow1 = makeWindowItem(Window1, "SearchWindow1", s("&Search Window"), s("Show Search Window"));

    Help1 = makeWindowMenu(this, "Help1", s("&Help"), s("Help Options"));
    About1 = makeWindowItem(Help1, "About1", s("&About"), s("About Pelorin"));
    Help2 = makeWindowItem(Help1, "Help2", s("H&elp"), s("Pelorin Help"));
    SearchHelp1 = makeWindowItem(Help1, "SearchHelp1", s("&Search Help"), s("Search Help File"));
    UsingHelp1 = makeWindowItem(Help1, "UsingHelp1", s("&Using Help"), s("Help On Using Help Files"));

    // This list alone sets the menu bar order: File, Image, Window, Help.
    for (QMenu *menu : {File1, Image1, Window1, Help1})
        bar->addMenu(menu);

    // The two popups have no title or hint and are never added to the menu bar; they open only
    // through the popup attachments made in buildPanel.
    PopupMenu1 = makeWindowMenu(this, "PopupMenu1", {}, {});
    Delete2 = makeWindowItem(PopupMenu1, "Delete2", s("&Delete"), s("Delete Selected Files"));
    Copy2 = makeWindowItem(PopupMenu1, "Copy2", s("&Copy"), s("Copy Selected Files"));
    Move2 = makeWindowItem(PopupMenu1, "Move2", s("&Move"), s("Move Selected Files"));
    Rename2 = makeWindowItem(PopupMenu1, "Rename2", s("Re&name"), s("Rename Selected File"));
    makeWindowItem(PopupMenu1, "N2", s("-"), {});
    // The popup's Convert item and Image > Convert both lead to Convert1Click.
    Convert2 = makeWindowItem(PopupMenu1, "Convert2", s("C&onvert"), s("Convert Selected Images"));
    View2 = makeWindowItem(PopupMenu1, "View2", s("&View"), s("View Selected Image"));
    ToClipboard2 =
        makeWindowItem(PopupMenu1, "ToClipboard2", s("&To Clipboard"), s("Copy Selected Image To Clipboard"));
    LaunchApp1 = makeWindowItem(PopupMenu1, "LaunchApp1", s("&Launch App"), s("Launch Associated Application"));
    makeWindowItem(PopupMenu1, "N4", s("-"), {});
    Clear1 = makeWindowItem(PopupMenu1, "Clear1", s("C&lear"), s("Clear File List"));
    Remove1 = makeWindowItem(PopupMenu1, "Remove1", s("&Remove"), s("Remove Selected Files From List"));
    makeWindowItem(PopupMenu1, "N3", s("-"), {});
    WhatsThis3 = makeWindowItem(PopupMenu1, "WhatsThis3", s("&What's This?"), s("Help On File List Window"));
    makeWindowItem(PopupMenu1, "N8", s("-"), {});
    Exit2 = makeWindowItem(PopupMenu1, "Exit2", s("E&xit"), s("Close Window"));

    // This popup is reached from the button panel and the status bar.
    PopupMenu2 = makeWindowMenu(this, "PopupMenu2", {}, {});
    WhatsThis1 = makeWindowItem(PopupMenu2, "WhatsThis1", s("&What's This?"), s("Help On File List Window"));
    makeWindowItem(PopupMenu2, "N6", s("-"), {});
    Exit3 = makeWindowItem(PopupMenu2, "Exit3", s("E&xit"), s("Exit File List Window"));
}

void TFileListForm::connectHandlers()
{
    // The handler is captured by value as a pointer to a no-argument member, so one helper can
    // wire any of the handlers in the tables below.
    auto onTrigger = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    auto onClick = [this](QToolButton *button, auto handler) {
        connect(button, &QToolButton::clicked, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    // This table covers buttons whose handler takes no argument. RenameButton reuses Rename1Click,
    // PrintButton reuses PrintThumb1Click, and ClipBoardButton reuses ToClipboard1Click.
    const std::pair<QToolButton *, void (TFileListForm::*)()> buttons[] = {
        {RemoveButton, &TFileListForm::RemoveButtonClick},     {ClearButton, &TFileListForm::ClearButtonClick},
        {DeleteButton, &TFileListForm::DeleteButtonClick},     {RenameButton, &TFileListForm::Rename1Click},
        {PropertyButton, &TFileListForm::PropertyButtonClick}, {PrintButton, &TFileListForm::PrintThumb1Click},
        {ClipBoardButton, &TFileListForm::ToClipboard1Click},  {HelpButton, &TFileListForm::Help2Click},
        {ExitButton, &TFileListForm::ExitButtonClick},
    };
    for (const auto &[button, handler] : buttons)
        onClick(button, handler);
    // Copy and move share one handler; the sender decides the mode.
    for (QAction *copy : {Copy1, Copy2})
        connect(copy, &QAction::triggered, this, guarded([this](bool) { Copy1Click(false); }));
    for (QAction *move : {Move1, Move2})
        connect(move, &QAction::triggered, this, guarded([this](bool) { Copy1Click(true); }));
    // The Copy and Move buttons are wired on their own because Copy1Click takes the move flag and
    // cannot fit the no-argument table.
    connect(CopyButton, &QToolButton::clicked, this, guarded([this](bool) { Copy1Click(false); }));
    connect(MoveButton, &QToolButton::clicked, this, guarded([this](bool) { Copy1Click(true); }));

    // Each row gives every action that runs one handler. For example, Exit1, Exit2 and Exit3 all
    // close the window through ExitButtonClick, and Clear1 and Remove1 reuse the button handlers.
    const std::pair<QList<QAction *>, void (TFileListForm::*)()> items[] = {
        {{Delete1, Delete2}, &TFileListForm::DeleteButtonClick},
        {{Rename1, Rename2}, &TFileListForm::Rename1Click},
        {{Properties1}, &TFileListForm::PropertyButtonClick},
        {{SelectAll1}, &TFileListForm::SelectAll1Click},
        {{PrintThumb1}, &TFileListForm::PrintThumb1Click},
        {{PrinterSetUp1}, &TFileListForm::PrinterSetUp1Click},
        {{Print1}, &TFileListForm::Print1Click},
        {{Convert1, Convert2}, &TFileListForm::Convert1Click},
        {{ToClipboard1, ToClipboard2}, &TFileListForm::ToClipboard1Click},
        {{View1, View2}, &TFileListForm::View1Click},
        {{LaunchApp1}, &TFileListForm::LaunchApp1Click},
        {{Clear1}, &TFileListForm::ClearButtonClick},
        {{Remove1}, &TFileListForm::RemoveButtonClick},
        {{MainWindow1}, &TFileListForm::MainWindow1Click},
        {{SearchWindow1}, &TFileListForm::SearchWindow1Click},
        {{Exit1, Exit2, Exit3}, &TFileListForm::ExitButtonClick},
        {{About1}, &TFileListForm::About1Click},
        {{Help2}, &TFileListForm::Help2Click},
        {{SearchHelp1}, &TFileListForm::SearchHelp1Click},
        {{UsingHelp1}, &TFileListForm::UsingHelp1Click},
        {{WhatsThis1, WhatsThis3}, &TFileListForm::WhatsThis1Click},
    };
    for (const auto &[actions, handler] : items) {
        for (QAction *action : actions)
            onTrigger(action, handler);
    }
    // A double-click views the image, and the row index that the signal passes is ignored.
    connect(ListView1, &HitListView::itemDoubleClickedAt, this, guarded([this](int) { View1Click(); }));
    // An edited caption is forwarded with its row, its new text and its old text, so
    // ListView1Edited can compare the two.
    connect(ListView1, &HitListView::captionEdited, this,
            guarded([this](int row, const QString &now, const QString &old) { ListView1Edited(row, now, old); }));
    // The drop source object is passed on, and ListView1DragDrop decides from it whether to add
    // main-list items or search hits.
    connect(ListView1, &HitListView::dropped, this, guarded([this](QObject *source) { ListView1DragDrop(source); }));
}

} // namespace pelorin
