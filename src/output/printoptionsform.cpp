/*
 * Builds the print options dialog by hand with fixed geometry and reads it back as a PrintOptions
 * value. The check boxes enable their edits. The two orientation panels set the OrientEdit label
 * text, which options() later compares to decide portrait, and the font button keeps the chosen
 * font in FontDialog1Font. Each show clears the header and foot texts through FormActivate, and
 * printOptionsForm makes the dialog on first use when none was made. The printer font name lives
 * in a function-local static shared by every instance.
 */
#include "output/printoptionsform.h"

#include "platform/dialogs.h"
#include "platform/error.h"
#include "shell/dialogkit.h"
#include "shell/help.h"
#include "shell/updown.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace pelorin {

TPrintOptionsForm *PrintOptionsForm = nullptr;

namespace {

QString &printerFont()
{
    // Set once, on the first call, to the family of the default application font;
    // setPrinterFontName replaces it.
    static QString name = QFont().family();
    return name;
}

// A small picture of a sheet of paper, upright or sideways, with a few lines of text.
QPixmap pagePicture(bool portrait)
{
    const QSize size = portrait ? QSize(40, 52) : QSize(52, 40);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    // Text lines run every 6 pixels from y 8 and stop 6 short of the bottom, so on the 52-high
    // portrait picture they fall at 8, 14 and so on up to 44.
    for (int y = 8; y < size.height() - 6; y += 6)
        painter.drawLine(6, y, size.width() - 7, y);
    return pixmap;
}

void place(QWidget *widget, int x, int y, int width, int height)
{
    widget->setGeometry(x, y, width, height);
}

} // namespace

TPrintOptionsForm::TPrintOptionsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintOptionsForm"));
    setWindowTitle(QStringLiteral("Print Options"));
    setHint(this, QStringLiteral("Print Options Window"));
    setProperty("helpContext", 10);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(351, 451);

    auto checkBox = [this](const char *name, const char *caption, const char *hint, int y) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        setHint(box, QString::fromUtf8(hint));
        // Every box starts checked, which agrees with the edits being enabled and with the
        // Decorations defaults of true.
        box->setChecked(true);
        place(box, 16, y, 300, 20);
        return box;
    };
    auto edit = [this](const char *name, const char *hint, int y) {
        auto *line = new QLineEdit(this);
        line->setObjectName(QString::fromLatin1(name));
        setHint(line, QString::fromUtf8(hint));
        line->setAccessibleName(QString::fromUtf8(hint));
        place(line, 16, y, 313, 22);
        return line;
    };

    CheckBox1 = checkBox("CheckBox1", "&Include H&eader Text", "Include text At Top Of Page", 12);
    HeaderEdit = edit("HeaderEdit", "Text For Header On Print Page", 36);
    CheckBox2 = checkBox("CheckBox2", "Include Foo&t Note Text", "Include Text At Bottom Of Page", 70);
    FootEdit = edit("FootEdit", "Foot Note Text On Prnt Page", 94);

    FontButton = new QPushButton(QStringLiteral("&Font"), this);
    FontButton->setObjectName(QStringLiteral("FontButton"));
    setHint(FontButton, QStringLiteral("Select Printer Font"));
    place(FontButton, 16, 130, 75, 25);
    FontEdit = edit("FontEdit", "Font For Printing", 132);
    // The shared helper puts every edit at x 16, so the font edit is moved right of the button. It
    // is disabled and read-only and only displays a family name.
    FontEdit->setGeometry(100, 132, 229, 22);
    FontEdit->setReadOnly(true);
    FontEdit->setEnabled(false);

    CheckBox3 = checkBox("CheckBox3", "&Include Page Number", "Include Page Number On Printed Pages", 168);

    ScaleEdit = new QLineEdit(QStringLiteral("3"), this);
    ScaleEdit->setObjectName(QStringLiteral("ScaleEdit"));
    setHint(ScaleEdit, QStringLiteral("Print Scaling"));
    ScaleEdit->setReadOnly(true);
    place(ScaleEdit, 100, 200, 60, 22);
    UpDown1 = new TUpDown(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    setHint(UpDown1, QStringLiteral("Change Print Scaling Value"));
    UpDown1->setAssociate(ScaleEdit);
    // The scale runs from 2 to 6 and starts at 3, the same default as PrintOptions::scale;
    // options() reads the up-down position, not the edit text.
    UpDown1->setRange(2, 6);
    UpDown1->setPosition(3);
    Label2 = new QLabel(QStringLiteral("&Scaling"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    setHint(Label2, QStringLiteral("Print Scaling"));
    Label2->setBuddy(ScaleEdit);
    place(Label2, 16, 202, 80, 20);

    Label1 = new QLabel(QStringLiteral("Printer Orientation"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    setHint(Label1, QStringLiteral("Printer Orientation"));
    QFont underlined = Label1->font();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    place(Label1, 16, 240, 200, 20);

    auto orientationPanel = [this](QFrame *&panel, QLabel *&image, const char *panelName, const char *imageName,
                                   const char *hint, bool portrait, int x) {
        panel = new QFrame(this);
        panel->setObjectName(QString::fromLatin1(panelName));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        setHint(panel, QString::fromUtf8(hint));
        place(panel, x, 266, 70, 70);
        image = new QLabel(panel);
        image->setObjectName(QString::fromLatin1(imageName));
        image->setPixmap(pagePicture(portrait));
        image->setAlignment(Qt::AlignCenter);
        image->setAccessibleName(QString::fromUtf8(hint));
        setHint(image, QString::fromUtf8(hint));
        image->setGeometry(3, 3, 64, 64);
        // Both the panel and its image are filtered, so a click released on either one picks the
        // orientation in eventFilter.
        panel->installEventFilter(this);
        image->installEventFilter(this);
    };
    orientationPanel(Panel1, Image1, "Panel1", "Image1", "Portrait Printing", true, 40);
    orientationPanel(Panel2, Image2, "Panel2", "Image2", "Landscape Printing", false, 230);

    OrientEdit = new QLabel(QStringLiteral("Portrait"), this);
    OrientEdit->setObjectName(QStringLiteral("OrientEdit"));
    setHint(OrientEdit, QStringLiteral("Printer Orientation"));
    OrientEdit->setFont(underlined);
    place(OrientEdit, 155, 344, 80, 20);

    auto button = [this](QPushButton *&member, const char *name, const char *caption, const char *hint, int x) {
        member = new QPushButton(QString::fromUtf8(caption), this);
        member->setObjectName(QString::fromLatin1(name));
        setHint(member, QString::fromUtf8(hint));
        place(member, x, 400, 90, 28);
    };
    button(OkButton, "OkButton", "&OK", "Proceed With Printing", 16);
    button(CancelButton, "CancelButton", "&Cancel", "Cancel Printing", 130);
    button(HelpButton, "HelpButton", "&Help", "Help On Print Options", 244);
    OkButton->setDefault(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Font1 = addMenuItem(PopupMenu1, QStringLiteral("Font1"), QStringLiteral("&Font"), QStringLiteral("Select Font"));
    WhatsThis1 = addMenuItem(PopupMenu1, QStringLiteral("WhatsThis1"), QStringLiteral("&What's This?"),
                             QStringLiteral("Help On Printer Options"));
    setPopupMenu(this, PopupMenu1);

    // The starting print font is an 11-pixel face; FontButtonClick replaces it only when the font
    // dialog is accepted.
    FontDialog1Font = QFont(QStringLiteral("MS Sans Serif"));
    FontDialog1Font.setPixelSize(11);

    // The Help button and the What's This item both open help context 10, and the Font menu item
    // and the Font button share FontButtonClick.
    connect(CheckBox1, &QCheckBox::clicked, this, guarded([this](bool) { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, guarded([this](bool) { CheckBox2Click(); }));
    connect(FontButton, &QPushButton::clicked, this, guarded([this](bool) { FontButtonClick(); }));
    connect(Font1, &QAction::triggered, this, guarded([this](bool) { FontButtonClick(); }));
    connect(HelpButton, &QPushButton::clicked, this, guarded([this](bool) { WhatsThis1Click(); }));
    connect(WhatsThis1, &QAction::triggered, this, guarded([this](bool) { WhatsThis1Click(); }));
    // OK and Cancel only close the dialog; the caller reads options() afterwards, and the widget
    // values are kept either way for the next opening.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TPrintOptionsForm::~TPrintOptionsForm() = default;

PrintOptions TPrintOptionsForm::options() const
{
    PrintOptions options;
    options.decorations.header = CheckBox1->isChecked();
    options.decorations.headerText = HeaderEdit->text();
    options.decorations.footNote = CheckBox2->isChecked();
    options.decorations.footText = FootEdit->text();
    options.decorations.pageNumber = CheckBox3->isChecked();
    options.scale = UpDown1->position();
    // Portrait is decided from the label text, so Image1Click must keep setting exactly "Portrait"
    // for this test to hold.
    options.portrait = OrientEdit->text() == QLatin1String("Portrait");
    options.font = FontDialog1Font;
    options.fontColour = FontDialog1Colour;
    return options;
}

QString TPrintOptionsForm::printerFontName()
{
    return printerFont();
}

void TPrintOptionsForm::setPrinterFontName(const QString &name)
{
    printerFont() = name;
}

void TPrintOptionsForm::setEditEnabled(QLineEdit *edit, bool enabled)
{
    edit->setEnabled(enabled);
    QPalette palette = edit->palette();
    // The base colour is set in all three palette groups, so an edit shows grey when off and white
    // when on in every window state; turning an edit on also moves focus into it.
    const QColor colour = enabled ? QColor(Qt::white) : QColor(128, 128, 128);
    palette.setColor(QPalette::Active, QPalette::Base, colour);
    palette.setColor(QPalette::Inactive, QPalette::Base, colour);
    palette.setColor(QPalette::Disabled, QPalette::Base, colour);
    edit->setPalette(palette);
    if (enabled)
        edit->setFocus();
}

void TPrintOptionsForm::CheckBox1Click()
{
    setEditEnabled(HeaderEdit, CheckBox1->isChecked());
}

void TPrintOptionsForm::CheckBox2Click()
{
    setEditEnabled(FootEdit, CheckBox2->isChecked());
}

void TPrintOptionsForm::FontButtonClick()
{
    QFont font = FontDialog1Font;
    // On cancel the previous font and the FontEdit text are kept.
    if (!dialogs().fontDialog(this, font))
        return;
    FontDialog1Font = font;
    FontEdit->setText(font.family());
}

void TPrintOptionsForm::Image1Click()
{
    OrientEdit->setText(QStringLiteral("Portrait"));
    // The label's x depends on the word: 155 for Portrait here, 145 for Landscape in Image2Click.
    OrientEdit->move(155, OrientEdit->y());
}

void TPrintOptionsForm::Image2Click()
{
    OrientEdit->setText(QStringLiteral("Landscape"));
    OrientEdit->move(145, OrientEdit->y());
}

void TPrintOptionsForm::FormActivate()
{
    HeaderEdit->clear();
    FootEdit->clear();
    // FontEdit shows the stored printer font name, not FontDialog1Font's family, so on each
    // opening a font chosen earlier is shown by that stored name.
    FontEdit->setText(printerFontName());
    // Focus goes to the header edit only while CheckBox1 has left it enabled.
    if (HeaderEdit->isEnabled())
        HeaderEdit->setFocus();
}

void TPrintOptionsForm::WhatsThis1Click()
{
    help::context(10);
}

void TPrintOptionsForm::showEvent(QShowEvent *event)
{
    // Each opening; coming back from the font dialog shows nothing anew.
    QDialog::showEvent(event);
    guarded([this] { FormActivate(); })();
}

bool TPrintOptionsForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse releases choose an orientation; every event still goes on to
    // QDialog::eventFilter, so the panels handle it as before.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Panel1 || watched == Image1)
            guarded([this] { Image1Click(); })();
        else if (watched == Panel2 || watched == Image2)
            guarded([this] { Image2Click(); })();
    }
    return QDialog::eventFilter(watched, event);
}

TPrintOptionsForm &printOptionsForm()
{
    // Made without a parent on the first call when nothing has set PrintOptionsForm; later calls
    // return the same object.
    if (!PrintOptionsForm)
        PrintOptionsForm = new TPrintOptionsForm;
    return *PrintOptionsForm;
}

} // namespace pelorin
