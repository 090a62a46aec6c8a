// The scan window and the main window's scan commands, against the scanner library's
// test device: acquiring, failing, cancelling, choosing the source, saving, printing.

#include "acquire/savetarget.h"
#include "acquire/scanform.h"
#include "acquire/scanimageview.h"
#include "acquire/scansource.h"
#include "imaging/imageholders.h"
#include "mainformfixture.h"
#include "output/sharedprinter.h"
#include "scripteduser.h"
#include "shell/mainform.h"
#include "shell/startup.h"

#include "sanetestdevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace pelorin {

namespace {

// Set in the second run of this program that has no scanner configured.
constexpr char kNoScannerRun[] = "PELORIN_TEST_NO_SCANNER";

// The scan window's image component, reached through the shared image holders.
ImageComponent &scan()
{
    return imageHolders().scanComponent;
}

// Loads a known picture into the scan window, so a later check can tell whether a scan replaced
// it.
void setPicture(const QImage &image)
{
    Picture picture;
    picture.setBitmap(image);
    scan().setPicture(picture);
}

// Script of the settings dialog: choose values by option name, then press Scan.
test::ScriptedUser::DialogScript settings(const QVariantMap &values)
{
    // The values are captured by copy, so the script can run after the caller's map is gone.
    return [values](QDialog &dialog) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            // Fields are found by object name, which is the device option's name.
            QWidget *field = dialog.findChild<QWidget *>(it.key());
            QVERIFY2(field, qPrintable(it.key()));
            if (auto *list = qobject_cast<QComboBox *>(field)) {
                // setCurrentText does not emit activated, so it is emitted by hand so the dialog
                // applies the choice as after a user's click.
                list->setCurrentText(it.value().toString());
                emit list->activated(list->currentIndex());
            } else if (auto *spin = qobject_cast<QSpinBox *>(field)) {
                spin->setValue(it.value().toInt());
            } else if (auto *real = qobject_cast<QDoubleSpinBox *>(field)) {
                real->setValue(it.value().toDouble());
            } else if (auto *box = qobject_cast<QCheckBox *>(field)) {
                box->setChecked(it.value().toBool());
            }
        }
        // Pressing Scan ends the dialog and starts the scan.
        dialog.findChild<QPushButton *>(u"ScanButton"_s)->click();
    };
}

// Types a name into the save dialog's name field, as the user does.
void typeName(QFileDialog &dialog, const QString &path)
{
    // Only the directory is set and the bare file name typed into the name field, so the dialog's
    // own handling of name and filter still applies.
    dialog.setDirectory(QFileInfo(path).path());
    auto *edit = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
    QVERIFY(edit);
    edit->setText(QFileInfo(path).fileName());
}

} // namespace

// initTestCase configures the test device, or none in the second run, before the long-lived
// windows exist; init then gives every test an empty, hidden scan window and a device at its
// defaults.
class TestScanForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test::isolateSettings();
        // In the second run the library is given no backend, so it finds no scanner.
        test::useSaneTestDevice(qEnvironmentVariableIsSet(kNoScannerRun));
        createLongLivedWindows();
        MainForm->show();
    }

    void cleanupTestCase() { destroyLongLivedWindows(); }

    void init()
    {
        // With no scanner there is no device to open for the reset, so every reset is skipped.
        if (qEnvironmentVariableIsSet(kNoScannerRun))
            return;
        // The chosen source, the device settings, the window's visibility and the picture are all
        // put back before each test.
        scanSource().reset();
        test::resetTestDevice();
        ScanForm->hide();
        scan().setPicture(Picture());
    }

    void acquireFromTheMainWindow_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("grey");
        // 127 by 254 mm is 5 by 10 inches: 500 by 1000 pixels at 100 dpi, 250 by 500 at 50 dpi.
        QTest::newRow("colour 100 dpi") << u"Color"_s << 100 << QSize(500, 1000) << false;
        QTest::newRow("grey 50 dpi") << u"Gray"_s << 50 << QSize(250, 500) << true;
    }

    void acquireFromTheMainWindow()
    {
        QFETCH(QString, mode);
        QFETCH(int, resolution);
        QFETCH(QSize, size);
        QFETCH(bool, grey);
        test::ScriptedUser user;
        bool shownFirst = false;
        user.onDialog(u"ScanOptionsForm"_s, [&](QDialog &dialog) {
            // The window is up with its texts before the device's settings appear.
            shownFirst = ScanForm->isVisible() && ScanForm->windowTitle() == u"Scan Image"_s &&
                         ScanForm->statusText() == u"Scanning Image"_s;
            settings({{u"mode"_s, mode},
                      {u"resolution"_s, resolution},
                      {u"test-picture"_s, u"Color pattern"_s},
                      {u"br-x"_s, 127.0},
                      {u"br-y"_s, 254.0}})(dialog);
        });
        // The trigger returns after the dialog and the scan, so the checks below see the finished
        // result.
        MainForm->Acquire1->trigger();
        QVERIFY(shownFirst);
        QVERIFY(user.shown.isEmpty());
        QCOMPARE(scan().picture().size(), size);
        QCOMPARE(scan().size(), size);
        // The picture, the component and the view widget must all take the scanned size.
        QCOMPARE(ScanForm->PMultiImage1->size(), size);
        QCOMPARE(scan().picture().bitmap().isGrayscale(), grey);
        QCOMPARE(ScanForm->statusText(), u"Scanning Image"_s);

        // Closing hides the window; the image stays.
        ScanForm->Exit1->trigger();
        QVERIFY(!ScanForm->isVisible());
        QCOMPARE(scan().picture().size(), size);
    }

    void failedScanReportsTheLibrarysText()
    {
        test::ScriptedUser user;
        user.onDialog(u"ScanOptionsForm"_s, settings({{u"read-return-value"_s, u"SANE_STATUS_IO_ERROR"_s}}));
        // The preloaded picture must be gone after the failure, unlike after a cancel.
        setPicture(QImage(10, 10, QImage::Format_RGB32));
        MainForm->Acquire1->trigger();
        // The library's error comes first, then the program's own notice.
        QCOMPARE(user.texts(), (QStringList{u"Error during device I/O"_s, u"Scanning Image Failed"_s}));
        QCOMPARE(user.shown.at(0).kind, MessageKind::Error);
        QCOMPARE(user.shown.at(1).kind, MessageKind::Information);
        QVERIFY(scan().picture().isEmpty());
        QVERIFY(ScanForm->isVisible());

        // The device is opened afresh and scans again.
        user.shown.clear();
        user.onDialog(u"ScanOptionsForm"_s, settings({{u"read-return-value"_s, u"Default"_s}}));
        ScanForm->ScanButton->click();
        QVERIFY(user.shown.isEmpty());
        QVERIFY(!scan().picture().isEmpty());
    }

    void refusedSettingShowsTheLibrarysText()
    {
        test::ScriptedUser user;
        user.onDialog(u"ScanOptionsForm"_s, [](QDialog &dialog) {
            auto *area = dialog.findChild<QDoubleSpinBox *>(u"br-x"_s);
            QVERIFY(area);
            // The spin box keeps to the device's range; the device's own check refuses
            // a text option it does not know.
            auto *mode = dialog.findChild<QComboBox *>(u"mode"_s);
            mode->addItem(u"Infrared"_s);
            mode->setCurrentText(u"Infrared"_s);
            emit mode->activated(mode->currentIndex());
            // Rejecting after the refused choice means no scan follows, so the picture stays
            // empty.
            dialog.reject();
        });
        ScanForm->ScanItemClick();
        QCOMPARE(user.texts(), QStringList{u"Invalid argument"_s});
        QVERIFY(scan().picture().isEmpty());
    }

    void cancelledScanKeepsTheImage()
    {
        test::ScriptedUser user;
        // Slow reads at 300 dpi keep the progress dialog up long enough for the timer to act.
        user.onDialog(u"ScanOptionsForm"_s, settings({{u"read-limit"_s, true},
                                                      {u"read-limit-size"_s, 1000},
                                                      {u"read-delay"_s, true},
                                                      {u"read-delay-duration"_s, 200000},
                                                      {u"resolution"_s, 300}}));
        const QImage before(7, 7, QImage::Format_RGB32);
        setPicture(before);
        // -1 stays if the timer never saw the progress dialog, so the comparison with 0 also
        // catches that case.
        int dialogsWhileScanning = -1;
        QTimer poll;
        // Polls every 10 ms while the scan runs its event loop; once the progress dialog is
        // visible it stops, tries a second scan and a source selection, counts any dialogs they
        // ran, then presses the dialog's button.
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto *progress = ScanForm->findChild<QProgressDialog *>(u"ScanProgress"_s);
            if (!progress || !progress->isVisible())
                return;
            poll.stop();
            // A second scan or select while one runs does nothing.
            const qsizetype run = user.dialogsRun.size();
            ScanForm->ScanItemClick();
            ScanForm->SelectTwainItemClick();
            dialogsWhileScanning = int(user.dialogsRun.size() - run);
            progress->findChild<QPushButton *>()->click();
        });
        poll.start(10);
        ScanForm->ScanItemClick();
        QCOMPARE(dialogsWhileScanning, 0);
        QVERIFY(user.shown.isEmpty());
        // The cancelled scan leaves the 7 by 7 picture in place.
        QCOMPARE(scan().picture().size(), before.size());
    }

    void noScannerIsSaidClearly()
    {
        // The library reads its configuration once per process: a second run of this
        // test program, configured with no scanner, makes the checks.
        if (!qEnvironmentVariableIsSet(kNoScannerRun)) {
            // Runs only this test function in the child, with the variable set; the child's exit
            // code 0 means all its checks passed, and its output is shown on failure.
            QProcess run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QLatin1String(kNoScannerRun), u"1"_s);
            run.setProcessEnvironment(env);
            run.start(QCoreApplication::applicationFilePath(), {u"noScannerIsSaidClearly"_s});
            QVERIFY(run.waitForFinished(60000));
            QVERIFY2(run.exitCode() == 0, run.readAllStandardOutput().constData());
            return;
        }
        test::ScriptedUser user;
        // Both Select Source and Scan must say no scanner was found, the scan adding its failure
        // notice, and no dialog may open.
        MainForm->SelectTwain1->trigger();
        ScanForm->ScanItemClick();
        const QString none = u"No scanner was found. Check that it is connected and switched on."_s;
        QCOMPARE(user.texts(), (QStringList{none, none, u"Scanning Image Failed"_s}));
        QVERIFY(user.dialogsRun.isEmpty());
    }

    void selectTwainKeepsTheChoice()
    {
        test::ScriptedUser user;
        QStringList listed;
        user.onDialog(u"SelectSourceForm"_s, [&](QDialog &dialog) {
            // Each row keeps its device name in the UserRole data.
            auto *list = dialog.findChild<QListWidget *>(u"SourceList"_s);
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->data(Qt::UserRole).toString();
            // Row 1 is test:1, the second device.
            list->setCurrentRow(1);
            dialog.accept();
        });
        MainForm->SelectTwain1->trigger();
        // Status panel 1 names the command being run.
        QCOMPARE(MainForm->statusText(1), u"Select Twain Source"_s);
        QCOMPARE(listed, (QStringList{u"test:0"_s, u"test:1"_s}));
        QCOMPARE(scanSource().chosenDevice(), u"test:1"_s);

        // Cancelling keeps it.
        user.onDialog(u"SelectSourceForm"_s, [](QDialog &dialog) { dialog.reject(); });
        ScanForm->SelectTwainItemClick();
        QCOMPARE(scanSource().chosenDevice(), u"test:1"_s);
    }

    void saveTargetFollowsTheFilterEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format");
        using F = ImageComponent::Format;
        // Entries count from 1: 1 bmp, 2 gif, 3 jpg, 4 pcx, 5 png, 6 tif; only the text after the
        // file name's last period is replaced, and a missing extension is added.
        QTest::newRow("png replaces bmp") << u"/scans/page.bmp"_s << 5 << u"/scans/page.png"_s << int(F::Png);
        QTest::newRow("jpeg added") << u"/scans/page"_s << 3 << u"/scans/page.jpg"_s << int(F::Jpeg);
        // A period in a folder name is not taken as the extension.
        QTest::newRow("dot in a folder") << u"/scans.v2/page"_s << 6 << u"/scans.v2/page.tif"_s << int(F::Tiff);
        // "a.b.gif" with entry 4 becomes "a.b.pcx": only the last period counts.
        QTest::newRow("last period only") << u"/s/a.b.gif"_s << 4 << u"/s/a.b.pcx"_s << int(F::Pcx);
        // An upper-case extension is replaced too.
        QTest::newRow("bitmap") << u"/s/x.PNG"_s << 1 << u"/s/x.bmp"_s << int(F::Bmp);
        QTest::newRow("gif") << u"/s/x"_s << 2 << u"/s/x.gif"_s << int(F::Gif);
    }

    void saveTargetFollowsTheFilterEntry()
    {
        QFETCH(QString, typed);
        QFETCH(int, entry);
        QFETCH(QString, path);
        QFETCH(int, format);
        const SaveTarget target = saveTarget(typed, entry);
        QCOMPARE(target.path, path);
        QCOMPARE(int(target.format), format);
    }

    void saveAsWritesTheChosenFormat()
    {
        QTemporaryDir dir;
        setPicture(QImage(40, 30, QImage::Format_RGB32));
        test::ScriptedUser user;
        auto save = [&](const QString &name, int entry) {
            user.onDialog(u"SaveDialog1"_s, [=](QDialog &dialog) {
                auto &files = static_cast<QFileDialog &>(dialog);
                // nameFilters() counts from 0, entries from 1.
                files.selectNameFilter(files.nameFilters().at(entry - 1));
                typeName(files, name);
                // done(Accepted) closes the dialog without QFileDialog's own accept checks, so any
                // overwrite question comes from the program alone.
                dialog.done(QDialog::Accepted);
            });
            ScanForm->SaveAs1Click();
        };
        auto contents = [&](const QString &name) {
            QFile file(dir.filePath(name));
            // A file that cannot be opened gives empty contents, so the comparisons then fail.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        auto magic = [&](const QString &name) { return contents(name).left(4); };

        // "page.bmp" saved with the PNG entry is written as page.png, and no .bmp file appears.
        save(dir.filePath(u"page.bmp"_s), 5);
        QCOMPARE(magic(u"page.png"_s), QByteArray("\x89PNG"));
        QVERIFY(!QFile::exists(dir.filePath(u"page.bmp"_s)));
        save(dir.filePath(u"scan"_s), 3);
        // JPEG data starts with the bytes FF D8.
        QCOMPARE(magic(u"scan.jpg"_s).left(2), QByteArray("\xff\xd8"));
        QVERIFY(user.shown.isEmpty());
        // The dialog keeps its filter entry for the next use.
        QCOMPARE(ScanForm->SaveDialog1->selectedNameFilter(), u"Jpeg (*.jpg)"_s);

        // Another file under the name the format gives is not replaced unasked.
        const QByteArray png = contents(u"page.png"_s);
        user.answerNext(Answer::No);
        // "page.gif" with the PNG entry targets the page.png already written, so the program must
        // ask, and the No answer leaves the file unchanged and writes nothing else.
        save(dir.filePath(u"page.gif"_s), 5);
        QCOMPARE(user.shown.size(), 1);
        QCOMPARE(user.shown.at(0).kind, MessageKind::Confirmation);
        QVERIFY(user.shown.at(0).text.startsWith(dir.filePath(u"page.png"_s)));
        QCOMPARE(contents(u"page.png"_s), png);
        QVERIFY(!QFile::exists(dir.filePath(u"page.gif"_s)));
    }

    void saveAsFailuresAreReported()
    {
        // A folder stands where the file would go, so the write cannot replace it.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"page.png"_s));
        setPicture(QImage(40, 30, QImage::Format_RGB32));
        test::ScriptedUser user;
        user.onDialog(u"SaveDialog1"_s, [&](QDialog &dialog) {
            auto &files = static_cast<QFileDialog &>(dialog);
            // Index 4 is entry 5, PNG.
            files.selectNameFilter(files.nameFilters().at(4));
            typeName(files, dir.filePath(u"page"_s));
            dialog.done(QDialog::Accepted);
        });
        ScanForm->SaveAs1Click();
        // Asked first, as page.png is there; then the writer's failure.
        QCOMPARE(user.shown.size(), 3);
        QCOMPARE(user.shown.at(0).kind, MessageKind::Confirmation);
        QCOMPARE(user.shown.at(2).text, u"Writing png file failed"_s);
        QVERIFY(QFileInfo(dir.filePath(u"page.png"_s)).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"page.png"_s});
        QCOMPARE(scan().picture().size(), QSize(40, 30));

        // An empty scan window has nothing to write.
        user.shown.clear();
        // An empty picture must give a message and leave no file.
        scan().setPicture(Picture());
        user.onDialog(u"SaveDialog1"_s, [&](QDialog &dialog) {
            auto &files = static_cast<QFileDialog &>(dialog);
            typeName(files, dir.filePath(u"empty"_s));
            dialog.done(QDialog::Accepted);
        });
        ScanForm->SaveAs1Click();
        QVERIFY(!user.shown.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(u"empty.png"_s)));
    }

    void printsThreeTimesTheSizeAtTheCorner()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"scan.pdf"_s);
        QImage image(100, 50, QImage::Format_RGB32);
        image.fill(Qt::red);
        setPicture(image);
        test::ScriptedUser user;
        // The printer is sent to a PDF file, so the page can be checked with the poppler tools.
        user.printScript = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
        ScanForm->Print1Click();
        QCOMPARE(sharedPrinter().docName(), u"Pelorin "_s);
        QVERIFY(QFile::exists(pdf));

        // The picture's resolution on the page: 100 pixels over 300 printer pixels.
        QProcess list;
        list.start(u"pdfimages"_s, {u"-list"_s, pdf});
        QVERIFY(list.waitForFinished());
        const QStringList row =
            QString::fromLatin1(list.readAllStandardOutput()).split(u'\n').value(2).simplified().split(u' ');
        QCOMPARE(row.value(3), u"100"_s);
        QCOMPARE(row.value(4), u"50"_s);
        const int dpi = sharedPrinter().resolution();
        // Columns 12 and 13 are the image's x and y ppi; 100 pixels over 300 printer pixels gives
        // a third of the printer's dpi, for example 200 at 600 dpi.
        QCOMPARE(row.value(12).toInt(), dpi / 3);
        QCOMPARE(row.value(13).toInt(), dpi / 3);

        // Where it is: at the top-left corner of the printable area, rendered at 72 dpi.
        QProcess render;
        // At 72 dpi one rendered pixel is one point, matching the page rectangle taken in points.
        render.start(u"pdftoppm"_s, {u"-r"_s, u"72"_s, u"-png"_s, u"-singlefile"_s, pdf, dir.filePath(u"page"_s)});
        QVERIFY(render.waitForFinished());
        const QImage page(dir.filePath(u"page.png"_s));
        QVERIFY(!page.isNull());
        const QPointF corner = sharedPrinter().pageRect(QPrinter::Point).topLeft();
        // Width of 300 printer pixels in points; for example 36 at 600 dpi, and the 100 by 50
        // image covers size by size/2.
        const double size = 300.0 * 72 / dpi; // points across
        auto at = [&](double x, double y) {
            const QColor c = page.pixelColor(int(corner.x() + x), int(corner.y() + y));
            // Thresholds allow for edge smoothing; any other colour is given by name so a failure
            // shows what was found.
            return c.red() > 240 && c.green() < 16 && c.blue() < 16     ? u"red"_s
                   : c.red() > 240 && c.green() > 240 && c.blue() > 240 ? u"white"_s
                                                                        : c.name();
        };
        // Just inside both corners of the printed image it is red, just past the bottom-right and
        // before the top-left it is white.
        QCOMPARE(at(1, 1), u"red"_s);
        QCOMPARE(at(size - 2, size / 2 - 2), u"red"_s);
        QCOMPARE(at(size + 2, size / 2 + 2), u"white"_s);
        QCOMPARE(at(-2, -2), u"white"_s);

        // No image: no print job.
        QFile::remove(pdf);
        scan().setPicture(Picture());
        ScanForm->Print1Click();
        QVERIFY(!QFile::exists(pdf));
    }
};

} // namespace pelorin

// The scan window and dialogs need a GUI application.
QTEST_MAIN(pelorin::TestScanForm)
#include "test_scanform.moc"
