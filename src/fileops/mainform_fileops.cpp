// The main window's file management handlers: thin calls into the commands of this
// folder, and the directory commands that only the main window offers.

#include "browse/imagelistview.h"
#include "fileops/copycommand.h"
#include "fileops/createdirectoryform.h"
#include "fileops/deletecommand.h"
#include "fileops/drivedialog.h"
#include "fileops/filecommands.h"
#include "fileops/filelayer.h"
#include "fileops/renamecommand.h"
#include "fileops/trash.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/dirtree.h"
#include "shell/mainform.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace pelorin {

void TMainForm::Copy1Click(QObject *Sender)
{
    // Only the three move controls choose a move; every other sender, including CopyButton, Copy1
    // and Copy2 as connected below, gives a copy.
    const bool move = Sender == MoveButton || Sender == Move1 || Sender == Move2;
    copyCommand(*this, move ? CopyMode::Move : CopyMode::Copy);
}

void TMainForm::Delete1Click()
{
    // RecycleFiles1's checked state is read at each click, so a change to that menu item takes
    // effect on the next delete.
    deleteCommand(*this, RecycleFiles1->isChecked());
}

void TMainForm::Rename1Click()
{
    renameCommand(*this);
}

void TMainForm::ListView1Edited(int row, const QString &text)
{
    // row and text arrive from the list's captionEdited signal; whether the caption stays is left
    // to renameInPlaceCommand.
    renameInPlaceCommand(*this, row, text);
}

void TMainForm::Properties2Click()
{
    propertiesCommand(*this);
}

void TMainForm::LaunchApp1Click()
{
    launchCommand(*this);
}

void TMainForm::CreateDirectory1Click()
{
    showMessage(QStringLiteral("Create Directory"));
    TCreateDirectoryForm form(this);
    const QString current = appState().CurrentDir;
    // The working directory is moved to CurrentDir before the dialog opens, but the new path below
    // is still built from current itself.
    setWorkingDirectory(current);
    form.PathLabel->setText(current);
    if (dialogs().exec(form) != QDialog::Accepted)
        return;
    const QString name = form.PathEdit->text();
    if (name.isEmpty()) {
        showError(QStringLiteral("No Directory Name Specified"));
        return;
    }
    // The typed name is appended as it stands, so a name such as a/b needs a to exist already,
    // because makeDirectory creates only the last component; otherwise the error below is shown.
    const QString path = includeBackslash(current) + name;
    if (!files::makeDirectory(path)) {
        showError(QStringLiteral("Cannot Create Directory ") + path);
        return;
    }
    // The tree's model shows the new directory under the selected node; that node and
    // the nodes below it are opened.
    DirTree1->fileSystemModel()->index(QDir(path).absolutePath());
    DirTree1->expandRecursively(DirTree1->currentIndex());
    showMessage(QStringLiteral("Directory Created"));
}

void TMainForm::Delete3Click()
{
    // The question comes first; Cancel leaves the tree, the working directory and the disk as they
    // were.
    if (askConfirmation(QStringLiteral("Confirm Directory Delete"), Buttons::OkCancel) != Answer::Ok)
        return;
    const QString dir = DirTree1->directory();
    // With no directory from the tree, nothing is done.
    if (dir.isEmpty())
        return;
    // The protection check runs before anything changes, so a refused root, home or mount point
    // keeps the working directory.
    if (const QString reason = files::protectedDirectoryReason(dir); !reason.isEmpty()) {
        showError(QStringLiteral("Cannot delete ") + reason + QLatin1Char(' ') + dir);
        return;
    }
    // cleanPath drops a trailing separator first, so for /photos/old/ the parent is /photos and
    // not /photos/old.
    const QString parent = includeBackslash(QFileInfo(QDir::cleanPath(dir)).path());
    // The program's own working directory must not keep the directory alive.
    try {
        setWorkingDirectory(parent);
    } catch (const Error &) {
    }

    bool removed = false;
    // With RecycleFiles1 checked the tree goes to the trash. Only when it failed to go and still
    // exists is the user offered a permanent removal, and Cancel there returns with no message. A
    // failure whose directory has already vanished leaves removed false.
    if (RecycleFiles1->isChecked()) {
        const QList<TrashFailure> failures = moveToTrash({dir});
        if (failures.isEmpty()) {
            removed = true;
        } else if (!failures.first().vanished) {
            if (askConfirmation(QStringLiteral("Cannot move to the trash ") + dir +
                                    QStringLiteral(" Delete permanently ?"),
                                Buttons::OkCancel) != Answer::Ok)
                return;
            removed = files::removeTree(dir).ok();
        }
    } else {
        removed = files::removeTree(dir).ok();
    }
    // Every failed removal, whatever its errno, ends here with this message and leaves the tree on
    // the old directory.
    if (!removed) {
        showError(QStringLiteral("Directory Is Not Empty"));
        return;
    }
    // The removed directory can no longer be shown, so the status bar and the tree move to its
    // parent.
    setStatusText(0, parent);
    DirTree1->setDirectory(parent);
}

void TMainForm::Explore1Click()
{
    showMessage(QStringLiteral("Exploring Directory"));
    openWithDesktop(appState().CurrentDir);
}

void TMainForm::HeaderControl1SectionClick(int section)
{
    // Section 0 opens the drive dialog and section 1 opens CurrentDir on the desktop; clicks on
    // any other section are ignored.
    if (section == 0) {
        showMessage(QStringLiteral("Drive Details"));
        dialogs().exec(*DriveDialog);
    } else if (section == 1) {
        showMessage(QStringLiteral("Exploring Directory"));
        Explore1Click();
        showMessage(QStringLiteral("Exploring Directory"));
    }
}

void TMainForm::connectFileCommands()
{
    // Buttons and actions pass themselves as Sender, which is how Copy1Click tells a move from a
    // copy.
    for (QToolButton *button : {MoveButton, CopyButton})
        connect(button, &QToolButton::clicked, this, guarded([this, button](bool) { Copy1Click(button); }));
    for (QAction *action : {Move1, Copy1, Move2, Copy2})
        connect(action, &QAction::triggered, this, guarded([this, action](bool) { Copy1Click(action); }));

    // onTrigger and onClick connect a handler that takes no arguments through a member-function
    // pointer, dropping the signal's checked flag; each connection is wrapped by guarded.
    auto onTrigger = [this](QAction *action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    auto onClick = [this](QToolButton *button, void (TMainForm::*handler)()) {
        connect(button, &QToolButton::clicked, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    onClick(DeleteButton, &TMainForm::Delete1Click);
    onTrigger(Delete1, &TMainForm::Delete1Click);
    onTrigger(Delete2, &TMainForm::Delete1Click);
    onClick(RenameButton, &TMainForm::Rename1Click);
    onTrigger(Rename1, &TMainForm::Rename1Click);
    onTrigger(Rename2, &TMainForm::Rename1Click);
    onTrigger(Properties2, &TMainForm::Properties2Click);
    onTrigger(Properties1, &TMainForm::Properties2Click);
    onTrigger(LaunchApp1, &TMainForm::LaunchApp1Click);
    onTrigger(CreateDirectory1, &TMainForm::CreateDirectory1Click);
    onTrigger(CreateDirectory2, &TMainForm::CreateDirectory1Click);
    onTrigger(Delete3, &TMainForm::Delete3Click);
    onTrigger(Explore1, &TMainForm::Explore1Click);
    onTrigger(Explore2, &TMainForm::Explore1Click);

    connect(ListView1, &ImageListView::captionEdited, this,
            guarded([this](int row, const QString &text) { ListView1Edited(row, text); }));
    connect(HeaderControl1, &QHeaderView::sectionClicked, this,
            guarded([this](int section) { HeaderControl1SectionClick(section); }));
}

} // namespace pelorin
