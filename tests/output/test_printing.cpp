#include "fakehost.h"
#include "imaging/imageholders.h"
#include "output/picform.h"
#include "output/printcommands.h"
#include "output/printoptionsform.h"
#include "output/sharedprinter.h"
#include "output/wmfform.h"
#include "pdftools.h"
#include "platform/error.h"
#include "scripteduser.h"
#include "shell/appstate.h"
#include "shell/updown.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pelorin;

namespace {

// A solid picture whose printed rectangle can be found by its colour.
QString makeBitmap(const QString &dir, const QString &name, QSize size, QColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir + QLatin1Char('/') + name;
    image.save(path, "BMP");
    return path;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// The bounding box of the non-white pixels of an image.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    std::unique_ptr<QTemporaryDir> mDir;
    QString mPdf;

    // Answers the options dialog: texts, check boxes and scale, then OK or Cancel.
    void scriptOptions(const QString &header, const QString &foot, int scale, bool ok = true, bool boxes = true)
    {
        mUser->onDialog(QStringLiteral("PrintOptionsForm"), [=](QDialog &dialog) {
            auto &form = static_cast<TPrintOptionsForm &>(dialog);
            form.CheckBox1->setChecked(boxes);
            form.CheckBox2->setChecked(boxes);
            form.CheckBox3->setChecked(boxes);
            form.HeaderEdit->setText(header);
            form.FootEdit->setText(foot);
            form.UpDown1->setPosition(scale);
            (ok ? form.OkButton : form.CancelButton)->click();
        });
    }

private slots:
    void init()
    {
        appState() = AppState{};
        mUser = std::make_unique<test::ScriptedUser>();
        mDir = std::make_unique<QTemporaryDir>();
        mPdf = mDir->filePath(QStringLiteral("out.pdf"));
        const QString pdf = mPdf;
        mUser->printScript = [pdf](QPrinter &printer) { test::printToPdf(printer, pdf); };
        delete PrintOptionsForm;
        PrintOptionsForm = nullptr;
    }

    void cleanup() { mUser.reset(); }

    void optionsDialog()
    {
        TPrintOptionsForm &form = printOptionsForm();
        // The scale moves only between 2 and 6 and cannot be typed.
        QVERIFY(form.ScaleEdit->isReadOnly());
        QCOMPARE(form.UpDown1->position(), 3);
        form.UpDown1->stepBy(10);
        QCOMPARE(form.ScaleEdit->text(), QStringLiteral("6"));
        form.UpDown1->stepBy(-10);
        QCOMPARE(form.options().scale, 2);
        // Orientation pictures.
        form.Image2Click();
        QCOMPARE(form.OrientEdit->text(), QStringLiteral("Landscape"));
        QCOMPARE(form.OrientEdit->x(), 145);
        QVERIFY(!form.options().portrait);
        form.Image1Click();
        QCOMPARE(form.OrientEdit->x(), 155);
        QVERIFY(form.options().portrait);
        // A cleared box greys and disables its edit; ticking it again enables it.
        form.CheckBox1->setChecked(false);
        form.CheckBox1Click();
        QVERIFY(!form.HeaderEdit->isEnabled());
        QCOMPARE(form.HeaderEdit->palette().color(QPalette::Disabled, QPalette::Base), QColor(128, 128, 128));
        form.CheckBox1->setChecked(true);
        form.CheckBox1Click();
        QVERIFY(form.HeaderEdit->isEnabled());
        // The font dialog's choice shows in FontEdit.
        mUser->fontScript = [](QFont &font) {
            font.setFamily(QStringLiteral("DejaVu Serif"));
            return true;
        };
        form.FontButtonClick();
        QCOMPARE(form.FontEdit->text(), QStringLiteral("DejaVu Serif"));
        // Texts are cleared each time the dialog opens; the rest is kept.
        form.UpDown1->setPosition(5);
        mUser->onDialog(QStringLiteral("PrintOptionsForm"), [](QDialog &dialog) {
            auto &f = static_cast<TPrintOptionsForm &>(dialog);
            f.HeaderEdit->setText(QStringLiteral("typed"));
            f.OkButton->click();
        });
        QVERIFY(runPrintOptionsForTest());
        QCOMPARE(form.HeaderEdit->text(), QStringLiteral("typed"));
        mUser->onDialog(QStringLiteral("PrintOptionsForm"), [](QDialog &dialog) { dialog.accept(); });
        QVERIFY(runPrintOptionsForTest());
        QCOMPARE(form.HeaderEdit->text(), QString());
        QCOMPARE(form.options().scale, 5);
    }

    void printImageWithDecorations()
    {
        test::FakeHost host;
        host.setFiles({makeBitmap(mDir->path(), QStringLiteral("a.bmp"), {60, 40})}, {0});
        scriptOptions(QStringLiteral("Top"), QStringLiteral("Bottom"), 3);
        printImageCommand(host);
        QCOMPARE(host.busyEntered, 1);
        QVERIFY(host.stopLockedWhenBusy);
        QCOMPARE(host.messages,
                 (QStringList{QStringLiteral("Printer Selection"), QStringLiteral("Printing Image a.bmp"),
                              QStringLiteral("Finished Printing")}));
        QCOMPARE(host.busyLeft, 1);
        QVERIFY(!appState().StopLocked);
        QVERIFY(mUser->shown.isEmpty());
        QCOMPARE(test::pdfInfo(mPdf, QStringLiteral("Title")), QStringLiteral("Pelorin a.bmp"));
        QCOMPARE(test::pdfInfo(mPdf, QStringLiteral("Pages")), QStringLiteral("1"));

        // Header at the top, foot note 150 and "Page 1" 50 above the bottom, each centred.
        const auto words = test::pdfWords(mPdf);
        QVERIFY2(words.size() == 4, qPrintable(test::pdfTexts(mPdf).join(QLatin1Char('|'))));
        auto centre = [](const test::PdfWord &w) { return (w.box.left() + w.box.right()) / 2; };
        QCOMPARE(words[0].text, QStringLiteral("Top"));
        QVERIFY2(qAbs(centre(words[0]) - 2400) < 8, qPrintable(QString::number(centre(words[0]))));
        QVERIFY(words[0].box.top() > -5 && words[0].box.top() < 20);
        QCOMPARE(words[1].text, QStringLiteral("Bottom"));
        QVERIFY(qAbs(centre(words[1]) - 2400) < 8);
        QVERIFY(qAbs(words[1].box.top() - 6450) < 20);
        QCOMPARE(words[2].text, QStringLiteral("Page"));
        QCOMPARE(words[3].text, QStringLiteral("1"));
        QVERIFY(qAbs((words[2].box.left() + words[3].box.right()) / 2 - 2400) < 8);
        // 8 points are taller than 50 pixels at 600 dpi: "Page 1" ends on the page, not past it.
        QVERIFY(words[2].box.top() > 6500 && words[2].box.bottom() <= 6600);
        QVERIFY(words[1].box.bottom() <= words[2].box.top() + 2);

        // The image covers (0, 100) to (180, 220): the picture's size times the scale.
        const QImage page = test::pdfRender(mPdf, 60);
        QVERIFY(isRed(page.pixel(1, 11)));
        QVERIFY(isRed(page.pixel(17, 21)));
        QVERIFY(!isRed(page.pixel(21, 16)));
        QVERIFY(!isRed(page.pixel(9, 25)));
        QVERIFY(!isRed(page.pixel(9, 7)));
        // The one image goes at its own resolution.
        QCOMPARE(test::pdfImageSizes(mPdf), QList<QSize>{QSize(60, 40)});
    }

    void iconAndMetafileFactors()
    {
        // An icon prints at its own size at (0, 100) whatever the scale, with nothing printed but it.
        test::FakeHost host;
        host.setFiles({test::corpusDir() + QStringLiteral("/ico/dotnet-runtime-assets/16x16_one_entry_4bit.ico")}, {0});
        scriptOptions({}, {}, 6, true, false);
        printImageCommand(host);
        QVERIFY(test::pdfWords(mPdf).isEmpty());
        const QRect icon = inkBox(test::pdfRender(mPdf, 600).copy(0, 0, 400, 400));
        QVERIFY2(
            !icon.isEmpty() && icon.left() >= 0 && icon.top() >= 100 && icon.right() < 32 && icon.bottom() < 132,
            qPrintable(QStringLiteral("%1 %2 %3 %4").arg(icon.x()).arg(icon.y()).arg(icon.width()).arg(icon.height())));

        // A metafile at scale 2 is drawn with factor 1: within its own size from (0, 100).
        QFile::remove(mPdf);
        host.setFiles({test::corpusDir() + QStringLiteral("/wmf/dotnet-runtime-assets/telescope_01.wmf")}, {0});
        scriptOptions({}, {}, 2, true, false);
        printImageCommand(host);
        QVERIFY(mUser->shown.isEmpty());
        const Picture &picture = imageHolders().metafilePicture.picture();
        QCOMPARE(picture.kind(), Picture::Kind::Metafile);
        const QRect drawn = inkBox(test::pdfRender(mPdf, 60));
        QVERIFY(!drawn.isEmpty());
        QVERIFY(drawn.top() >= 10);
        QVERIFY2(drawn.right() <= (picture.width() + 9) / 10 && drawn.bottom() <= (picture.height() + 100 + 9) / 10,
                 qPrintable(QStringLiteral("%1 x %2 for %3 x %4")
                                .arg(drawn.right())
                                .arg(drawn.bottom())
                                .arg(picture.width())
                                .arg(picture.height())));
    }

    void failuresAndCancels()
    {
        test::FakeHost host;
        QFile broken(mDir->filePath(QStringLiteral("broken.wmf")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a metafile at all");
        broken.close();
        host.setFiles({broken.fileName()}, {0});

        // Cancelling the print dialog: only "Printer Selection", nothing printed.
        mUser->printAccepted = false;
        printImageCommand(host);
        QCOMPARE(host.messages, QStringList{QStringLiteral("Printer Selection")});
        QVERIFY(!QFile::exists(mPdf));

        // Cancelling the options: "Finished Printing", nothing printed.
        mUser->printAccepted = true;
        host.messages.clear();
        scriptOptions({}, {}, 3, false);
        printImageCommand(host);
        QCOMPARE(host.messages.last(), QStringLiteral("Finished Printing"));
        QVERIFY(!QFile::exists(mPdf));

        // A broken file: its message, and the page with its decorations still comes out.
        scriptOptions(QStringLiteral("Head"), {}, 3);
        printImageCommand(host);
        QCOMPARE(mUser->texts(),
                 QStringList{QStringLiteral("Error Printing File ") + broken.fileName().section(QLatin1Char('/'), -1)});
        QCOMPARE(test::pdfTexts(mPdf),
                 (QStringList{QStringLiteral("Head"), QStringLiteral("Page"), QStringLiteral("1")}));

        // A job that cannot start is an error of its own; the window comes back all the same.
        host.messages.clear();
        mUser->printScript = [this](QPrinter &printer) {
            test::printToPdf(printer, mDir->filePath(QStringLiteral("no/such/dir/out.pdf")));
        };
        scriptOptions({}, {}, 3);
        QVERIFY_THROWS_EXCEPTION(Error, printImageCommand(host));
        QCOMPARE(host.messages.last(), QStringLiteral("Finished Printing"));
        QCOMPARE(host.busyEntered, host.busyLeft);
        QVERIFY(!appState().StopLocked);
    }

    void searchWindowTexts()
    {
        test::FakeHost host(HostKind::Search);
        const QString path = makeBitmap(mDir->path(), QStringLiteral("s.bmp"), {10, 10});
        host.setFiles({path}, {0});
        scriptOptions({}, {}, 3);
        printImageCommand(host);
        QCOMPARE(host.messages,
                 (QStringList{QStringLiteral("Printer Selection"), QStringLiteral("Print Options"),
                              QStringLiteral("Printing Image ") + path, QStringLiteral("Finished Printing")}));
        QCOMPARE(test::pdfInfo(mPdf, QStringLiteral("Title")), QStringLiteral("Pelorin ") + path);
        QVERIFY(!host.stopLockedWhenBusy);
        printerSetUpCommand(host);
        QCOMPARE(host.messages.last(), QStringLiteral("Printer Selection"));
    }

    void viewerPrints()
    {
        // The raster viewer prints what it shows, without loading, titled "Pelorin".
        imageHolders().viewerComponent.setImageName(makeBitmap(mDir->path(), QStringLiteral("v.bmp"), {20, 10}));
        TPicForm pic;
        scriptOptions({}, {}, 2, true, false);
        pic.Print1Click();
        QCOMPARE(pic.statusText(), QStringLiteral("Finished Printing"));
        QCOMPARE(test::pdfInfo(mPdf, QStringLiteral("Title")), QStringLiteral("Pelorin"));
        const QImage page = test::pdfRender(mPdf, 60);
        QVERIFY(isRed(page.pixel(3, 11)));  // 40 x 20 from (0, 100)
        QVERIFY(!isRed(page.pixel(5, 11))); // x = 50 is past it

        // The metafile viewer: cancelling the options still ends with "Finished Printing".
        TWmfForm wmf;
        wmf.setStatusText(QStringLiteral("x"));
        scriptOptions({}, {}, 2, false);
        wmf.Print1Click();
        QCOMPARE(wmf.statusText(), QStringLiteral("Finished Printing"));
    }

private:
    bool runPrintOptionsForTest();
};

bool TestPrinting::runPrintOptionsForTest()
{
    return dialogs().exec(printOptionsForm()) == QDialog::Accepted;
}

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
