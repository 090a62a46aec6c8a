#pragma once
// Page layouts of the program's prints, as pure functions over plain values: where the
// header, foot note and page number go, the rectangle of a printed image, the cells and
// page breaks of a thumbnail sheet, and the lines of a font specimen sheet. All values
// are printer device pixels with the origin at the top-left of the printable page. The
// drawing code only walks what these return.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace pelorin::layout {

// x of a text centred on the page: page width div 2 minus text width div 2, each halved
// with integer division that drops the fraction.
int centredX(int pageWidth, int textWidth);

// What the page decorations print.
struct Decorations
{
    bool header = true;
    QString headerText;
    bool footNote = true;
    QString footText;
    bool pageNumber = true;
};

struct PlacedText
{
    QString text;
    QPoint topLeft; // y is the top of the text
    bool operator==(const PlacedText &) const = default;
};

// The decorations of one page: the header at y 0, the foot note at page height - 150 and
// "Page n" at page height - 50, each centred. A line that is off or whose text is empty
// is left out. textWidth gives a text's width in the print font, textHeight the height of
// a line. Where a line of that height would run off the bottom edge (fonts are taller in
// pixels on fine printers), the page number moves up to end on the page, and the foot
// note moves up above it.
QList<PlacedText> pageDecorations(QSize page, const Decorations &decorations, int pageNumber,
                                  const std::function<int(const QString &)> &textWidth, int textHeight = 0);

// The rectangle an image of imageSize is stretched into: from (0, 100), factor times its
// size. Nothing fits it to the page.
QRect imageRect(int factor, QSize imageSize);

// One thumbnail of a sheet: its page (from 1) and its cell.
struct SheetCell
{
    int page = 1;
    QRect cell;
    bool operator==(const SheetCell &) const = default;
};

struct SheetLayout
{
    QList<SheetCell> cells; // one per item, in list order
    int pageCount = 1;      // pages begun, including a last one that holds only decorations
};

// The thumbnail sheet: cells of scale x thumbnail size, 110 apart, from (0, 100); a row
// wraps when a cell would end past the page width, and a page breaks as soon as the next
// row would end less than 200 above the page's bottom edge. The tests run after every
// item, so when the last item completes a page a further page is begun.
SheetLayout thumbnailSheet(QSize page, int scale, QSize thumbnail, int itemCount);

// Progress of a loop at item index of count: index / count x 100 rounded to the nearest
// whole number, halves to the even neighbour.
int progressPercent(int index, int count);

// One line of a font specimen sheet: one or two fonts, each printed by name in the
// system face at x and in its own face at x + 500.
struct SpecimenLine
{
    int page = 1;
    int y = 0;
    QStringList fonts; // one or two names; the second goes at x 1000
};

// The specimen sheet: two fonts a line on pages wider than 2000, else one; each line
// is as high as the letter "a" in the last font of the line plus 12; a line that ends
// past the page height moves the next one to a new page at y 0.
QList<SpecimenLine> fontSpecimen(QSize page, const QStringList &fonts,
                                 const std::function<int(const QString &)> &heightOfA);

} // namespace pelorin::layout
