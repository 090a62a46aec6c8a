// The scan window's component tree: tool panel, scroll box with the image, status bar,
// menus, pop-up menu and the save dialog.

#include "acquire/scanform.h"

#include "acquire/scanimageview.h"
#include "imaging/imageholders.h"
#include "platform/error.h"
#include "shell/dialogkit.h"
#include "shell/hints.h"
#include "shell/panelstatusbar.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {

// Defined here as null and declared extern in the header; this file never assigns it.
TScanForm *ScanForm = nullptr;

namespace {

// makeItem stores a helpContext property only when the context differs from this, so items built
// without one (SaveAs2, WhatsThis1, Exit2) carry no such property at all.
constexpr int kNoHelp = 0;

// The scan button's picture: a flatbed scanner with its light bar.
QIcon scannerIcon()
{
    // Drawn at run time into a transparent 32×32 pixmap; the panel buttons show icons at 17×17, so
    // QIcon scales this picture down.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(2, 12, 28, 14), 3, 3);
    p.setBrush(QColor(90, 150, 230));
    p.drawRect(QRectF(5, 15, 22, 4));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(4, 5, 24, 7));
    p.setPen(QPen(QColor(120, 220, 120), 2));
    p.drawLine(QPointF(6, 22), QPointF(26, 22));
    return QIcon(pixmap);
}

// Builds the item through addMenuItem with its object name, caption and status hint, then tags it
// with the help context when one is given.
QAction *makeItem(QMenu *menu, const char *name, const QString &caption, const QString &hint, int helpContext = kNoHelp)
{
    QAction *action = addMenuItem(menu, QString::fromLatin1(name), caption, hint);
    if (helpContext != kNoHelp)
        action->setProperty("helpContext", helpContext);
    return action;
}

// Both the menu and its menuAction get the same helpContext and the action gets the hint as status
// tip, so the open menu and its title in the bar answer alike; the action's object name is the
// menu's plus "Item", e.g. "File1Item".
QMenu *makeMenu(QWidget *parent, const char *name, const QString &caption, const QString &hint, int helpContext)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
    menu->menuAction()->setStatusTip(hint);
    menu->setProperty("helpContext", helpContext);
    menu->menuAction()->setProperty("helpContext", helpContext);
    return menu;
}

} // namespace

TScanForm::TScanForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ScanForm"));
    setWindowTitle(QStringLiteral("Image Scan"));
    setProperty("helpContext", 11);
    resize(469, 312);

    // A margin-free, gap-free column: panel, then the scroll box with stretch 1 so it takes all
    // spare height, then the status bar.
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    // buildPanel parents Panel1 to centralWidget(), so setCentralWidget must already have run.
    buildPanel();
    layout->addWidget(Panel1);

    ScrollBox1 = new QScrollArea(central);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    setHint(ScrollBox1, QStringLiteral("Image"));
    ScrollBox1->setAccessibleName(QStringLiteral("Image"));
    // With widgetResizable off the view keeps its own size and the scroll area adds scroll bars
    // instead of stretching it; the alignment pins it to the top-left corner.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The view is handed the scan component of the shared image holders, the same object the scan,
    // save, copy and print commands read and write.
    PMultiImage1 = new ScanImageView(imageHolders().scanComponent);
    PMultiImage1->setObjectName(QStringLiteral("PMultiImage1"));
    setHint(PMultiImage1, QStringLiteral("Image"));
    ScrollBox1->setWidget(PMultiImage1);
    layout->addWidget(ScrollBox1, 1);

    // Panel 0 of this bar is the one statusText, setStatusText and ShowHint use.
    StatusBar1 = new PanelStatusBar(QStringLiteral("StatusBar1"), {200}, central);
    StatusBar1->setFixedHeight(19);
    layout->addWidget(StatusBar1);

    // The filter order matters: SaveAs1Click turns the selected filter's position into a 1-based
    // entry for saveTarget, so Bitmap is 1 and Tiff is 6; inserting or reordering filters changes
    // which format a choice saves as.
    SaveDialog1 = new QFileDialog(this, QStringLiteral("Save Image"));
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setNameFilters({QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("Gif (*.gif)"),
                                 QStringLiteral("Jpeg (*.jpg)"), QStringLiteral("Pcx (*.pcx)"),
                                 QStringLiteral("Png (*.png)"), QStringLiteral("Tiff (*.tif)")});
    SaveDialog1->setProperty("helpContext", 13);

    // Runs after the panel, scroll box, view and status bar exist, because buildMenus ends by
    // attaching the pop-up menu to each of them.
    buildMenus();
    // Needs every button from buildPanel and every action from buildMenus to be set before it
    // connects them.
    connectHandlers();
    centreOnScreen(this);
}

TScanForm::~TScanForm() = default;

void TScanForm::buildPanel()
{
    Panel1 = new QFrame(centralWidget());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(35);
    setHint(Panel1, QStringLiteral("Controls"));

    // Each entry names the member the new button is stored into, so one loop sets up all six
    // buttons.
    struct ButtonDef
    {
        QToolButton *TScanForm::*member;
        const char *name;
        QIcon icon;
        const char *hint;
    };
    const ButtonDef buttons[] = {
        {&TScanForm::ScanButton, "ScanButton", scannerIcon(), "Scan Image"},
        {&TScanForm::ClipBoardButton, "ClipBoardButton", QIcon(QStringLiteral(":/icons/clipboard.png")),
         "Copy Image To Clipboard"},
        {&TScanForm::PrintButton, "PrintButton", QIcon(QStringLiteral(":/icons/print.png")), "Print Current Image"},
        {&TScanForm::SaveButton, "SaveButton", style()->standardIcon(QStyle::SP_DialogSaveButton),
         "Save Current Image"},
        {&TScanForm::HelpButton, "HelpButton", QIcon(QStringLiteral(":/icons/help.png")), "Help"},
        {&TScanForm::ExitButton, "ExitButton", QIcon(QStringLiteral(":/icons/exit.png")), "Exit Window"},
    };
    // Buttons are placed by hand, not by a layout: 25 px wide and 26 px apart from x = 4, so they
    // sit at 4, 30, 56, 82, 108 and 134, each at y = 3 inside the 35 px panel.
    int x = 4;
    for (const ButtonDef &def : buttons) {
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setAutoRaise(true);
        button->setGeometry(x, 3, 25, 25);
        button->setIcon(def.icon);
        button->setIconSize(QSize(17, 17));
        setHint(button, QString::fromLatin1(def.hint));
        button->setAccessibleName(QString::fromLatin1(def.hint));
        // Stores through the member pointer, e.g. &TScanForm::ScanButton sets this->ScanButton.
        this->*def.member = button;
        x += 26;
    }
}

void TScanForm::buildMenus()
{
    // Turns the Latin-1 literals into QStrings for the menu builders.
    auto s = [](const char *text) { return QString::fromLatin1(text); };
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    File1 = makeMenu(this, "File1", s("&File"), s("File Options"), 11);
    ScanItem = makeItem(File1, "ScanItem", s("S&can"), s("Scan Image"), 11);
    SelectTwainItem = makeItem(File1, "SelectTwainItem", s("S&elect Twain"), s("Select Twain 32 Source"), 26);
    // Separators get object names too: N1, N4 and N2 in the File menu, N3 and N5 in the pop-up.
    File1->addSeparator()->setObjectName(s("N1"));
    ToClipboard1 = makeItem(File1, "ToClipboard1", s("&To Clipboard"), s("Copy Image To Clipboard"), 24);
    SaveAs1 = makeItem(File1, "SaveAs1", s("Save &As"), s("Save Image As File"), 13);
    File1->addSeparator()->setObjectName(s("N4"));
    Print1 = makeItem(File1, "Print1", s("&Print"), s("Print Current Image"), 23);
    PrintsetUp1 = makeItem(File1, "PrintsetUp1", s("P&rint Set Up"), s("Adjust Printer Settings"), 19);
    File1->addSeparator()->setObjectName(s("N2"));
    Exit1 = makeItem(File1, "Exit1", s("E&xit"), s("Exit Scan Window"), 11);
    bar->addMenu(File1);

    Help1 = makeMenu(this, "Help1", s("&Help"), s("Help!"), 32);
    About1 = makeItem(Help1, "About1", s("&About"), s("About Pelorin"), 32);
    Help2 = makeItem(Help1, "Help2", s("&Help"), s("Pelorin Help File"), 32);
    UsingHelpFiles1 = makeItem(Help1, "UsingHelpFiles1", s("&Using Help Files"), s("Help On Using Help Files"), 32);
    SearchHelpFile1 = makeItem(Help1, "SearchHelpFile1", s("&Search Help File"), s("Search Pelorin Help File"), 32);
    bar->addMenu(Help1);

    // The pop-up repeats File menu commands as separate actions; connectHandlers joins each pair
    // to one handler.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(s("PopupMenu1"));
    Scan3 = makeItem(PopupMenu1, "Scan3", s("&Scan"), s("Scan New Image"), 11);
    SelectTwain1 = makeItem(PopupMenu1, "SelectTwain1", s("Select &Twain"), s("Select Twain 32 Source"), 26);
    Print2 = makeItem(PopupMenu1, "Print2", s("&Print"), s("Print Current Image"), 23);
    ToClipboard2 = makeItem(PopupMenu1, "ToClipboard2", s("To &Clipboard"), s("Copy Current Image To Clipboard"), 24);
    SaveAs2 = makeItem(PopupMenu1, "SaveAs2", s("S&ave As"), s("Save Image As File"));
    PopupMenu1->addSeparator()->setObjectName(s("N3"));
    WhatsThis1 = makeItem(PopupMenu1, "WhatsThis1", s("&What's This?"), s("Help On Scan Window"));
    PopupMenu1->addSeparator()->setObjectName(s("N5"));
    Exit2 = makeItem(PopupMenu1, "Exit2", s("E&xit"), s("Exit Window"));

    // The pop-up serves the window and all its parts.
    for (QWidget *part :
         {static_cast<QWidget *>(this), static_cast<QWidget *>(Panel1), static_cast<QWidget *>(ScrollBox1),
          static_cast<QWidget *>(PMultiImage1), static_cast<QWidget *>(StatusBar1)})
        setPopupMenu(part, PopupMenu1);
}

void TScanForm::connectHandlers()
{
    // Each handler call is wrapped in guarded(), as FormActivate is in event(); the bool from
    // triggered or clicked is taken and dropped.
    auto onTrigger = [this](QAction *action, void (TScanForm::*handler)()) {
        connect(action, &QAction::triggered, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    auto onClick = [this](QToolButton *button, void (TScanForm::*handler)()) {
        connect(button, &QToolButton::clicked, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    // Buttons and menu items share one handler per command: ScanButton, ScanItem and Scan3 all
    // reach ScanItemClick, and HelpButton and Help2 both reach Help2Click.
    onClick(ScanButton, &TScanForm::ScanItemClick);
    onClick(ClipBoardButton, &TScanForm::ToClipboard1Click);
    onClick(PrintButton, &TScanForm::Print1Click);
    onClick(SaveButton, &TScanForm::SaveAs1Click);
    onClick(HelpButton, &TScanForm::Help2Click);
    onClick(ExitButton, &TScanForm::Exit1Click);
    for (QAction *scan : {ScanItem, Scan3})
        onTrigger(scan, &TScanForm::ScanItemClick);
    for (QAction *select : {SelectTwainItem, SelectTwain1})
        onTrigger(select, &TScanForm::SelectTwainItemClick);
    for (QAction *clip : {ToClipboard1, ToClipboard2})
        onTrigger(clip, &TScanForm::ToClipboard1Click);
    for (QAction *save : {SaveAs1, SaveAs2})
        onTrigger(save, &TScanForm::SaveAs1Click);
    for (QAction *print : {Print1, Print2})
        onTrigger(print, &TScanForm::Print1Click);
    onTrigger(PrintsetUp1, &TScanForm::PrintsetUp1Click);
    for (QAction *exit : {Exit1, Exit2})
        onTrigger(exit, &TScanForm::Exit1Click);
    onTrigger(About1, &TScanForm::About1Click);
    onTrigger(Help2, &TScanForm::Help2Click);
    onTrigger(UsingHelpFiles1, &TScanForm::UsingHelpFiles1Click);
    onTrigger(SearchHelpFile1, &TScanForm::SearchHelpFile1Click);
    onTrigger(WhatsThis1, &TScanForm::WhatsThis1Click);
}

bool TScanForm::event(QEvent *event)
{
    // On each activation the hints are routed again to this window; the event still goes on to
    // QMainWindow::event, whose result is returned.
    if (event->type() == QEvent::WindowActivate)
        guarded([this] { FormActivate(); })();
    return QMainWindow::event(event);
}

QString TScanForm::statusText() const
{
    return StatusBar1->panelText(0);
}

void TScanForm::setStatusText(const QString &text)
{
    StatusBar1->setPanelText(0, text);
}

void TScanForm::FormActivate()
{
    // Every hint routed from this window and its parts ends up in status panel 0 through ShowHint.
    routeHints(this, [this](const QString &hint) { ShowHint(hint); });
}

void TScanForm::ShowHint(const QString &hint)
{
    // Two spaces lead each hint, e.g. "Scan Image" shows as "  Scan Image".
    setStatusText(QStringLiteral("  ") + hint);
}

} // namespace pelorin
