#pragma once
// What the search and file list windows share as command hosts: a list of entries named
// by full paths (ListView1), the message panel 0 of StatusBar1 with ProgressBar1, the
// hourglass for the whole application as the busy form (the window stays enabled and
// cannot be stopped), and the hint line in panel 0.

#include "shell/commandhost.h"

#include <QMainWindow>

class QAction;
class QMenu;
class QProgressBar;

namespace pelorin {

class HitListView;
class PanelStatusBar;

class ListWindow : public QMainWindow, public CommandHost
{
    Q_OBJECT
public:
    explicit ListWindow(QWidget *parent = nullptr);
    ~ListWindow() override;

    QWidget *ownerWidget() override;
    QList<HostEntry> selectedEntries() const override;
    QList<HostEntry> allEntries() const override;
    void selectAllEntries() override;
    void setEntryCaption(int row, const QString &caption) override;
    // Removes every selected item, repainting the list after each; no file count here.
    void DeleteSelected() override;
    void showMessage(const QString &text) override;
    QString message() const override;
    void setProgress(int percent) override;
    void enterBusy() override;
    void leaveBusy() override;
    bool canStop() const override;
    bool takeStopRequest() override;

    // Two blanks and the hint in panel 0.
    void ShowHint(const QString &hint);
    // Makes ShowHint the application's hint handler.
    void FormActivate();

    HitListView *ListView1 = nullptr;
    PanelStatusBar *StatusBar1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    bool event(QEvent *event) override;
    // The first show places the window at the centre of its screen.
    void showEvent(QShowEvent *event) override;
    // The status bar with its three panels and the progress bar at x inside it.
    void buildStatusBar(const QList<int> &widths, int progressX);

private:
    int mBusyDepth = 0;
    bool mPlaced = false;
};

// Builders of the windows' menus and buttons: object name, caption, hint (tool tip and
// status tip), shortcut and help context (the dynamic property "helpContext").
QMenu *makeWindowMenu(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                      int helpContext = 0);
QAction *makeWindowItem(QMenu *menu, const char *name, const QString &caption, const QString &hint,
                        const QKeySequence &shortcut = {}, int helpContext = 0);
// Shows menu when widget is right-clicked.
void attachWindowPopup(QWidget *widget, QMenu *menu);

} // namespace pelorin
