// The main window's viewing and output commands: each a thin call into the command that
// the search and file list windows share.

#include "browse/imagelistview.h"
#include "output/fontform.h"
#include "output/imagecommands.h"
#include "output/printcommands.h"
#include "output/thumbsheet.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "shell/mainform.h"

#include <QAction>
#include <QToolButton>

namespace pelorin {

void TMainForm::ViewButtonClick()
{
    viewCommand(*this);
}

void TMainForm::Print2Click()
{
    printImageCommand(*this);
}

void TMainForm::PrintsetUp1Click()
{
    printerSetUpCommand(*this);
}

void TMainForm::PrintButtonClick()
{
    thumbnailSheetCommand(*this);
}

void TMainForm::ToClipboard1Click()
{
    toClipboardCommand(*this);
}

void TMainForm::Fonts1Click()
{
    // Status panel 1 is updated before the modal dialog runs.
    setStatusText(1, QStringLiteral("System Fonts"));
    // A new form on the stack for each use, destroyed when the dialog returns.
    TFontForm form(this);
    dialogs().exec(form);
}

void TMainForm::connectOutputCommands()
{
    // Each command is listed with all the toolbar buttons and menu items that trigger it, so those
    // senders share one handler.
    const std::pair<QList<QObject *>, void (TMainForm::*)()> commands[] = {
        {{ViewButton, View1, View2}, &TMainForm::ViewButtonClick},
        {{Print2}, &TMainForm::Print2Click},
        {{PrintSetUpButton, PrintsetUp1}, &TMainForm::PrintsetUp1Click},
        {{PrintButton, PrintThumb}, &TMainForm::PrintButtonClick},
        {{ClipBoardButton, ToClipboard1, ToClipboard2}, &TMainForm::ToClipboard1Click},
        {{Fonts1}, &TMainForm::Fonts1Click},
    };
    for (const auto &[senders, handler] : commands) {
        // The member pointer is copied into the lambda, which is then reused for every sender of
        // the row.
        auto call = guarded([this, handler = handler](bool) { (this->*handler)(); });
        for (QObject *sender : senders) {
            // Senders that are neither actions nor tool buttons, or are null, are skipped without
            // a connection.
            if (auto *action = qobject_cast<QAction *>(sender))
                connect(action, &QAction::triggered, this, call);
            else if (auto *button = qobject_cast<QToolButton *>(sender))
                connect(button, &QToolButton::clicked, this, call);
        }
    }
    // Double-clicking an item views it, the same as the View button.
    connect(ListView1, &ImageListView::itemDoubleClicked, this, guarded([this](int) { ViewButtonClick(); }));
}

} // namespace pelorin
