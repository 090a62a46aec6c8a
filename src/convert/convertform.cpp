/*
 * Builds the convert dialog: two radio groups for image type and colour depth, a target directory
 * field with a Remember Path box, four buttons, and a popup menu whose Browse item also answers
 * Ctrl+B. OK accepts the dialog and Cancel rejects it. Nothing resets the widgets on close, so
 * each choice is still set the next time the dialog opens. Browse writes into Edit1 only a path
 * that already is a directory, or becomes one after the user agrees. Each time the dialog is shown
 * it is centred and focus goes to the path field.
 */
#include "convert/convertform.h"

#include "convert/radiogroup.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/dialogkit.h"
#include "shell/help.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace pelorin {

// Stays null until something outside this file creates the dialog and assigns it here.
TConvertForm *ConvertForm = nullptr;

// The flags give a fixed-size dialog whose title bar has only a close button.
TConvertForm::TConvertForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ConvertForm"));
    setWindowTitle(QStringLiteral("Convert"));
    setHint(this, QStringLiteral("Image Conversion Options"));
    setProperty("helpContext", kHelpContext);
    // The client size frames the fixed geometry below: the groups end at y 176, the field at 228,
    // the check box at 258 and the buttons at 302, which leaves an 11 px bottom margin.
    fixClientSize(this, 312, 313);

    Kind = new TRadioGroup(QStringLiteral("Kind"), QStringLiteral("&Image Type"),
                           {QStringLiteral("B&mp"), QStringLiteral("&Gif"), QStringLiteral("&Jpeg"),
                            QStringLiteral("&Pcx"), QStringLiteral("P&ng"), QStringLiteral("&Tiff")},
                           this);
    setHint(Kind, QStringLiteral("Image Format Selection"));
    Kind->setGeometry(8, 8, 144, 168);
    // Index 0 makes Bmp the starting type, so the group never opens with nothing chosen.
    Kind->setItemIndex(0);

    Color = new TRadioGroup(QStringLiteral("Color"), QStringLiteral("Co&lor Depth"),
                            {QStringLiteral("&Automatic"), QStringLiteral("&16 Color"), QStringLiteral("&256 Color"),
                             QStringLiteral("Tr&ue Color"), QStringLiteral("&Vga"), QStringLiteral("Monoch&rome")},
                            this);
    setHint(Color, QStringLiteral("Color Setting"));
    Color->setGeometry(160, 8, 144, 168);
    // Automatic is the starting colour depth.
    Color->setItemIndex(0);

    Label1 = new QLabel(QStringLiteral("&Location For Converted Images"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    setHint(Label1, QStringLiteral("Directory Location For New Images"));
    Label1->setGeometry(8, 184, 296, 18);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setHint(Edit1, QStringLiteral("Directory Location For Converted Files"));
    Edit1->setAccessibleName(QStringLiteral("Location For Converted Images"));
    Edit1->setGeometry(8, 204, 296, 24);
    // With the buddy set, the label's &L mnemonic (Alt+L) moves focus to the path field.
    Label1->setBuddy(Edit1);

    CheckBox1 = new QCheckBox(QStringLiteral("Remember Path"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    setHint(CheckBox1, QStringLiteral("Keep Path Name"));
    CheckBox1->setGeometry(8, 236, 200, 22);

    // Every button shares y 274 and a 70x28 size. Auto-default is off, so Enter only triggers the
    // one default button set below.
    auto makeButton = [this](const QString &name, const QString &caption, const QString &hint, int x) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        setHint(button, hint);
        button->setGeometry(x, 274, 70, 28);
        button->setAutoDefault(false);
        return button;
    };
    OkButton = makeButton(QStringLiteral("OkButton"), QStringLiteral("&OK"),
                          QStringLiteral("Proceed With Image Conversion"), 8);
    CancelButton = makeButton(QStringLiteral("CancelButton"), QStringLiteral("&Cancel"),
                              QStringLiteral("Cancel Image Conversion"), 83);
    BrowseButton = makeButton(QStringLiteral("BrowseButton"), QStringLiteral("&Browse"),
                              QStringLiteral("Browse Dirctories For Target Path"), 158);
    HelpButton = makeButton(QStringLiteral("HelpButton"), QStringLiteral("&Help"),
                            QStringLiteral("Help Converting Images"), 234);
    OkButton->setDefault(true);
    // OK accepts at once and does not check whether Edit1 holds a valid directory.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, guarded([this](bool) { CancelButtonClick(); }));
    connect(BrowseButton, &QPushButton::clicked, this, guarded([this](bool) { BrowseButtonClick(); }));
    connect(HelpButton, &QPushButton::clicked, this, guarded([this](bool) { WhatsThis1Click(); }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Browse1 = addMenuItem(PopupMenu1, QStringLiteral("Browse1"), QStringLiteral("&Browse"),
                          QStringLiteral("Select Target Directory"));
    Browse1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    Browse1->setShortcutContext(Qt::WindowShortcut);
    addAction(Browse1); // the shortcut works while the menu is closed
    connect(Browse1, &QAction::triggered, this, guarded([this](bool) { BrowseButtonClick(); }));
    WhatsThis1 = addMenuItem(PopupMenu1, QStringLiteral("WhatsThis1"), QStringLiteral("&What's This?"),
                             QStringLiteral("Help On Converting Images"));
    // The item carries the same help topic as the dialog.
    WhatsThis1->setProperty("helpContext", kHelpContext);
    connect(WhatsThis1, &QAction::triggered, this, guarded([this](bool) { WhatsThis1Click(); }));
    setPopupMenu(this, PopupMenu1);

    // Tab starts at the path field, runs through the check box and the buttons, and ends at the
    // two radio groups.
    setTabOrder(Edit1, CheckBox1);
    setTabOrder(CheckBox1, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, BrowseButton);
    setTabOrder(BrowseButton, HelpButton);
    setTabOrder(HelpButton, Kind);
    setTabOrder(Kind, Color);
    help::installContextHelp(this);
}

TConvertForm::~TConvertForm() = default;

void TConvertForm::CancelButtonClick()
{
    reject();
}

void TConvertForm::BrowseButtonClick()
{
    // An empty result means the user cancelled the chooser, and Edit1 keeps its text.
    const QString chosen = dialogs().chooseDirectory(this, QStringLiteral("Select Directory"), workingDirectory());
    if (chosen.isEmpty())
        return;
    // A relative choice is resolved against the working directory and then normalised; for
    // example, "out/../img" under "/data" becomes "/data/img".
    const QString path = QDir::cleanPath(QDir(workingDirectory()).absoluteFilePath(chosen));
    if (!QFileInfo(path).isDir()) {
        // A path that exists but is not a directory, such as a file, is refused rather than
        // created.
        if (QFileInfo::exists(path)) {
            showError(QStringLiteral("%1 is not a directory").arg(path));
            return;
        }
        if (askConfirmation(QStringLiteral("The %1 directory does not exist. Create it?").arg(path), Buttons::YesNo) !=
            Answer::Yes)
            return;
        // mkpath also creates any missing parent directories, so "/data/a/b" works even when "a"
        // does not exist yet.
        if (!QDir().mkpath(path)) {
            showError(QStringLiteral("Could not create directory %1").arg(path));
            return;
        }
    }
    // This line is reached only when the path exists as a directory.
    Edit1->setText(path);
}

void TConvertForm::WhatsThis1Click()
{
    help::context(kHelpContext);
}

void TConvertForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, after the base class, so the dialog is re-centred and focus returns to
    // the path field each time it opens.
    centreOnScreen(this);
    Edit1->setFocus();
}

} // namespace pelorin
