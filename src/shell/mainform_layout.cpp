// The main window's component tree: command bar, type bar, header strip, tree, divider,
// list and status bar with its progress gauge.

#include "browse/imagelistview.h"
#include "shell/dirtree.h"
#include "shell/mainform.h"
#include "shell/panelrow.h"
#include "shell/panelstatusbar.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {

namespace {

// A raised frame with a one-pixel line, used for the bars and for the two sides of the tree and
// list row.
QFrame *makePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

// The same text is shown as a tooltip on hover and sent up as a status tip while the pointer is
// over the widget.
void setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// Buttons are placed at absolute positions on their bar, not in a layout; autoRaise keeps them
// flat until the pointer is over them.
QToolButton *makeButton(QWidget *parent, const char *name, const QString &hint, QRect geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setGeometry(geometry);
    setHint(button, hint);
    return button;
}

// Loads the icon from the resource path ":/icons/<icon>.png" and draws it 8 pixels smaller than
// the button each way: a 40x40 button gets a 32x32 icon, and a 32x24 button gets a 24x16 one.
QToolButton *makeIconButton(QWidget *parent, const char *name, const char *icon, const QString &hint, QRect geometry)
{
    QToolButton *button = makeButton(parent, name, hint, geometry);
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(icon))));
    button->setIconSize(geometry.size() - QSize(8, 8));
    button->setAccessibleName(hint);
    return button;
}

} // namespace

// The position arrives in the widget's own coordinates and is mapped to the screen for popup. The
// menu is the connection's context, so the connection ends when the menu is destroyed.
void TMainForm::attachPopup(QWidget *widget, QMenu *menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint &pos) { menu->popup(widget->mapToGlobal(pos)); });
}

// Panel2 must exist before this runs, since it is every button's parent.
void TMainForm::buildCommandBar()
{
    struct ButtonDef
    {
        // A pointer to a member lets the table say which member each new button is stored in.
        QToolButton *TMainForm::*member;
        const char *name;
        const char *icon;
        const char *hint;
    };
    static const ButtonDef buttons[] = {
        {&TMainForm::MoveButton, "MoveButton", "move", "Move Selected Files"},
        {&TMainForm::CopyButton, "CopyButton", "copy", "Copy Selected Files"},
        {&TMainForm::DeleteButton, "DeleteButton", "delete", "Delete Selected Images"},
        {&TMainForm::RenameButton, "RenameButton", "rename", "Rename Selected Files"},
        {&TMainForm::SearchButton, "SearchButton", "search", "Search For Files"},
        {&TMainForm::PrintButton, "PrintButton", "print", "Print Thumbnails"},
        {&TMainForm::PrintSetUpButton, "PrintSetUpButton", "printsetup", "Printer Set Up"},
        {&TMainForm::ViewButton, "ViewButton", "view", "View Current Image"},
        {&TMainForm::ClipBoardButton, "ClipBoardButton", "clipboard", "Copy Image To Clipboard"},
        {&TMainForm::ThumbSizeButton, "ThumbSizeButton", "thumbsize", "Adjust Thumbnail Size"},
        {&TMainForm::HelpButton, "HelpButton", "help", "Help!"},
        {&TMainForm::StopButton, "StopButton", "stop", "Stop Process"},
        {&TMainForm::ExitButton, "ExitButton", "exit", "Exit Pelorin"},
    };
    // Buttons are 40 wide and 41 apart, starting at 8: the 13th and last, Exit, sits at 8 + 12 *
    // 41 = 500 and ends at 540.
    int x = 8;
    for (const ButtonDef &b : buttons) {
        this->*b.member = makeIconButton(Panel2, b.name, b.icon, QString::fromLatin1(b.hint), QRect(x, 3, 40, 40));
        x += 41;
    }
    // Stop stays disabled until DisableWindow enables it for a long operation.
    StopButton->setEnabled(false);
}

// Panel1 must exist before this runs. The eleven type buttons, 32 wide and 33 apart, end with x at
// 8 + 11 * 33 = 371, where the two style buttons follow at 371 and 404.
void TMainForm::buildTypeBar()
{
    struct ButtonDef
    {
        QToolButton *TMainForm::*member;
        const char *name;
        const char *caption;
        const char *hint;
    };
    static const ButtonDef types[] = {
        {&TMainForm::BmpButton, "BmpButton", "BMP", "Show Bmp Files"},
        {&TMainForm::DibButton, "DibButton", "DIB", "Show Dib Files"},
        {&TMainForm::EmfButton, "EmfButton", "EMF", "Show Emf Files"},
        {&TMainForm::GifButton, "GifButton", "GIF", "Show Gif Files"},
        {&TMainForm::IconButton, "IconButton", "ICON", "Show Icon Files"},
        {&TMainForm::JpegButton, "JpegButton", "JPEG", "Show Jpeg Files"},
        {&TMainForm::PcxButton, "PcxButton", "PCX", "Show Pcx Files"},
        {&TMainForm::PngButton, "PngButton", "PNG", "Show Png Files"},
        {&TMainForm::TiffButton, "TiffButton", "TIFF", "Show Tiff Files"},
        {&TMainForm::WmfButton, "WmfButton", "WMF", "Show Wmf Files"},
        {&TMainForm::AllButton, "AllButton", "ALL", "Show All Files"},
    };
    // A QButtonGroup is exclusive by default, so pressing one type button releases the one pressed
    // before.
    TypeButtons = new QButtonGroup(this);
    TypeButtons->setObjectName(QStringLiteral("TypeButtons"));
    int x = 8;
    for (const ButtonDef &t : types) {
        QToolButton *button = makeButton(Panel1, t.name, QString::fromLatin1(t.hint), QRect(x, 4, 32, 24));
        button->setText(QString::fromLatin1(t.caption));
        button->setAccessibleName(button->text());
        button->setCheckable(true);
        TypeButtons->addButton(button);
        this->*t.member = button;
        x += 33;
    }
    // BMP is the type shown as chosen when the window starts.
    BmpButton->setChecked(true);

    StyleButtons = new QButtonGroup(this);
    StyleButtons->setObjectName(QStringLiteral("StyleButtons"));
    ListButton =
        makeIconButton(Panel1, "ListButton", "liststyle", QStringLiteral("List View Style"), QRect(x, 4, 32, 24));
    IcoButton =
        makeIconButton(Panel1, "IcoButton", "iconstyle", QStringLiteral("Icon Style View"), QRect(x + 33, 4, 32, 24));
    for (QToolButton *button : {ListButton, IcoButton}) {
        button->setCheckable(true);
        StyleButtons->addButton(button);
    }
    // Icon style is the starting view style, so List View Style starts released.
    IcoButton->setChecked(true);
}

void TMainForm::buildStatusBar()
{
    // The panel widths are 210, 250, 104 and 50. The status bar has no parent here; buildPanels
    // moves it into the client area after this returns.
    StatusBar1 = new PanelStatusBar(QStringLiteral("StatusBar1"), {210, 250, 104, 50});
    StatusBar1->setFixedHeight(19);
    StatusBar1->setProperty("helpContext", 6);
    StatusBar1->setAccessibleName(QStringLiteral("Status Bar"));
    // PopupMenu6 must already exist, so the popup menus are built before the panels.
    attachPopup(StatusBar1, PopupMenu6);

    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // x 464 is the first two panel widths (210 + 250) plus 4, so the gauge lies inside the
    // 104-wide third panel at 98 wide.
    ProgressBar1->setGeometry(464, 4, 98, 13);
    ProgressBar1->setAccessibleName(QStringLiteral("Progress Gauge"));
    setHint(ProgressBar1, QStringLiteral("Progress Gauge"));
    attachPopup(ProgressBar1, PopupMenu6);
}

void TMainForm::buildPanels()
{
    // The client area is a single column: command bar, type bar, header strip, tree and list row,
    // then status bar.
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Panel2 is created before buildCommandBar, whose buttons are made as its children.
    Panel2 = makePanel(QStringLiteral("Panel2"), central);
    Panel2->setFixedHeight(50);
    Panel2->setProperty("helpContext", 4);
    Panel2->setAccessibleName(QStringLiteral("Controls"));
    setHint(Panel2, QStringLiteral("Controls"));
    attachPopup(Panel2, PopupMenu4);
    buildCommandBar();

    Panel1 = makePanel(QStringLiteral("Panel1"), central);
    Panel1->setFixedHeight(36);
    Panel1->setProperty("helpContext", 5);
    Panel1->setAccessibleName(QStringLiteral("Controls"));
    setHint(Panel1, QStringLiteral("Controls"));
    attachPopup(Panel1, PopupMenu5);
    buildTypeBar();

    HeaderControl1 = new QHeaderView(Qt::Horizontal, central);
    HeaderControl1->setObjectName(QStringLiteral("HeaderControl1"));
    // The model has no rows; it exists only to carry the labels of the two sections.
    auto *sections = new QStandardItemModel(0, 2, HeaderControl1);
    sections->setHorizontalHeaderLabels({QStringLiteral("Directory"), QStringLiteral("Files")});
    HeaderControl1->setModel(sections);
    HeaderControl1->setStretchLastSection(false);
    // A minimum of zero lets section 0 be resized down to no width at all.
    HeaderControl1->setMinimumSectionSize(0);
    HeaderControl1->setSectionsClickable(true);
    HeaderControl1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Section 0 starts at 211 and the tree below starts 210 wide. Section 1 is 1000 wide, and with
    // stretchLastSection off it keeps that width past the right edge.
    HeaderControl1->resizeSection(0, 211);
    HeaderControl1->resizeSection(1, 1000);
    HeaderControl1->setFixedHeight(17);
    // Screen readers read the strip's sections, the file count among them, as its name.
    HeaderControl1->setAccessibleDescription(QStringLiteral("Adjust Screen Ratio"));
    // At start-up this names the strip "Directory, Files". When DeleteSelected writes a new count
    // into section 1, headerDataChanged runs this again with the new text.
    const auto nameHeader = [this, sections] {
        HeaderControl1->setAccessibleName(sections->headerData(0, Qt::Horizontal).toString() + QStringLiteral(", ") +
                                          sections->headerData(1, Qt::Horizontal).toString());
    };
    connect(sections, &QAbstractItemModel::headerDataChanged, HeaderControl1, nameHeader);
    nameHeader();
    setHint(HeaderControl1, QStringLiteral("Adjust Screen Ratio"));
    attachPopup(HeaderControl1, PopupMenu7);

    LeftPanel = makePanel(QStringLiteral("LeftPanel"), central);
    DirTree1 = new DirTree(LeftPanel);
    DirTree1->setObjectName(QStringLiteral("DirTree1"));
    DirTree1->setAccessibleName(QStringLiteral("Directory List"));
    setHint(DirTree1, QStringLiteral("Directory List"));
    attachPopup(DirTree1, PopupMenu2);
    auto *leftFill = new QVBoxLayout(LeftPanel);
    leftFill->setContentsMargins(1, 1, 1, 1);
    leftFill->addWidget(DirTree1);

    // A plain frame with the split cursor that acts as the divider between tree and list.
    CenterPanel = new QFrame(central);
    CenterPanel->setObjectName(QStringLiteral("CenterPanel"));
    CenterPanel->setCursor(Qt::SplitHCursor);
    CenterPanel->setAccessibleName(QStringLiteral("Adjust Screen Ratio"));
    setHint(CenterPanel, QStringLiteral("Adjust Screen Ratio"));
    // The divider's mouse events pass through this window's eventFilter first.
    CenterPanel->installEventFilter(this);

    RightPanel = makePanel(QStringLiteral("RightPanel"), central);
    ListView1 = new ImageListView(RightPanel);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Image List Display"));
    // The list's inner item views found at this point get the same accessible name, so screen
    // readers report the same name whichever part has focus.
    for (QAbstractItemView *view : ListView1->findChildren<QAbstractItemView *>())
        view->setAccessibleName(QStringLiteral("Image List Display"));
    setHint(ListView1, QStringLiteral("Image List Display"));
    attachPopup(ListView1, PopupMenu1);
    auto *rightFill = new QVBoxLayout(RightPanel);
    rightFill->setContentsMargins(1, 1, 1, 1);
    rightFill->addWidget(ListView1);

    // The row holds the tree panel, the divider and the list panel; the tree side starts 210 wide.
    mPanelRow = new PanelRow(LeftPanel, CenterPanel, RightPanel, central);
    mPanelRow->setObjectName(QStringLiteral("PanelRow"));
    mPanelRow->setLeftWidth(210);

    buildStatusBar();
    // The status bar, made without a parent, is moved into the client area here.
    StatusBar1->setParent(central);

    column->addWidget(Panel2);
    column->addWidget(Panel1);
    column->addWidget(HeaderControl1);
    // Only the panel row takes the stretch, so extra height goes to the tree and list. The bars
    // keep their fixed heights of 50, 36, 17 and 19.
    column->addWidget(mPanelRow, 1);
    column->addWidget(StatusBar1);
    setCentralWidget(central);

    // The divider's drag line: black, one pixel wide, hidden except while dragging.
    SplitLine = new QFrame(mPanelRow);
    // SplitLine is a child of the panel row, so it is positioned in the row's coordinates and
    // drawn over the tree and list while shown.
    SplitLine->setObjectName(QStringLiteral("SplitLine"));
    // Auto-fill with a black Window colour makes the frame paint as a solid black bar.
    SplitLine->setAutoFillBackground(true);
    QPalette black = SplitLine->palette();
    black.setColor(QPalette::Window, Qt::black);
    SplitLine->setPalette(black);
    SplitLine->setCursor(Qt::SplitHCursor);
    SplitLine->hide();
    // A drag starts in the not-splitting state.
    mSplitting = false;
}

} // namespace pelorin
