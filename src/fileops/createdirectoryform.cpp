/*
 * Builds the modal dialog that asks for a new directory name: a bold underlined heading, a
 * plain-text label for the current path, the name field, and Cancel, OK and Help buttons, plus a
 * context menu whose What's This opens the same help as Help. OK and Cancel only accept or reject
 * and nothing is created here, so the caller reads PathEdit after exec; PathLabel gets no text in
 * this code. Each show clears the name, centres the dialog and focuses the field.
 */
#include "fileops/createdirectoryform.h"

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
// One number serves both as the dialog's context-help property and as the topic the Help button
// opens.
constexpr int kHelpContext = 37;
}

TCreateDirectoryForm::TCreateDirectoryForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint), Label1(new QLabel(QStringLiteral("Current Path"), this)),
      PathLabel(new QLabel(this)), Label2(new QLabel(QStringLiteral("&New Directory Name"), this)),
      PathEdit(new QLineEdit(this)), CancelButton(new QPushButton(QStringLiteral("&Cancel"), this)),
      OkButton(new QPushButton(QStringLiteral("&OK"), this)),
      HelpButton(new QPushButton(QStringLiteral("&Help"), this)), PopupMenu1(new QMenu(this))
{
    setObjectName(QStringLiteral("CreateDirectoryForm"));
    setWindowTitle(QStringLiteral("Create directory"));
    setHint(this, QStringLiteral("Create Directory Window"));
    setProperty("helpContext", kHelpContext);
    // Modal as well as a tool window, so it blocks input to other windows while it is shown.
    setModal(true);
    fixClientSize(this, 334, 193);

    Label1->setObjectName(QStringLiteral("Label1"));
    setHint(Label1, QStringLiteral("Path For New Directory"));
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setUnderline(true);
    // The heading font is copied from the label's own font, so only bold and underline change.
    Label1->setFont(heading);
    Label1->setGeometry(16, 12, 200, 18);

    PathLabel->setObjectName(QStringLiteral("PathLabel"));
    // Plain text so a path containing characters such as < or & shows as typed and is never read
    // as rich text.
    PathLabel->setTextFormat(Qt::PlainText);
    setHint(PathLabel, QStringLiteral("Path For New Directory"));
    PathLabel->setGeometry(16, 34, 302, 18);

    Label2->setObjectName(QStringLiteral("Label2"));
    setHint(Label2, QStringLiteral("New Directory Name"));
    // The buddy lets the label's &N mnemonic move focus to the name field.
    Label2->setBuddy(PathEdit);
    Label2->setGeometry(16, 68, 200, 18);

    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    setHint(PathEdit, QStringLiteral("New Directory Name"));
    PathEdit->setAccessibleName(QStringLiteral("New Directory Name"));
    PathEdit->setGeometry(16, 90, 302, 23);

    placeButtonRow({{CancelButton, "CancelButton", "Do Not Create Directory", 40},
                    {OkButton, "OkButton", "Create Directory", 130},
                    {HelpButton, "HelpButton", "Help On Creating Directories", 220}},
                   150, 75, 27);
    // Cancel sits left of OK in the row, but OK is the default, so Enter accepts.
    OkButton->setDefault(true);
    // OK accepts with no check, so an empty name still reaches the caller as Accepted.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, guarded([this](bool) { HelpButtonClick(); }));

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    WhatsThis1 = addMenuItem(PopupMenu1, QStringLiteral("WhatsThis1"), QStringLiteral("&What's This?"),
                             QStringLiteral("Help On Creating Directories"));
    // The menu item and the Help button run the same handler and open the same topic.
    connect(WhatsThis1, &QAction::triggered, this, guarded([this](bool) { HelpButtonClick(); }));
    setPopupMenu(this, PopupMenu1);

    setTabOrder(PathEdit, CancelButton);
    setTabOrder(CancelButton, OkButton);
    setTabOrder(OkButton, HelpButton);
    help::installContextHelp(this);
}

TCreateDirectoryForm::~TCreateDirectoryForm() = default;

void TCreateDirectoryForm::FormActivate()
{
    // Cleared on every show, so a name from an earlier use never carries over.
    PathEdit->clear();
}

void TCreateDirectoryForm::HelpButtonClick()
{
    help::context(kHelpContext);
}

void TCreateDirectoryForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    centreOnScreen(this);
    // Focus goes to the name field after centring so typing can start at once.
    PathEdit->setFocus();
}

} // namespace pelorin
