#pragma once
// The narrow interface through which a file or image command reaches the window that
// started it. The main window, the search window and the file list window implement it;
// each command (copy, move, delete, rename, properties, view, print, thumbnail sheet,
// clipboard, convert, launch) is written once against it, in its subsystem's folder.
//
// The small differences between the windows (texts such as "Path does not exist " against
// "Path Does Not Exist ", whether Remember Path applies, whether the busy form can be
// stopped) live in one table per command, keyed by kind(); commands never ask which
// window they run in anywhere else.

#include <QList>
#include <QString>

class QWidget;

namespace pelorin {

enum class HostKind { Main, Search, FileList };

// One item of the window's list.
struct HostEntry
{
    int row = -1;    // the item's row in the list, in list order
    QString caption; // as the list shows it: a bare name in the main window, a full path elsewhere
    QString path;    // the file's absolute path

    // The directory part of path, ending in '/'.
    QString directory() const;
    // The file-name part of path.
    QString fileName() const;
};

class CommandHost
{
public:
    virtual ~CommandHost() = default;

    virtual HostKind kind() const = 0;
    // The owner of the dialogs and message boxes a command shows.
    virtual QWidget *ownerWidget() = 0;

    // ---- The list ----
    // Entries in list order: the selected ones, and all of them.
    virtual QList<HostEntry> selectedEntries() const = 0;
    virtual QList<HostEntry> allEntries() const = 0;
    // The first selected entry in list order, or an entry with row -1 when none is selected.
    HostEntry firstSelected() const;
    // Gives the list the focus and selects every item.
    virtual void selectAllEntries() = 0;
    // Shows a new caption for the item in that row (after a rename).
    virtual void setEntryCaption(int row, const QString &caption) = 0;
    // DeleteSelected of the window: removes every selected item from the list (after a
    // move or a delete); the main window also updates its file count.
    virtual void DeleteSelected() = 0;

    // ---- Status ----
    // The window's message panel: panel 1 of the main window, panel 0 of the others.
    virtual void showMessage(const QString &text) = 0;
    virtual QString message() const = 0;
    virtual void setProgress(int percent) = 0;

    // ---- The busy form ----
    // The main window disables itself (DisableWindow) and honours Stop; the others show
    // the hourglass for the whole application and cannot be stopped. Use BusyScope
    // rather than calling these directly.
    virtual void enterBusy() = 0;
    virtual void leaveBusy() = 0;
    // Whether Stop can end a command of this window.
    virtual bool canStop() const = 0;
    // True once after the user pressed Stop (the request is consumed); always false for a
    // window that cannot be stopped.
    virtual bool takeStopRequest() = 0;
};

// Select All: the list gets the focus, every item is selected, "All Files Selected".
void selectAllCommand(CommandHost &host);

} // namespace pelorin
