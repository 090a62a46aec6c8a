/*
 * The program's main window. The constructor builds the accessible buttons, menus, popup menus,
 * panels and handlers in that order. It then sets the global MainForm pointer, so MainForm already
 * points to this form when FormCreate runs. Hints go to status panel 1, and a close request goes
 * through FormClose, which may refuse it.
 */
#include "shell/mainform.h"

#include "browse/imagelistview.h"
#include "browse/thumbnailmaker.h"
#include "imaging/imageholders.h"
#include "shell/accessiblebutton.h"
#include "shell/panelstatusbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

namespace pelorin {

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent),
      mThumbnailMaker(std::make_unique<ThumbnailMaker>(imageHolders().workComponent, imageHolders().workPicture))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Pelorin"));
    setToolTip(QStringLiteral("Pelorin"));
    setAccessibleName(QStringLiteral("Pelorin"));
    // An 8-point font with a sans-serif style hint, so Qt picks a sans-serif face when the named
    // one is not installed.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    installAccessibleButtons();
    buildMainMenu();
    buildPopupMenus();
    buildPanels();
    connectHandlers();
    MainForm = this;
    FormCreate();
}

TMainForm::~TMainForm()
{
    // FormDestroy: the divider line is owned by the window and goes with it.
    if (MainForm == this)
        MainForm = nullptr;
}

QString TMainForm::statusText(int panel) const
{
    return StatusBar1->panelText(panel);
}

void TMainForm::setStatusText(int panel, const QString &text)
{
    StatusBar1->setPanelText(panel, text);
}

void TMainForm::ShowHint(const QString &hint)
{
    // Hint text goes into panel 1, behind two leading spaces.
    setStatusText(1, QStringLiteral("  ") + hint);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // When FormClose returns false, the close is ignored and the window stays open.
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

void TMainForm::Exit1Click()
{
    close();
}

} // namespace pelorin
