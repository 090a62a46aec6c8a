/*
 * Builds the modal rename dialog in code. Label2 shows the file being renamed, Edit1 takes the new
 * name with Label1 as its buddy, and OK, Cancel and Help sit in a row below. OK accepts and Cancel
 * rejects, which leaves the caller to read Edit1. The Help button and the context menu's item both
 * call help::context.
 */
#include "fileops/renameform.h"

#include "platform/error.h"
#include "shell/dialogkit.h"
#include "shell/help.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace pelorin {

namespace {
constexpr int kHelpContext = 8;
}

// Every widget is created in the initializer with the dialog as parent, so all of them are deleted
// with it.
TRenameForm::TRenameForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("&New Name For File"), this)),
      Label2(new QLabel(QStringLiteral("Filename"), this)), Edit1(new QLineEdit(this)),
      OkButton(new QPushButton(QStringLiteral("&OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("&Cancel"), this)),
      HelpButton(new QPushButton(QStringLiteral("&Help"), this)), PopupMenu1(new QMenu(this))
{
    setObjectName(QStringLiteral("RenameForm"));
    setWindowTitle(QStringLiteral("Rename File"));
    setHint(this, QStringLiteral("Rename File Window"));
    setProperty("helpContext", kHelpContext);
    setModal(true);
    fixClientSize(this, 309, 112);

    Label2->setObjectName(QStringLiteral("Label2"));
    setHint(Label2, QStringLiteral("File To Be Renamed"));
    // Plain text shows the file's caption literally, even when it looks like markup.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(12, 8, 285, 16);

    Label1->setObjectName(QStringLiteral("Label1"));
    setHint(Label1, QStringLiteral("New File Name For File"));
    // The & in Label1's text makes Alt+N move focus to Edit1.
    Label1->setBuddy(Edit1);
    Label1->setGeometry(12, 30, 285, 16);

    Edit1->setObjectName(QStringLiteral("Edit1"));
    setHint(Edit1, QStringLiteral("New File Name"));
    Edit1->setAccessibleName(QStringLiteral("New File Name"));
    Edit1->setProperty("helpContext", kHelpContext);
    Edit1->setGeometry(12, 48, 285, 23);

    placeButtonRow({{OkButton, "OkButton", "Change File Name", 30},
                    {CancelButton, "CancelButton", "Cancel Change", 120},
                    {HelpButton, "HelpButton", "Help Renaming Files", 210}},
                   80, 75, 25);
    // OkButton is the default, so Enter in Edit1 accepts the dialog.
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, guarded([this](bool) { N7WhatsThis1Click(); }));

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N7WhatsThis1 = addMenuItem(PopupMenu1, QStringLiteral("N7WhatsThis1"), QStringLiteral("&What's This?"),
                               QStringLiteral("Help Renaming Files"));
    connect(N7WhatsThis1, &QAction::triggered, this, guarded([this](bool) { N7WhatsThis1Click(); }));
    setPopupMenu(this, PopupMenu1);
    help::installContextHelp(this);
}

TRenameForm::~TRenameForm() = default;

void TRenameForm::N7WhatsThis1Click()
{
    help::context(kHelpContext);
}

void TRenameForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
    // Focus goes to Edit1 after each showing, so the new name can be typed at once.
    Edit1->setFocus();
}

} // namespace pelorin
