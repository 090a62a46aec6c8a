// The busy state of long operations, the Stop button and the option toggles.

#include "browse/imagelistview.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/dirtree.h"
#include "shell/mainform.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>

namespace pelorin {

namespace {

// Disables the widget and shows a wait cursor on it while busy; on leaving, unsetCursor lets the
// widget take its parent's cursor again rather than a stored one.
void setBusyLook(QWidget *widget, bool busy)
{
    widget->setEnabled(!busy);
    if (busy)
        widget->setCursor(Qt::WaitCursor);
    else
        widget->unsetCursor();
}

} // namespace

// Has two modes. With No Stop checked, the whole window is disabled, Stop included, so a run
// cannot be stopped from it. Otherwise menus, buttons and panes are disabled one by one, and Stop
// stays usable unless the state locks it.
void TMainForm::DisableWindow()
{
    if (NoStop1->isChecked()) {
        setEnabled(false);
        setCursor(Qt::WaitCursor);
        letMessagesRun();
        repaint();
        return;
    }
    // Disabling a menu's menuAction greys its title in the menu bar, so the menu cannot be opened.
    for (QMenu *menu : {HelpMenu, WindowMenu, FileListMenu, ViewMenu, OptionsMenu, ImageMenu, ImageTypeMenu, FileMenu})
        menu->menuAction()->setEnabled(false);
    for (QToolButton *button : {ExitButton, HelpButton, ThumbSizeButton, ClipBoardButton, ViewButton, PrintSetUpButton,
                                PrintButton, SearchButton, RenameButton, DeleteButton, CopyButton, MoveButton})
        setBusyLook(button, true);
    for (QWidget *widget :
         {static_cast<QWidget *>(DirTree1), static_cast<QWidget *>(ListView1), static_cast<QWidget *>(Panel1)})
        setBusyLook(widget, true);
    HeaderControl1->setEnabled(false);
    // With StopLocked set, Stop is disabled as well, and the command bar shows the wait cursor.
    if (appState().StopLocked) {
        StopButton->setEnabled(false);
        Panel2->setCursor(Qt::WaitCursor);
    } else {
        StopButton->setEnabled(true);
    }
    letMessagesRun();
}

// Follows the same branch as DisableWindow. No Stop cannot change in between, because the Options
// menu is disabled in both busy modes.
void TMainForm::EnableWindow()
{
    if (NoStop1->isChecked()) {
        setEnabled(true);
        unsetCursor();
        return;
    }
    for (QMenu *menu : {HelpMenu, WindowMenu, FileListMenu, ViewMenu, OptionsMenu, ImageMenu, ImageTypeMenu, FileMenu})
        menu->menuAction()->setEnabled(true);
    setBusyLook(ExitButton, false);
    StopButton->setEnabled(false);
    setBusyLook(HelpButton, false);
    // The thumbnail size command works only in icon style, so this button comes back only in that
    // style.
    ThumbSizeButton->setEnabled(ListView1->viewStyle() == ImageListView::Style::Icon);
    ThumbSizeButton->unsetCursor();
    for (QToolButton *button : {ClipBoardButton, ViewButton, PrintSetUpButton, PrintButton, SearchButton, RenameButton,
                                DeleteButton, CopyButton, MoveButton})
        setBusyLook(button, false);
    setBusyLook(Panel1, false);
    Panel2->unsetCursor();
    (List1->isChecked() ? ListButton : IcoButton)->setChecked(true);
    for (QWidget *widget :
         {static_cast<QWidget *>(DirTree1), static_cast<QWidget *>(ListView1), static_cast<QWidget *>(HeaderControl1)})
        setBusyLook(widget, false);
    letMessagesRun();
}

// The flag is cleared by takeStopRequest when a running command reads it.
void TMainForm::StopButtonClick()
{
    appState().StopFlag = true;
}

void TMainForm::NoStop1Click()
{
    NoStop1->setChecked(!NoStop1->isChecked());
    setStatusText(1, QStringLiteral("Changed No Stop"));
}

void TMainForm::ShowHints1Click()
{
    ShowHints1->setChecked(!ShowHints1->isChecked());
    setStatusText(1, QStringLiteral("Hints Option Set"));
}

void TMainForm::NoThumbs1Click()
{
    NoThumbs1->setChecked(!NoThumbs1->isChecked());
    setStatusText(1, QStringLiteral("Thumbs Option Set"));
}

// Unlike the other toggles, this one leaves the status line unchanged.
void TMainForm::RecycleFiles1Click()
{
    RecycleFiles1->setChecked(!RecycleFiles1->isChecked());
}

} // namespace pelorin
