/*
 * The font window: a dialog listing the installed font families, each drawn in its own face by a
 * private delegate, with a label that shows the clicked family and a Print button that lays the
 * same list out as a specimen sheet. The list stays empty until the dialog is shown; showEvent
 * then calls FormActivate, which refills it from the font database on every show. The delegate
 * asks the form for row heights through itemHeight and paints with the same face, so measuring and
 * drawing agree. Printing reads the texts already in the list rather than querying the database
 * again.
 */
#include "output/fontform.h"

#include "output/pageprint.h"
#include "output/printlayout.h"
#include "output/sharedprinter.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/dialogkit.h"
#include "shell/help.h"

#include <QAction>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>

#include <algorithm>

namespace pelorin {

namespace {

// Returns a copy of font with only its family list replaced, so size and other attributes carry
// over; items therefore keep the list's 16-pixel size.
QFont faceOf(QFont font, const QString &family)
{
    font.setFamilies({family});
    return font;
}

// Draws each item in its own face at the item's top-left corner, on the list's
// background or the highlight when selected; each item is as high as its face needs.
class FontItemDelegate : public QStyledItemDelegate
{
public:
    explicit FontItemDelegate(TFontForm *form) : QStyledItemDelegate(form), mForm(form) {}

    // Width follows the view's rect; the height comes from the form. Because uniform item sizes
    // are turned off, each row can have its own height.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {option.rect.width(), mForm->itemHeight(index.data().toString())};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        const QString family = index.data().toString();
        painter->setFont(faceOf(mForm->ListBox1->font(), family));
        // drawText takes a baseline, so the item's top-left corner is moved down by the face's
        // ascent.
        painter->drawText(option.rect.topLeft() + QPoint(0, painter->fontMetrics().ascent()), family);
    }

private:
    // The owning form, which is also the delegate's QObject parent; it supplies the list's font
    // and the row heights.
    TFontForm *mForm;
};

} // namespace

TFontForm::TFontForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontForm"));
    setWindowTitle(QStringLiteral("Fonts Window"));
    setHint(this, QStringLiteral("Font Window"));
    // The same context number that WhatsThis1Click passes to help::context.
    setProperty("helpContext", 12);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(13);
    setFont(windowFont);
    fixClientSize(this, 260, 337);

    Label1 = new QLabel(QStringLiteral("&Installed Fonts"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    setHint(Label1, QStringLiteral("Available Fonts"));
    Label1->setGeometry(12, 8, 236, 16);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    setHint(ListBox1, QStringLiteral("Available Fonts"));
    ListBox1->setAccessibleName(QStringLiteral("Installed Fonts"));
    ListBox1->setProperty("helpContext", 12);
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPixelSize(16);
    ListBox1->setFont(listFont);
    ListBox1->setUniformItemSizes(false);
    ListBox1->setItemDelegate(new FontItemDelegate(this));
    ListBox1->setGeometry(12, 26, 236, 220);
    Label1->setBuddy(ListBox1);

    FontLabel = new QLabel(this);
    FontLabel->setObjectName(QStringLiteral("FontLabel"));
    setHint(FontLabel, QStringLiteral("Current Font"));
    FontLabel->setGeometry(12, 252, 233, 21);

    // Builds one button on the bottom row at y 290, 75 by 28 pixels; the x values 12, 93 and 174
    // step 81 pixels apart.
    auto button = [this](QPushButton *&member, const char *name, const char *caption, const char *hint, int x) {
        member = new QPushButton(QString::fromUtf8(caption), this);
        member->setObjectName(QString::fromLatin1(name));
        setHint(member, QString::fromUtf8(hint));
        member->setGeometry(x, 290, 75, 28);
    };
    button(OkButton, "OkButton", "&Ok", "Click To Close", 12);
    button(PrintButton, "PrintButton", "&Print", "Print Fonts", 93);
    button(HelpButton, "HelpButton", "&Help", "Help Using Font Window", 174);
    OkButton->setDefault(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CloseWindow1 = addMenuItem(PopupMenu1, QStringLiteral("CloseWindow1"), QStringLiteral("&Close Window"),
                               QStringLiteral("Close Fonts Window"));
    CloseWindow1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Adding the action to the dialog makes Ctrl+C work while the popup menu is closed.
    addAction(CloseWindow1);
    WhatsThis1 = addMenuItem(PopupMenu1, QStringLiteral("WhatsThis1"), QStringLiteral("&What's This?"),
                             QStringLiteral("Help On Font Window"));
    setPopupMenu(this, PopupMenu1);

    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseWindow1, &QAction::triggered, this, &QDialog::accept);
    // Print, help and list clicks run through guarded; OK and Close Window call accept directly.
    connect(PrintButton, &QPushButton::clicked, this, guarded([this](bool) { PrintButtonClick(); }));
    connect(HelpButton, &QPushButton::clicked, this, guarded([this](bool) { WhatsThis1Click(); }));
    connect(WhatsThis1, &QAction::triggered, this, guarded([this](bool) { WhatsThis1Click(); }));
    // Only clicks update FontLabel; moving the current item with the keyboard leaves the label
    // unchanged.
    connect(ListBox1, &QListWidget::itemClicked, this, guarded([this](QListWidgetItem *) { ListBox1Click(); }));
}

TFontForm::~TFontForm() = default;

QStringList TFontForm::sortedFamilies(QStringList families)
{
    // stable_sort keeps families that differ only in case, such as "arial" and "Arial", in the
    // order the database returned them.
    std::stable_sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return families;
}

int TFontForm::itemHeight(const QString &family) const
{
    // The face's full line height at the list's pixel size plus 5 pixels of spacing; a face 19
    // pixels high gives a 24-pixel row.
    return QFontMetrics(faceOf(ListBox1->font(), family)).height() + 5;
}

void TFontForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base handler runs first; the list is then refilled on every show, so families installed
    // in the meantime appear.
    guarded([this] { FormActivate(); })();
}

void TFontForm::FormActivate()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so each set needs one restore; the guard provides it on every exit,
    // including a throw while the items are added.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    letMessagesRun();
    ListBox1->clear();
    ListBox1->addItems(sortedFamilies(QFontDatabase::families()));
    ListBox1->setFocus();
}

void TFontForm::ListBox1Click()
{
    // currentItem can be null, for example before any click; the label is then left as it was.
    if (const QListWidgetItem *item = ListBox1->currentItem())
        FontLabel->setText(item->text());
}

void TFontForm::WhatsThis1Click()
{
    help::context(12);
}

void TFontForm::PrintButtonClick()
{
    // A cancelled dialog returns before any job is started.
    if (!runPrintDialog(this))
        return;
    setCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([this] { unsetCursor(); });
    letMessagesRun();

    QPrinter &printer = sharedPrinter();
    PrintOptions options;
    // The orientation chosen in the dialog is read back and passed to PagePrint, which applies it
    // to the printer again.
    options.portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    options.font = QFont(QStringLiteral("System"));
    options.fontColour = Qt::black;
    PagePrint print(printer, options, QStringLiteral("Pelorin Fonts"), 12);
    QPainter &painter = print.painter();
    // The System font at 12 points as PagePrint set it; names are printed in it, and each sample
    // is derived from it so it has the same size.
    const QFont system = painter.font();

    QStringList fonts;
    for (int i = 0; i < ListBox1->count(); ++i)
        fonts << ListBox1->item(i)->text();
    const auto lines = layout::fontSpecimen(print.pageSize(), fonts, [&](const QString &family) {
        // Heights are measured with the printer as paint device, giving printer pixels, the same
        // units as pageSize.
        return QFontMetrics(faceOf(system, family), &printer).height();
    });
    int page = 1;
    for (const layout::SpecimenLine &line : lines) {
        // Lines carry page numbers starting at 1; new pages are inserted until the line's page is
        // reached. A first line on page 2 triggers one newPage.
        while (page < line.page) {
            print.newPage();
            ++page;
        }
        for (qsizetype k = 0; k < line.fonts.size(); ++k) {
            // Columns are 1000 device pixels apart: the name at x, the sample 500 further. At k =
            // 1 the name goes at 1000 and the sample at 1500.
            const int x = int(k) * 1000;
            painter.setFont(system);
            print.textAt(x, line.y, line.fonts.at(k));
            painter.setFont(faceOf(system, line.fonts.at(k)));
            print.textAt(x + 500, line.y, line.fonts.at(k));
        }
    }
    // Reached only if nothing threw; otherwise the PagePrint destructor ends the painter.
    print.finish();
}

} // namespace pelorin
