// The search window's component tree: the panel with the search fields and buttons, the
// hit list, the status bar, the menus and their wiring.

#include "search/searchform.h"

#include "browse/imageform.h"
#include "browse/thumbnailmaker.h"
#include "imaging/imageholders.h"
#include "platform/error.h"
#include "search/hitlistview.h"
#include "search/searchwalk.h"
#include "shell/help.h"
#include "shell/panelstatusbar.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {

// Global pointer to the search window. The main window's commands test it for null before using
// it.
TSearchForm *SearchForm = nullptr;

namespace {

// Converts the ASCII captions below, which carry & mnemonic markers.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

QKeySequence ctrl(Qt::Key key)
{
    // Builds a Ctrl shortcut; for example, ctrl(Qt::Key_M) gives Ctrl+M.
    return QKeySequence(Qt::CTRL | key);
}

void setHint(QWidget *widget, const QString &hint)
{
    // Setting both tips makes the hint appear on hover and as the status tip.
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QToolButton *makeButton(QWidget *parent, const char *name, const char *icon, const QString &caption,
                        const QString &hint, QPoint at)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    // The icon name selects a resource file; for example, "search" loads :/icons/search.png.
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(icon))));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // Buttons are placed absolutely inside Panel1 with no layout. Columns at x 256, 336 and 416
    // are 80 apart (75 wide plus a 5-pixel gap), and rows at y 6 and 32 are 26 apart (25 high plus
    // 1).
    button->setGeometry(QRect(at, QSize(75, 25)));
    setHint(button, hint);
    return button;
}

} // namespace

TSearchForm::TSearchForm(QWidget *parent)
    : ListWindow(parent),
      mThumbnails(std::make_unique<ThumbnailMaker>(imageHolders().workComponent, imageHolders().workPicture))
{
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral("Search"));
    resize(580, 366);
    help::installContextHelp(this);
    // Menus must exist before the panel, because buildPanel attaches PopupMenu1 and PopupMenu2.
    // Reversing these calls would attach null menus.
    buildMenus();
    buildPanel();
    connectHandlers();
}

TSearchForm::~TSearchForm() = default;

HostKind TSearchForm::kind() const
{
    return HostKind::Search;
}

void TSearchForm::buildPanel()
{
    auto *central = new QWidget(this);
    // A vertical column with no margins or spacing: Panel1 at a fixed 65 pixels on top, Panel2
    // taking all remaining height, and the status bar at the bottom.
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QFrame(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(65);
    Panel1->setProperty("helpContext", 35);
    Panel1->setAccessibleName(QStringLiteral("Controls"));
    setHint(Panel1, QStringLiteral("Controls"));

    FileTypeComboBox = new QComboBox(Panel1);
    FileTypeComboBox->setObjectName(QStringLiteral("FileTypeComboBox"));
    FileTypeComboBox->addItems(searchTypeEntries());
    FileTypeComboBox->setCurrentIndex(-1); // nothing chosen until the user picks a type
    FileTypeComboBox->setGeometry(80, 8, 169, 21);
    FileTypeComboBox->setAccessibleName(QStringLiteral("File Search Types"));
    setHint(FileTypeComboBox, QStringLiteral("File Search Types"));

    PathEdit = new QLineEdit(Panel1);
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    PathEdit->setGeometry(80, 34, 169, 21);
    PathEdit->setAccessibleName(QStringLiteral("Search Path"));
    setHint(PathEdit, QStringLiteral("Search Path"));

    Label1 = new QLabel(s("&Search Type"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 11);
    // Buddies move focus from the mnemonics: Alt+S goes to the type combo box and Alt+P to the
    // path field.
    Label1->setBuddy(FileTypeComboBox);
    Label2 = new QLabel(s("Search &Path"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(8, 37);
    Label2->setBuddy(PathEdit);

    StartButton = makeButton(Panel1, "StartButton", "search", s("S&earch"), s("Search For Files"), {256, 6});
    BrowseButton = makeButton(Panel1, "BrowseButton", "view", s("&Browse"), s("Browse For Directory"), {256, 32});
    CopyButton = makeButton(Panel1, "CopyButton", "copy", s("&Copy"), s("Copy Selected Files"), {336, 6});
    MoveButton = makeButton(Panel1, "MoveButton", "move", s("&Move"), s("Move Selected Files"), {336, 32});
    DeleteButton = makeButton(Panel1, "DeleteButton", "delete", s("&Delete"), s("Delete Selected Files"), {416, 6});
    ExitButton = makeButton(Panel1, "ExitButton", "exit", s("E&xit"), s("Exit Window"), {416, 32});
    // Only the order between the combo box and the path field is set explicitly.
    setTabOrder(FileTypeComboBox, PathEdit);

    Panel2 = new QFrame(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The File, Size and Date columns are 290, 110 and 120 wide, 520 in total, inside the 580-wide
    // window.
    ListView1 = new HitListView(290, 110, 120, Panel2);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Image List"));
    setHint(ListView1, QStringLiteral("Image List"));
    // Row icons take ImageList1's 50 x 50 size, so each row has room for a thumbnail.
    ListView1->setIconSize(QSize(ImageList1.width(), ImageList1.height()));
    // Label edits arrive as captionEdited, which connectHandlers routes to ListView1Edited.
    ListView1->setLabelEditing(true);
    auto *fill = new QVBoxLayout(Panel2);
    fill->setContentsMargins(1, 1, 1, 1);
    fill->addWidget(ListView1);

    // The first panel is 250 wide, so a progress bar at x 254 starts just past it. The bar is
    // built with the window as parent and then reparented to central, so that the column layout
    // places it.
    buildStatusBar({250, 100, 50}, 254);
    StatusBar1->setParent(central);
    StatusBar1->setProperty("helpContext", 35);

    column->addWidget(Panel1);
    column->addWidget(Panel2, 1);
    column->addWidget(StatusBar1);
    setCentralWidget(central);

    // The hit list gets the file popup. The panel, its labels, the fields and the status bar get
    // the small help/exit popup. The buttons and Panel2 get none.
    attachWindowPopup(ListView1, PopupMenu1);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{Panel1, Label1, Label2, FileTypeComboBox, PathEdit, StatusBar1})
        attachWindowPopup(widget, PopupMenu2);
}

void TSearchForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    File1 = makeWindowMenu(this, "File1", s("&File"), s("File Options"), 21);
    // Menu-bar items carry Ctrl shortcuts and help contexts; items given {} or no context get
    // neither, because makeWindowItem skips empty values.
    Move1 = makeWindowItem(File1, "Move1", s("&Move"), s("Move Selected Files"), ctrl(Qt::Key_M), 9);
    Copy1 = makeWindowItem(File1, "Copy1", s("&Copy"), s("Copy Selected Files"), ctrl(Qt::Key_C), 16);
    Rename1 = makeWindowItem(File1, "Rename1", s("&Rename"), s("Rename Selected Files"), ctrl(Qt::Key_R), 8);
    Delete1 =
        makeWindowItem(File1, "Delete1", s("&Delete"), s("Delete Selected Files"), QKeySequence(Qt::Key_Delete), 17);
    SelectAll1 =
        makeWindowItem(File1, "SelectAll1", s("&Select All"), s("Select All Image Files"), ctrl(Qt::Key_S), 18);
    Properties2 = makeWindowItem(File1, "Properties2", s("Pr&operties"), s("File Properties"), ctrl(Qt::Key_O), 7);
    // Separators are created only for their place in the menu; the returned action is not kept.
    makeWindowItem(File1, "N1", s("-"), {});
    Print1 = makeWindowItem(File1, "Print1", s("&Print  Thumb"), s("Print Thumb Nails "), ctrl(Qt::Key_P), 10);
    PrintsetUp1 = makeWindowItem(File1, "PrintsetUp1", s("Pr&int Set Up"), s("Printer Set Up"), {}, 19);
    makeWindowItem(File1, "N2", s("-"), {});
    Exit1 = makeWindowItem(File1, "Exit1", s("E&xit"), s("Exit"), {}, 20);

    Settings1 = makeWindowMenu(this, "Settings1", s("I&mage"), s("Image Options"), 22);
    Convert1 =
        makeWindowItem(Settings1, "Convert1", s("&Convert"), s("Convert Images To Different Type"), ctrl(Qt::Key_N), 6);
    Print2 = makeWindowItem(Settings1, "Print2", s("&Print"), s("Print Image"), {}, 23);
    ToClipboard1 = makeWindowItem(Settings1, "ToClipboard1", s("T&o Clipboard"), s("Copy Image To Clipboard"),
                                  ctrl(Qt::Key_T), 24);
    View1 = makeWindowItem(Settings1, "View1", s("&View"), s("View Image At Full Size"), ctrl(Qt::Key_V), 25);

    // The File List and Window menus pass no help context, so no helpContext property is set on
    // them.
    FileList1 = makeWindowMenu(this, "FileList1", s("File &List"), s("File List Options"));
    View3 = makeWindowItem(FileList1, "View3", s("&View"), s("View File LIst"));
    Clear1 = makeWindowItem(FileList1, "Clear1", s("&Clear"), s("Clear File List"));
    makeWindowItem(FileList1, "N5", s("-"), {});
    AddFile1 = makeWindowItem(FileList1, "AddFile1", s("&Add File"), s("Add Selected Files To File List"));

    Window1 = makeWindowMenu(this, "Window1", s("&Window"), s("Window Options"));
    MainWindow1 = makeWindowItem(Window1, "MainWindow1", s("&Main Window"), s("Show Main Window"));
    FileListWindow1 = makeWindowItem(Window1, "FileListWindow1", s("&File List Window"), s("Show File List Window"));

    Help1 = makeWindowMenu(this, "Help1", s("&Help"), s("Help!"), 32);
    About1 = makeWindowItem(Help1, "About1", s("&About"), s("About Pelorin"), {}, 32);
    Help2 = makeWindowItem(Help1, "Help2", s("H&elp"), s("Pelorin Help"), {}, 32);
    Search1 = makeWindowItem(Help1, "Search1", s("&Search Help"), s("Search Pelorin Help"), {}, 32);
    UsingHelp1 = makeWindowItem(Help1, "UsingHelp1", s("&Using Help"), s("Using Help Files"), {}, 32);

    // Menus appear on the bar in this order.
    for (QMenu *menu : {File1, Settings1, FileList1, Window1, Help1})
        bar->addMenu(menu);

    // The popups have no caption or hint. They are reached only through attachWindowPopup.
    PopupMenu1 = makeWindowMenu(this, "PopupMenu1", {}, {});
    Move2 = makeWindowItem(PopupMenu1, "Move2", s("&Move"), s("Move Selected Files"), {}, 21);
    Copy2 = makeWindowItem(PopupMenu1, "Copy2", s("&Copy"), s("Copy Selected Files"), {}, 16);
    Rename2 = makeWindowItem(PopupMenu1, "Rename2", s("&Rename"), s("Rename File"), {}, 8);
    Delete2 = makeWindowItem(PopupMenu1, "Delete2", s("&Delete"), s("Delete Selected Files"), {}, 17);
    Properties1 = makeWindowItem(PopupMenu1, "Properties1", s("&Properties"), s("File Properties"), {}, 7);
    makeWindowItem(PopupMenu1, "N3", s("-"), {});
    Convert2 = makeWindowItem(PopupMenu1, "Convert2", s("C&onvert"), s("Convert Images"), {}, 6);
    LaunchApp1 = makeWindowItem(PopupMenu1, "LaunchApp1", s("&Launch App"), s("Launch Associated Application"), {}, 33);
    ToClipboard2 = makeWindowItem(PopupMenu1, "ToClipboard2", s("&To Clipboard"), s("Copy Image To Clipboard"), {}, 24);
    View2 = makeWindowItem(PopupMenu1, "View2", s("&View"), s("View Image Full Size"), {}, 25);
    AddToFileList1 =
        makeWindowItem(PopupMenu1, "AddToFileList1", s("&Add To File List"), s("Add Selected Files To File List"));
    makeWindowItem(PopupMenu1, "N8", s("-"), {});
    WhatsThis2 = makeWindowItem(PopupMenu1, "WhatsThis2", s("&What's This?"), s("Help On Image List"));
    makeWindowItem(PopupMenu1, "N4", s("-"), {});
    Exit2 = makeWindowItem(PopupMenu1, "Exit2", s("E&xit"), s("Close Window"));

    PopupMenu2 = makeWindowMenu(this, "PopupMenu2", {}, {});
    WhatsThis1 = makeWindowItem(PopupMenu2, "WhatsThis1", s("&What's This?"), s("Search Window Help"));
    makeWindowItem(PopupMenu2, "N6", s("-"), {});
    Exit3 = makeWindowItem(PopupMenu2, "Exit3", s("E&xit"), s("Exit Search Window"));
}

void TSearchForm::connectHandlers()
{
    // The generic handler parameter takes any TSearchForm member pointer. The window is each
    // connection's context, so the connections end with the window.
    auto onTrigger = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    auto onClick = [this](QToolButton *button, auto handler) {
        connect(button, &QToolButton::clicked, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    onClick(StartButton, &TSearchForm::StartButtonClick);
    onClick(BrowseButton, &TSearchForm::BrowseButtonClick);
    onClick(DeleteButton, &TSearchForm::Delete1Click);
    onClick(ExitButton, &TSearchForm::Exit1Click);
    // Copy and move share one handler; the sender decides the mode.
    for (QAction *copy : {Copy1, Copy2})
        connect(copy, &QAction::triggered, this, guarded([this](bool) { Move1Click(false); }));
    for (QAction *move : {Move1, Move2})
        connect(move, &QAction::triggered, this, guarded([this](bool) { Move1Click(true); }));
    // The toolbar copy and move buttons reuse the menu path with a fixed mode.
    connect(CopyButton, &QToolButton::clicked, this, guarded([this](bool) { Move1Click(false); }));
    connect(MoveButton, &QToolButton::clicked, this, guarded([this](bool) { Move1Click(true); }));

    // Each row ties a group of actions to one handler, so a menu-bar item and its popup twin
    // behave the same. For example, Delete1 and Delete2 both run Delete1Click, and all three Exit
    // actions run Exit1Click.
    const std::pair<QList<QAction *>, void (TSearchForm::*)()> items[] = {
        {{Delete1, Delete2}, &TSearchForm::Delete1Click},
        {{Rename1, Rename2}, &TSearchForm::Rename1Click},
        {{SelectAll1}, &TSearchForm::SelectAll1Click},
        {{Properties2, Properties1}, &TSearchForm::Properties2Click},
        {{Print1}, &TSearchForm::Print1Click},
        {{PrintsetUp1}, &TSearchForm::PrintsetUp1Click},
        {{Print2}, &TSearchForm::Print2Click},
        {{Convert1, Convert2}, &TSearchForm::Convert1Click},
        {{ToClipboard1, ToClipboard2}, &TSearchForm::ToClipboard1Click},
        {{View1, View2}, &TSearchForm::View1Click},
        {{LaunchApp1}, &TSearchForm::LaunchApp1Click},
        {{AddFile1, AddToFileList1}, &TSearchForm::AddFile1Click},
        {{View3}, &TSearchForm::View3Click},
        {{Clear1}, &TSearchForm::Clear1Click},
        {{MainWindow1}, &TSearchForm::MainWindow1Click},
        {{FileListWindow1}, &TSearchForm::FileListWindow1Click},
        {{Exit1, Exit2, Exit3}, &TSearchForm::Exit1Click},
        {{About1}, &TSearchForm::About1Click},
        {{Help2}, &TSearchForm::Help2Click},
        {{Search1}, &TSearchForm::Search1Click},
        {{UsingHelp1}, &TSearchForm::UsingHelp1Click},
        {{WhatsThis1}, &TSearchForm::WhatsThis1Click},
        {{WhatsThis2}, &TSearchForm::WhatsThis2Click},
    };
    // Each action in each group is connected exactly once.
    for (const auto &[actions, handler] : items) {
        for (QAction *action : actions)
            onTrigger(action, handler);
    }
    // The clicked row is discarded; View1Click receives no row.
    connect(ListView1, &HitListView::itemDoubleClickedAt, this, guarded([this](int) { View1Click(); }));
    // ListView1Edited first restores oldCaption and then renames, so the hit changes only if the
    // rename succeeds.
    connect(ListView1, &HitListView::captionEdited, this,
            guarded([this](int row, const QString &now, const QString &old) { ListView1Edited(row, now, old); }));
}

} // namespace pelorin
