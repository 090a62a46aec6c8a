/*
 * Builds the target-path dialog for copy and move: a label and path field, a Remember Path check
 * box, OK, Cancel, Browse and Help buttons, and a context menu with Browse (also Ctrl+B) and
 * What's This. Each show resets state through FormActivate, emptying the field unless Remember
 * Path is checked and setting TargetPathSet to false. OK always accepts and records in
 * TargetPathSet whether a path was typed, so the caller must check both exec's result and that
 * flag. Browse fills the field from a directory chooser, and the help items open topic 9.
 */
#include "fileops/copyform.h"

#include "platform/dialogs.h"
#include "platform/error.h"
#include "shell/dialogkit.h"
#include "shell/help.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace pelorin {

// The single instance, null until it is created; copyCommand dereferences it without a check.
TCopyForm *CopyForm = nullptr;

namespace {
// kHelpContext is stored as the dialog's and field's context-help property, while kHelpTopic, a
// different number, is what the Help button and menu item open.
constexpr int kHelpContext = 16;
constexpr int kHelpTopic = 9;
} // namespace

TCopyForm::TCopyForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("&Location To Copy Files To"), this)), Edit1(new QLineEdit(this)),
      CheckBox1(new QCheckBox(QStringLiteral("&Remember Path"), this)),
      OkButton(new QPushButton(QStringLiteral("&OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("&Cancel"), this)),
      BrowseButton(new QPushButton(QStringLiteral("&Browse"), this)),
      HelpButton(new QPushButton(QStringLiteral("&Help"), this)), PopupMenu1(new QMenu(this))
{
    setObjectName(QStringLiteral("CopyForm"));
    setWindowTitle(QStringLiteral("Copy Files"));
    setHint(this, QStringLiteral("File Dialog"));
    setProperty("helpContext", kHelpContext);
    fixClientSize(this, 309, 148);

    Label1->setObjectName(QStringLiteral("Label1"));
    setHint(Label1, QStringLiteral("Location For Files"));
    // The buddy lets the label's &L mnemonic move focus to the path field.
    Label1->setBuddy(Edit1);
    Label1->setGeometry(12, 10, 280, 16);

    Edit1->setObjectName(QStringLiteral("Edit1"));
    setHint(Edit1, QStringLiteral("Directory For Copied Files"));
    Edit1->setAccessibleName(QStringLiteral("Directory For Copied Files"));
    Edit1->setProperty("helpContext", kHelpContext);
    Edit1->setGeometry(12, 30, 285, 23);

    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    setHint(CheckBox1, QStringLiteral("Keep Path Name"));
    CheckBox1->setGeometry(12, 62, 200, 20);

    placeButtonRow({{OkButton, "OkButton", "Proceed With File Changes", 12},
                    {CancelButton, "CancelButton", "Cancel Operation", 86},
                    {BrowseButton, "BrowseButton", "Browse For Target Directory", 160},
                    {HelpButton, "HelpButton", "Help Copying Files", 234}},
                   108, 68, 27);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, guarded([this](bool) { OkButtonClick(); }));
    // Cancel rejects directly; only OK goes through OkButtonClick.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(BrowseButton, &QPushButton::clicked, this, guarded([this](bool) { BrowseButtonClick(); }));
    connect(HelpButton, &QPushButton::clicked, this, guarded([this](bool) { WhatsThis1Click(); }));

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Browse1 = addMenuItem(PopupMenu1, QStringLiteral("Browse1"), QStringLiteral("&Browse"),
                          QStringLiteral("Select Target Directory "));
    // With window context and the action also added to the dialog, Ctrl+B works while the popup
    // menu is closed.
    Browse1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    Browse1->setShortcutContext(Qt::WindowShortcut);
    addAction(Browse1);
    PopupMenu1->addSeparator();
    WhatsThis1 = addMenuItem(PopupMenu1, QStringLiteral("WhatsThis1"), QStringLiteral("&What's This?"),
                             QStringLiteral("Help Moving / Copying Files"));
    connect(Browse1, &QAction::triggered, this, guarded([this](bool) { BrowseButtonClick(); }));
    connect(WhatsThis1, &QAction::triggered, this, guarded([this](bool) { WhatsThis1Click(); }));
    setPopupMenu(this, PopupMenu1);

    setTabOrder(Edit1, CheckBox1);
    setTabOrder(CheckBox1, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, BrowseButton);
    setTabOrder(BrowseButton, HelpButton);
    help::installContextHelp(this);
}

TCopyForm::~TCopyForm() = default;

void TCopyForm::FormActivate()
{
    // This runs on every show, so a path survives between uses only with Remember Path checked.
    if (!CheckBox1->isChecked())
        Edit1->clear();
    // Reset on every show so an OK from an earlier use cannot carry into the next one.
    TargetPathSet = false;
}

void TCopyForm::OkButtonClick()
{
    // The dialog closes with OK either way; the command goes on only with a path.
    TargetPathSet = !Edit1->text().isEmpty();
    // Only an empty string counts as no path; a field of spaces is taken as a path.
    if (!TargetPathSet)
        showError(QStringLiteral("No target path specified"));
    accept();
}

void TCopyForm::BrowseButtonClick()
{
    const QString chosen = dialogs().chooseDirectory(this, QStringLiteral("Select Target Directory"), QString());
    // An empty result, as when the chooser is cancelled, leaves the typed path unchanged.
    if (!chosen.isEmpty())
        Edit1->setText(chosen);
}

void TCopyForm::WhatsThis1Click()
{
    help::context(kHelpTopic);
}

void TCopyForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The reset runs after the base show handling, then the dialog is centred and the path field
    // focused, so every exec starts with the cursor in the path.
    FormActivate();
    centreOnScreen(this);
    Edit1->setFocus();
}

} // namespace pelorin
