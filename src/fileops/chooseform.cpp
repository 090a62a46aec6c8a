/*
 * Builds the small tool dialog that offers Copy, Move and Cancel as one row of buttons, each
 * ending exec with its own Choice value, so the caller reads the answer straight from exec's
 * result. A context menu carries a What's This item that opens context help 16, and the dialog is
 * centred on the screen once it is built.
 */
#include "fileops/chooseform.h"

#include "platform/error.h"
#include "shell/dialogkit.h"
#include "shell/help.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace pelorin {

namespace {

// All three buttons share the same row (y 26, 75 by 25) and differ only in x; auto-default is off
// so Enter goes to the button marked default rather than to whichever has focus.
QPushButton *makeButton(QDialog *dialog, const char *name, const QString &caption, const QString &hint, int x)
{
    auto *button = new QPushButton(caption, dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 26, 75, 25);
    button->setAutoDefault(false);
    setHint(button, hint);
    button->setAccessibleName(caption);
    return button;
}

} // namespace

TChooseForm::TChooseForm(QWidget *owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("ChooseForm"));
    setWindowTitle(QStringLiteral("Options"));
    setHint(this, QStringLiteral("Option Window"));
    fixClientSize(this, 292, 78);
    CopyButton = makeButton(this, "CopyButton", QStringLiteral("&Copy"), QStringLiteral("Copy Files"), 16);
    MoveButton = makeButton(this, "MoveButton", QStringLiteral("&Move"), QStringLiteral("Move Files"), 108);
    CancelButton = makeButton(this, "CancelButton", QStringLiteral("C&ancel"), QStringLiteral("Cancel Operation"), 200);
    // Copy is the default, so Enter alone picks Copy.
    CopyButton->setDefault(true);
    // done hands the Choice straight out of exec; since Copy and Cancel equal Accepted and
    // Rejected, a reject from the frame also reads as Cancel.
    connect(CopyButton, &QPushButton::clicked, this, [this] { done(Copy); });
    connect(MoveButton, &QPushButton::clicked, this, [this] { done(Move); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(Cancel); });

    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    WhatsThis1 = addMenuItem(popup, QStringLiteral("WhatsThis1"), QStringLiteral("&What's This"),
                             QStringLiteral("Help On Options Window"));
    connect(WhatsThis1, &QAction::triggered, this, guarded([this](bool) { WhatsThis1Click(); }));
    setPopupMenu(this, popup);
    centreOnScreen(this);
}

TChooseForm::~TChooseForm() = default;

void TChooseForm::WhatsThis1Click()
{
    help::context(16);
}

} // namespace pelorin
