/*
 * Implements ListWindow's command-host side on top of ListView1, StatusBar1 and ProgressBar1, plus
 * free helpers that build menus, menu items and right-click popups. Entries are read fresh from
 * the list on every call. Busy state nests: each enterBusy pushes one application override cursor,
 * and each leaveBusy pops one through mBusyDepth. Window activation hands the hint line to this
 * window, and the first show centres it. buildStatusBar must run before showMessage, message or
 * setProgress, because those use StatusBar1 and ProgressBar1, which stay null until then.
 */
#include "search/listwindow.h"

#include "search/hitlistview.h"
#include "shell/dialogkit.h"
#include "shell/hints.h"
#include "shell/panelstatusbar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QProgressBar>

namespace pelorin {

ListWindow::ListWindow(QWidget *parent) : QMainWindow(parent) {}

ListWindow::~ListWindow()
{
    // Each open enterBusy pushed one override cursor. Without this loop, a window destroyed while
    // busy would leave the wait cursor on the whole application.
    while (mBusyDepth > 0)
        leaveBusy();
}

QWidget *ListWindow::ownerWidget()
{
    return this;
}

QList<HostEntry> ListWindow::selectedEntries() const
{
    QList<HostEntry> entries;
    // The row is the entry's index, and the full-path caption fills both string fields of
    // HostEntry.
    for (int row : ListView1->selectedRows())
        entries.append({row, ListView1->caption(row), ListView1->caption(row)});
    return entries;
}

QList<HostEntry> ListWindow::allEntries() const
{
    QList<HostEntry> entries;
    for (int row = 0; row < ListView1->count(); ++row)
        entries.append({row, ListView1->caption(row), ListView1->caption(row)});
    return entries;
}

void ListWindow::selectAllEntries()
{
    ListView1->setFocus();
    ListView1->selectAll();
}

void ListWindow::setEntryCaption(int row, const QString &caption)
{
    ListView1->setCaption(row, caption);
}

void ListWindow::DeleteSelected()
{
    // Each removal moves the next item into the same row, which is looked at next.
    int row = 0;
    // Example: four rows with rows 1 and 2 selected. Row 0 is skipped. Row 1 is removed, and the
    // old row 2 becomes row 1 and is removed too. The old row 3 is now row 1, unselected, so the
    // index moves to 2, which equals count and ends the loop.
    while (row < ListView1->count()) {
        if (!ListView1->isSelected(row)) {
            ++row;
            continue;
        }
        ListView1->removeItem(row);
        ListView1->repaint();
    }
}

void ListWindow::showMessage(const QString &text)
{
    StatusBar1->setPanelText(0, text);
}

QString ListWindow::message() const
{
    return StatusBar1->panelText(0);
}

void ListWindow::setProgress(int percent)
{
    ProgressBar1->setValue(percent);
}

void ListWindow::enterBusy()
{
    ++mBusyDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ListWindow::leaveBusy()
{
    // Unbalanced calls stop here, so the depth never goes below zero and no cursor is restored
    // that this window did not push.
    if (mBusyDepth == 0)
        return;
    --mBusyDepth;
    QApplication::restoreOverrideCursor();
}

bool ListWindow::canStop() const
{
    // The busy state of these windows cannot be interrupted, so takeStopRequest likewise never
    // reports a request.
    return false;
}

bool ListWindow::takeStopRequest()
{
    return false;
}

void ListWindow::ShowHint(const QString &hint)
{
    showMessage(QStringLiteral("  ") + hint);
}

void ListWindow::FormActivate()
{
    // This runs on every activation (see event), so the most recently activated window is the one
    // that shows hints.
    routeHints(this, [this](const QString &hint) { ShowHint(hint); });
}

bool ListWindow::event(QEvent *event)
{
    // The hint handler is switched before the base class processes the activation.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void ListWindow::showEvent(QShowEvent *event)
{
    // mPlaced limits centring to the first show, so later shows keep wherever the user moved the
    // window.
    if (!mPlaced) {
        mPlaced = true;
        centreOnScreen(this);
    }
    QMainWindow::showEvent(event);
}

void ListWindow::buildStatusBar(const QList<int> &widths, int progressX)
{
    StatusBar1 = new PanelStatusBar(QStringLiteral("StatusBar1"), widths, this);
    StatusBar1->setFixedHeight(19);
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // The progress bar is a child of the status bar with fixed geometry. At y 4 and 13 high, it
    // ends at 17, inside the bar's fixed 19-pixel height.
    ProgressBar1->setGeometry(progressX, 4, 94, 13);
    ProgressBar1->setToolTip(QStringLiteral("Progress Gauge"));
    ProgressBar1->setStatusTip(QStringLiteral("Progress Gauge"));
    ProgressBar1->setAccessibleName(QStringLiteral("Progress Gauge"));
}

QMenu *makeWindowMenu(QWidget *parent, const char *name, const QString &caption, const QString &hint, int helpContext)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
    menu->menuAction()->setStatusTip(hint);
    menu->setStatusTip(hint);
    // A help context of 0 means none, so the property is set only for non-zero values.
    if (helpContext != 0) {
        menu->setProperty("helpContext", helpContext);
        menu->menuAction()->setProperty("helpContext", helpContext);
    }
    return menu;
}

QAction *makeWindowItem(QMenu *menu, const char *name, const QString &caption, const QString &hint,
                        const QKeySequence &shortcut, int helpContext)
{
    // A caption of "-" produces a separator. Hint, shortcut and help context are ignored for it;
    // only the object name is kept.
    if (caption == QLatin1String("-")) {
        QAction *separator = menu->addSeparator();
        separator->setObjectName(QString::fromLatin1(name));
        return separator;
    }
    auto *action = new QAction(caption, menu);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (helpContext != 0)
        action->setProperty("helpContext", helpContext);
    menu->addAction(action);
    return action;
}

void attachWindowPopup(QWidget *widget, QMenu *menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is mapped to global coordinates for popup. Because the menu is the
    // connection's context, the connection ends when the menu is destroyed.
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint &pos) { menu->popup(widget->mapToGlobal(pos)); });
}

} // namespace pelorin
