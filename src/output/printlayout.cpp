/*
 * Computes print positions as plain values, with no drawing: decoration lines, the image
 * rectangle, thumbnail cells with their page breaks, rounded progress and font specimen lines.
 * Each function depends only on its arguments and on the callbacks it gets for text metrics.
 */
#include "output/printlayout.h"

namespace pelorin::layout {

int centredX(int pageWidth, int textWidth)
{
    return pageWidth / 2 - textWidth / 2;
}

QList<PlacedText> pageDecorations(QSize page, const Decorations &decorations, int pageNumber,
                                  const std::function<int(const QString &)> &textWidth, int textHeight)
{
    // On a 3000-high page with 40-pixel lines, pageY is min(2950, 2960) = 2950 and footY is
    // min(2850, 2910) = 2850. With 120-pixel lines, pageY becomes 2880 and footY 2760.
    const int pageY = qMin(page.height() - 50, page.height() - textHeight);
    const int footY = qMin(page.height() - 150, pageY - textHeight);
    QList<PlacedText> lines;
    auto add = [&](bool on, const QString &text, int y) {
        if (on && !text.isEmpty())
            lines.append({text, {centredX(page.width(), textWidth(text)), y}});
    };
    add(decorations.header, decorations.headerText, 0);
    add(decorations.footNote, decorations.footText, footY);
    add(decorations.pageNumber, QStringLiteral("Page %1").arg(pageNumber), pageY);
    return lines;
}

QRect imageRect(int factor, QSize imageSize)
{
    return {0, 100, factor * imageSize.width(), factor * imageSize.height()};
}

SheetLayout thumbnailSheet(QSize page, int scale, QSize thumbnail, int itemCount)
{
    const int cellWidth = scale * thumbnail.width();
    const int cellHeight = scale * thumbnail.height();
    // Edges as the sheet keeps them: right and bottom are left + width and top + height.
    int left = 0, top = 100, right = cellWidth, bottom = cellHeight + 100;
    SheetLayout layout;
    layout.cells.reserve(qMax(itemCount, 0));
    for (int i = 0; i < itemCount; ++i) {
        layout.cells.append({layout.pageCount, QRect(left, top, cellWidth, cellHeight)});
        left += cellWidth + 110;
        right += cellWidth + 110;
        if (right > page.width()) {
            top += cellHeight + 110;
            bottom += cellHeight + 110;
            left = 0;
            right = cellWidth;
        }
        if (page.height() < bottom + 200) {
            left = 0, top = 100, right = cellWidth, bottom = cellHeight + 100;
            ++layout.pageCount;
        }
    }
    return layout;
}

int progressPercent(int index, int count)
{
    if (count <= 0)
        return 0;
    // Works in 64 bits and rounds half to even by hand. For 1 of 8, 100 / 8 is 12 rest 4; twice
    // the rest equals 8 and 12 is even, so the result is 12. For 3 of 8, 37 rest 4 is odd, so it
    // becomes 38.
    const qint64 scaled = qint64(index) * 100;
    qint64 quotient = scaled / count;
    const qint64 twiceRest = 2 * (scaled % count);
    if (twiceRest > count || (twiceRest == count && quotient % 2 != 0))
        ++quotient;
    return int(quotient);
}

QList<SpecimenLine> fontSpecimen(QSize page, const QStringList &fonts,
                                 const std::function<int(const QString &)> &heightOfA)
{
    QList<SpecimenLine> lines;
    int y = 0;
    int pageNumber = 1;
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        SpecimenLine line{pageNumber, y, {fonts.at(i)}};
        // The second font is taken by advancing i, so the loop does not visit it again, and the
        // line height comes from that second font.
        if (page.width() > 2000 && i + 1 < fonts.size())
            line.fonts.append(fonts.at(++i));
        y += heightOfA(line.fonts.last()) + 12;
        if (y > page.height()) {
            ++pageNumber;
            y = 0;
        }
        lines.append(line);
    }
    return lines;
}

} // namespace pelorin::layout
