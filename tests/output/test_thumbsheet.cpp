/*
 * Runs the thumbnail-sheet print command end to end and checks the PDF it produces. A scripted
 * user fills in the print options dialog, and every print job is sent to one PDF in a temporary
 * directory. The test then reads that PDF back for its page count, texts, embedded image sizes and
 * word positions. FakeHost supplies the file list and records the status messages and progress
 * values the command reports. init resets the shared application state and installs a fresh
 * scripted user, so each test sets its dialog script before calling thumbnailSheetCommand.
 */
#include "fakehost.h"
#include "output/printoptionsform.h"
#include "output/thumbsheet.h"
#include "pdftools.h"
#include "scripteduser.h"
#include "shell/appstate.h"
#include "shell/updown.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pelorin;

namespace {

// Writes a solid-filled BMP of the given pixel size into dir and returns its full path, so a test
// has a readable image of known size.
QString makeBitmap(const QString &dir, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = dir + QLatin1Char('/') + name;
    image.save(path, "BMP");
    return path;
}

} // namespace

class TestThumbSheet : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    // Held by pointer so init can give each test a new, empty directory for the PDF and the
    // generated bitmaps.
    std::unique_ptr<QTemporaryDir> mDir;
    QString mPdf;

    // Scripts the next run of the dialog named PrintOptionsForm: header text, a fixed foot text,
    // the scale position, then OK. The lambda captures by value, so header and scale stay valid
    // after this returns.
    void scriptOptions(const QString &header, int scale = 3)
    {
        mUser->onDialog(QStringLiteral("PrintOptionsForm"), [=](QDialog &dialog) {
            auto &form = static_cast<TPrintOptionsForm &>(dialog);
            form.HeaderEdit->setText(header);
            form.FootEdit->setText(QStringLiteral("Foot"));
            form.UpDown1->setPosition(scale);
            form.OkButton->click();
        });
    }

private slots:
    void init()
    {
        // Resets the global state so flags such as StopLocked cannot carry over from a previous
        // test.
        appState() = AppState{};
        mUser = std::make_unique<test::ScriptedUser>();
        mDir = std::make_unique<QTemporaryDir>();
        mPdf = mDir->filePath(QStringLiteral("sheet.pdf"));
        // Every print job the command starts goes to the same path, which the checks below read as
        // mPdf.
        mUser->printScript = [pdf = mPdf](QPrinter &printer) { test::printToPdf(printer, pdf); };
    }
    // Destroying the scripted user puts back whatever service it replaced.
    void cleanup() { mUser.reset(); }

    void mixedSheetWithAnErrorCell()
    {
        QFile broken(mDir->filePath(QStringLiteral("broken.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("BM not really");
        broken.close();
        // Six items: two readable bitmaps, one file with a BMP signature but no valid body, a
        // metafile, an icon, and a path that never exists.
        const QStringList files{
            makeBitmap(mDir->path(), QStringLiteral("big.bmp"), {1000, 800}),
            broken.fileName(),
            test::corpusDir() + QStringLiteral("/wmf/dotnet-runtime-assets/telescope_01.wmf"),
            test::corpusDir() + QStringLiteral("/ico/dotnet-runtime-assets/16x16_one_entry_4bit.ico"),
            mDir->filePath(QStringLiteral("vanished.bmp")),
            makeBitmap(mDir->path(), QStringLiteral("small.bmp"), {7, 5}),
        };
        test::FakeHost host;
        host.setFiles(files, {5}); // every item prints, selected or not
        scriptOptions(QStringLiteral("Sheet"));
        // Stop stays locked and the hourglass shows while the sheet prints.
        QList<bool> busyAtProgress;
        // Records, at each progress call, whether Stop is locked and an override cursor is set.
        host.onProgress = [&] { busyAtProgress << (appState().StopLocked && QGuiApplication::overrideCursor()); };
        thumbnailSheetCommand(host);

        // With 6 items, progress is the rounded index * 100 / 6: 1/6 = 16.67 gives 17, 4/6 = 66.67
        // gives 67. The trailing 0 is the reset after printing, which is why the last busy flag is
        // false.
        QCOMPARE(host.progress, (QList<int>{0, 17, 33, 50, 67, 83, 0}));
        QCOMPARE(busyAtProgress, (QList<bool>{true, true, true, true, true, true, false}));
        QCOMPARE(host.messages,
                 (QStringList{QStringLiteral("Printer Selection"), QStringLiteral("Printing Images Page 1"),
                              QStringLiteral("Finished Printing Images")}));
        QVERIFY(!appState().StopLocked);
        QVERIFY(!QGuiApplication::overrideCursor());
        // The reader's own messages come first for the broken file; each failing file then
        // gets its error box and the sheet goes on.
        const QStringList texts = mUser->texts();
        QVERIFY(texts.contains(QStringLiteral("Error Creating Thumb Nail For broken.bmp")));
        QVERIFY(texts.contains(QStringLiteral("Error Creating Thumb Nail For vanished.bmp")));
        // The exact count of 2 shows the metafile and icon produced no error box; only the
        // unreadable file and the missing file did.
        QCOMPARE(texts.filter(QStringLiteral("Error Creating Thumb Nail For")).size(), 2);

        QCOMPARE(test::pdfInfo(mPdf, QStringLiteral("Title")), QStringLiteral("Pelorin Thumbnails"));
        QCOMPARE(test::pdfInfo(mPdf, QStringLiteral("Pages")), QStringLiteral("1"));
        // Every cell goes to the page at the cell's resolution, the large bitmap too; the icon
        // goes as the bitmap it is drawn into, 15 pixels smaller than the thumbnail each way.
        QCOMPARE(test::pdfImageSizes(mPdf),
                 (QList<QSize>{{210, 210}, {210, 210}, {210, 210}, {55, 55}, {210, 210}, {210, 210}}));
        // Names under the cells: x = cell left, y = cell bottom + 10.
        const auto words = test::pdfWords(mPdf);
        QStringList names;
        // Only the file names contain a dot. Cells sit 320 apart on one row, so name i starts near
        // x = 320 * i. The top is near 320: cell top 100 + cell height 210 + 10.
        for (const test::PdfWord &w : words) {
            if (!w.text.contains(QLatin1Char('.')))
                continue;
            names << w.text;
            const int index = int(names.size()) - 1;
            QVERIFY2(qAbs(w.box.left() - 320 * index) < 6, qPrintable(w.text));
            QVERIFY2(qAbs(w.box.top() - 320) < 12, qPrintable(w.text));
        }
        QCOMPARE(names, (QStringList{QStringLiteral("big.bmp"), QStringLiteral("broken.bmp"),
                                     QStringLiteral("telescope_01.wmf"), QStringLiteral("16x16_one_entry_4bit.ico"),
                                     QStringLiteral("vanished.bmp"), QStringLiteral("small.bmp")}));
    }

    void pagesOfTheWorkedLayout()
    {
        // 300 items fill the first page; the last one begins a second page with decorations only.
        const QString one = makeBitmap(mDir->path(), QStringLiteral("p.bmp"), {4, 4});
        QStringList files;
        for (int i = 0; i < 300; ++i) {
            // Gives names p000.bmp to p299.bmp, so 300 copies of the same tiny bitmap fill exactly
            // one page of 300 cells.
            const QString copy = mDir->filePath(QStringLiteral("p%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
            QVERIFY(QFile::copy(one, copy));
            files << copy;
        }
        test::FakeHost host(HostKind::FileList);
        host.setFiles(files);
        scriptOptions(QStringLiteral("Head"));
        thumbnailSheetCommand(host);
        QCOMPARE(test::pdfInfo(mPdf, QStringLiteral("Pages")), QStringLiteral("2"));
        QCOMPARE(test::pdfTexts(mPdf, 2), (QStringList{QStringLiteral("Head"), QStringLiteral("Foot"),
                                                       QStringLiteral("Page"), QStringLiteral("2")}));
        QCOMPARE(host.messages.mid(1, 2),
                 (QStringList{QStringLiteral("Printing Images Page 1"), QStringLiteral("Printing Images Page 2")}));
        // Index 299 of 300 is 99.67 percent, which rounds to 100.
        QCOMPARE(host.progress.at(299), 100); // 299 / 300 = 99.67
    }

    void emptyListAndCancels()
    {
        // The host has no files, yet the sheet still prints one page carrying only header, foot
        // and page number.
        test::FakeHost host;
        scriptOptions(QStringLiteral("Only"));
        thumbnailSheetCommand(host);
        QCOMPARE(test::pdfInfo(mPdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(test::pdfTexts(mPdf), (QStringList{QStringLiteral("Only"), QStringLiteral("Foot"),
                                                    QStringLiteral("Page"), QStringLiteral("1")}));

        // Removing the PDF lets the final check prove that neither cancelled run printed anything.
        QFile::remove(mPdf);
        host.messages.clear();
        mUser->printAccepted = false;
        // Cancelling printer selection stops the command right after its first status message.
        thumbnailSheetCommand(host);
        QCOMPARE(host.messages, QStringList{QStringLiteral("Printer Selection")});
        mUser->printAccepted = true;
        // Rejecting the options dialog also stops the command before any page is printed.
        mUser->onDialog(QStringLiteral("PrintOptionsForm"), [](QDialog &dialog) { dialog.reject(); });
        thumbnailSheetCommand(host);
        QCOMPARE(host.messages.last(), QStringLiteral("Printer Selection"));
        QVERIFY(!QFile::exists(mPdf));
    }
};

QTEST_MAIN(TestThumbSheet)
#include "test_thumbsheet.moc"
