/*
 * Builds the file properties dialog in code at fixed pixel positions: plain-text labels for name,
 * size and directory on the left, four attribute boxes on the right, and an OK, Cancel and Help
 * row below. fill loads one file's values, and attributes reads the boxes back into a word, so a
 * caller fills the dialog, runs it and then reads the result. The global PropertyForm starts null.
 */
#include "fileops/propertyform.h"

#include "fileops/attributes.h"
#include "platform/error.h"
#include "shell/dialogkit.h"
#include "shell/help.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace pelorin {

TPropertyForm *PropertyForm = nullptr;

namespace {

// The same value is set on the dialog and on each box, and it is passed to help::context by the
// Help button and the menu item.
constexpr int kHelpContext = 7;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const char *hint, int x, int y, bool heading)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps a file name that contains markup-like characters from being rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    setHint(label, QString::fromLatin1(hint));
    // Headings are 120 pixels wide, bold and underlined; value labels are 200 wide to give names
    // and paths more room.
    label->setGeometry(x, y, heading ? 120 : 200, 16);
    if (heading) {
        QFont font = label->font();
        font.setBold(true);
        font.setUnderline(true);
        label->setFont(font);
    }
    return label;
}

QCheckBox *makeBox(QWidget *parent, const char *name, const char *caption, const char *hint, int y)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    setHint(box, QString::fromLatin1(hint));
    box->setProperty("helpContext", kHelpContext);
    // Every box sits in the column at x 220 below the Label4 heading, and the caller gives only
    // its vertical position.
    box->setGeometry(220, y, 100, 20);
    return box;
}

} // namespace

TPropertyForm::TPropertyForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint), PopupMenu1(new QMenu(this))
{
    setObjectName(QStringLiteral("PropertyForm"));
    setWindowTitle(QStringLiteral("Properties"));
    setHint(this, QStringLiteral("File Properties Window"));
    setProperty("helpContext", kHelpContext);
    setModal(true);
    fixClientSize(this, 325, 208);

    Label1 = makeLabel(this, "Label1", QStringLiteral("Filename"), "Name Of File", 12, 8, true);
    FileLabel = makeLabel(this, "FileLabel", QString(), "Name Of File", 12, 26, false);
    Label3 = makeLabel(this, "Label3", QStringLiteral("Size"), "Size Of File", 12, 52, true);
    SizeLabel = makeLabel(this, "SizeLabel", QString(), "Size Of File", 12, 70, false);
    Label2 = makeLabel(this, "Label2", QStringLiteral("Directory"), "Directory Of File", 12, 96, true);
    DirLabel = makeLabel(this, "DirLabel", QString(), "Directory Of File", 12, 114, false);
    Label4 = makeLabel(this, "Label4", QStringLiteral("Properties"), "File Properties", 220, 8, true);
    readonly = makeBox(this, "readonly", "&Read Only", "Read Only File Property", 28);
    archive = makeBox(this, "archive", "&Archive", "Archive File Property", 52);
    system = makeBox(this, "system", "&System", "System File Property", 76);
    hidden = makeBox(this, "hidden", "H&idden", "Hidden File Property", 100);

    const struct
    {
        QPushButton **button;
        const char *name;
        const char *caption;
        const char *hint;
        int x;
    } buttons[] = {
        {&OkButton, "OkButton", "&OK", "Accept Settings", 30},
        {&CancelButton, "CancelButton", "&Cancel", "Cancel Changes", 125},
        {&HelpButton, "HelpButton", "&Help", "Help On File Properties", 220},
    };
    // Each table row stores through a pointer to the member, so this loop sets the three button
    // members; all share y 170 and a 75 by 25 size.
    for (const auto &b : buttons) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        setHint(*b.button, QString::fromLatin1(b.hint));
        (*b.button)->setGeometry(b.x, 170, 75, 25);
        (*b.button)->setAutoDefault(false);
    }
    // With autoDefault off on all three buttons, Enter goes to OkButton whichever button has
    // focus.
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, guarded([this](bool) { WhatsThis1Click(); }));

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    WhatsThis1 = addMenuItem(PopupMenu1, QStringLiteral("WhatsThis1"), QStringLiteral("&What's This?"),
                             QStringLiteral("Help On File Properties"));
    connect(WhatsThis1, &QAction::triggered, this, guarded([this](bool) { WhatsThis1Click(); }));
    setPopupMenu(this, PopupMenu1);
    help::installContextHelp(this);
}

TPropertyForm::~TPropertyForm() = default;

void TPropertyForm::fill(const QString &name, qint64 size, const QString &directory, quint16 attributes)
{
    FileLabel->setText(name);
    // The size appears as a bare decimal such as 1048576, with no units or grouping.
    SizeLabel->setText(QString::number(size));
    DirLabel->setText(directory);
    readonly->setChecked(attributes & attr::ReadOnly);
    archive->setChecked(attributes & attr::Archive);
    system->setChecked(attributes & attr::System);
    hidden->setChecked(attributes & attr::Hidden);
}

quint16 TPropertyForm::attributes(quint16 word) const
{
    const std::pair<QCheckBox *, quint16> boxes[] = {
        {readonly, attr::ReadOnly}, {archive, attr::Archive}, {system, attr::System}, {hidden, attr::Hidden}};
    // Each box overwrites only its own bit. With Archive set in word, its box cleared and the
    // Hidden box checked, the result loses Archive, gains Hidden and keeps every other bit of
    // word. The casts hold the result to 16 bits, since ~bit is computed as an int.
    for (const auto &[box, bit] : boxes)
        word = box->isChecked() ? quint16(word | bit) : quint16(word & ~bit);
    return word;
}

void TPropertyForm::WhatsThis1Click()
{
    help::context(kHelpContext);
}

void TPropertyForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring runs on every showing, after the base class has handled the event.
    centreOnScreen(this);
}

} // namespace pelorin
