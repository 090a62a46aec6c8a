/*
 * Sets up printing into a PDF file and reads printed PDFs back by running poppler's command-line
 * tools and parsing what they print. The printer is set to 8 x 11 inches at 600 dpi without
 * margins, so the printable page is 4800 x 6600 printer pixels and 1 pixel is 72/600 of a PDF
 * point. Each reader goes through runTool, so a failing tool yields text that parses to nothing.
 * Word boxes come back in the same printer pixels the printing code draws in, so tests can compare
 * positions directly.
 */
#pragma once
// Reading printed PDF files back with poppler's tools, and a printer set up to print
// into one: 8 x 11 inches at 600 dpi without margins, so the printable page is
// 4800 x 6600 printer pixels and 1 pixel is 72/600 of a PDF point.

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

namespace pelorin::test {

inline void printToPdf(QPrinter &printer, const QString &file)
{
    // Callers may change the page size afterwards, as the font test does to try a narrower page.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QSizeF(8, 11), QPageSize::Inch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

inline QString runTool(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.start(tool, args);
    // A tool that cannot start, runs past 60 seconds or exits non-zero gives a marked error text
    // instead of output, so the parsers below find nothing and the test fails on its comparison.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of the PDF with its box, in printer pixels (600 dpi).
struct PdfWord
{
    int page;
    QString text;
    QRectF box;
};

inline QList<PdfWord> pdfWords(const QString &file)
{
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    QList<PdfWord> words;
    int page = 0;
    // Either a page tag or a word element matches, so one pass over the XHTML both counts pages
    // and collects words.
    static const char *const pattern =
        R"re(<page |<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)re";
    static const QRegularExpression word(QString::fromLatin1(pattern));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Words before the first page tag would have page 0; the first page's words get page 1.
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        // Converts poppler's points to printer pixels: xMin 36 pt becomes 36 * 600 / 72 = 300
        // pixels.
        const double k = 600.0 / 72.0;
        words.append({page, m.captured(5),
                      QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                             QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k))});
    }
    return words;
}

// With page 0 the texts of every page are returned, in document order.
inline QStringList pdfTexts(const QString &file, int page = 0)
{
    QStringList texts;
    for (const PdfWord &w : pdfWords(file))
        if (page == 0 || w.page == page)
            texts << w.text;
    return texts;
}

inline QString pdfInfo(const QString &file, const QString &field)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

// The sizes of the images the PDF holds, in order.
inline QList<QSize> pdfImageSizes(const QString &file)
{
    const QString list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    QList<QSize> sizes;
    const QStringList lines = list.split(QLatin1Char('\n'));
    // The first two lines of the list are its header and rule; in each row, column 2 is the type
    // and columns 3 and 4 the width and height, so only rows of type image are counted.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() > 4 && f.at(2) == QLatin1String("image"))
            sizes.append({f.at(3).toInt(), f.at(4).toInt()});
    }
    return sizes;
}

// Page 1 rendered at dpi.
inline QImage pdfRender(const QString &file, int dpi, int page = 1)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // With -singlefile the PNG is written as base.png without a page suffix; if the tool fails the
    // image below is null.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), file, base});
    return QImage(base + QStringLiteral(".png"));
}

} // namespace pelorin::test
