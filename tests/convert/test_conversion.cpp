// The conversion command run through a list-only window: every format and depth read
// back by independent readers, the names of the new files, the overwrite question, Stop,
// broken sources, metafiles and icons, and targets that fail.
#include "codectools.h"
#include "convert/conversion.h"
#include "convert/convertcommand.h"
#include "convert/convertform.h"
#include "convert/radiogroup.h"
#include "fakehost.h"
#include "imaging/codec/codec.h"
#include "imaging/displaydepth.h"
#include "imaging/imageholders.h"
#include "platform/scratchdir.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "shell/appstate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pelorin;

namespace {

// Every run ends with this message in the host's panel, including halted runs and runs whose
// target failed.
const QString kFinished = QStringLiteral("Finished Converting Files");
// The order follows the Kind item index passed to answerDialog: item 0 writes bmp, item 4 png,
// item 5 tif.
const QStringList kExtensions{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpg"),
                              QStringLiteral("pcx"), QStringLiteral("png"), QStringLiteral("tif")};

// A 67 x 45 picture with thousands of colours and no fine pattern (JPEG keeps it well).
QImage picture(int seed = 0)
{
    // Red ramps from 0 to 255 across x, green ramps down y shifted by seed * 40 modulo 256, and
    // blue is (66 - x + y) * 2, ranging 0 to 220; seed 1 and seed 2 give pictures whose greens
    // differ, so a result shows its source.
    QImage image(67, 45, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 66, (y * 255 / 44 + seed * 40) % 256, (66 - x + y) * 2));
    return image;
}

QString writeSource(const QString &dir, const QString &name, int seed = 0)
{
    const QString path = dir + QLatin1Char('/') + name;
    // Written as a 24-bit BMP; an empty path tells the caller the write failed, which the QVERIFY
    // and host.add callers would notice.
    if (codec::writeBmp(picture(seed), path, 24) <= 0)
        return {};
    return path;
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty digest.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Averages the absolute red, green and blue differences over every pixel of a, ignoring alpha; b
// must be at least as large. One channel off by 3 at every pixel gives 1.0.
double meanAbsoluteError(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

QString describe(const QString &format, const QString &path)
{
    // The first word of each list is the program and the rest its arguments; the file path is
    // appended last.
    static const QHash<QString, QStringList> tools{
        {QStringLiteral("bmp"), {QStringLiteral("bmptopnm"), QStringLiteral("-verbose")}},
        {QStringLiteral("png"), {QStringLiteral("pngcheck"), QStringLiteral("-v")}},
        {QStringLiteral("jpg"), {QStringLiteral("gm"), QStringLiteral("identify"), QStringLiteral("-verbose")}},
        {QStringLiteral("gif"), {QStringLiteral("giftopnm"), QStringLiteral("-verbose")}},
        {QStringLiteral("tif"), {QStringLiteral("tiffinfo")}},
        {QStringLiteral("pcx"), {QStringLiteral("pcxtoppm"), QStringLiteral("-verbose")}}};
    QStringList arguments = tools.value(format);
    const QString program = arguments.takeFirst();
    const test::ToolRun run = test::runTool(program, arguments << path);
    // A failed tool gives text that names the failure, so every fact check fails and prints the
    // tool's error output.
    if (run.exitCode != 0)
        return QStringLiteral("tool failed: ") + QString::fromUtf8(run.err);
    // Error output and standard output are joined so a fact is found on whichever stream the tool
    // prints it.
    return QString::fromUtf8(run.err + run.out);
}

QString decoderFor(const QString &format)
{
    static const QHash<QString, QString> decoders{
        {QStringLiteral("bmp"), QStringLiteral("bmptopnm")},  {QStringLiteral("png"), QStringLiteral("pngtopnm")},
        {QStringLiteral("jpg"), QStringLiteral("jpegtopnm")}, {QStringLiteral("gif"), QStringLiteral("giftopnm")},
        {QStringLiteral("tif"), QStringLiteral("tifftopnm")}, {QStringLiteral("pcx"), QStringLiteral("pcxtoppm")}};
    return decoders.value(format);
}

// The header facts each format's tool reports for a file of that depth (0 VGA, 1, 4, 8, 24)
// as conversion writes it: PNG interlaced, JPEG quality 25, TIFF LZW.
QStringList factsFor(const QString &format, int depth)
{
    // The VGA item (depth 0) is written with 4 bits per pixel.
    const int bits = depth == 0 ? 4 : depth;
    if (format == QLatin1String("bmp")) {
        QStringList facts{QStringLiteral("Bits per pixel in raster: %1").arg(bits)};
        // Palette BMPs report a map of 1 << bits entries: 16 for 4 bits, 256 for 8.
        if (bits < 24)
            facts << QStringLiteral("Colors in color map: %1").arg(1 << bits);
        return facts;
    }
    if (format == QLatin1String("png")) {
        const QString kind = bits == 24 ? QStringLiteral("24-bit RGB") : QStringLiteral("%1-bit palette").arg(bits);
        return {QStringLiteral("67 x 45 image, %1, interlaced").arg(kind), QStringLiteral("No errors detected")};
    }
    // GIF holds at most 8 bits, so 24 bits reports 256 colours.
    if (format == QLatin1String("gif"))
        return {QStringLiteral("Global color count = %1").arg(1 << std::min(bits, 8))};
    // Only the monochrome item gives a grayscale JPEG; 4- and 8-bit items still produce true
    // colour.
    if (format == QLatin1String("jpg"))
        return {QStringLiteral("JPEG-Quality: 25"),
                depth == 1 ? QStringLiteral("Type: grayscale") : QStringLiteral("Type: true color")};
    if (format == QLatin1String("tif")) {
        // 24 bits is 8 bits per sample with three samples; 4 and 8 bits have a colour map, and 1
        // bit has neither.
        QStringList facts{QStringLiteral("Compression Scheme: LZW"),
                          QStringLiteral("Bits/Sample: %1").arg(bits == 24 ? 8 : bits)};
        if (bits == 24)
            facts << QStringLiteral("Samples/Pixel: 3");
        else if (bits > 1)
            facts << QStringLiteral("Color Map: (present)");
        return facts;
    }
    // Any other format here is PCX: 4 bits as four 1-bit planes, 1 bit as one 1-bit plane, 8 bits
    // as one 8-bit plane, 24 bits as three 8-bit planes. The trailing blank makes "Planes: 1 "
    // match only where the 1 is followed by a blank.
    const bool planar = bits == 4;
    return {QStringLiteral("BitsPerPixel: %1").arg(planar || bits == 1 ? 1 : 8),
            QStringLiteral("Planes: %1 ").arg(planar ? 4 : (bits == 24 ? 3 : 1))};
}

} // namespace

class TestConversion : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    // The working directory before any test, restored after each one because conversion runs can
    // change it.
    QString mStartDir;

    // Scripts the convert dialog: the format and depth items, the target, Remember Path.
    void answerDialog(int kind, int color, const QString &target, bool remember = false)
    {
        mUser->onDialog(QStringLiteral("ConvertForm"), [=](QDialog &dialog) {
            auto &form = static_cast<TConvertForm &>(dialog);
            form.Kind->setItemIndex(kind);
            form.Color->setItemIndex(color);
            form.Edit1->setText(target);
            form.CheckBox1->setChecked(remember);
            form.OkButton->click();
        });
    }

private slots:
    void initTestCase()
    {
        mStartDir = workingDirectory();
        // A fixed 32-bit display makes the automatic colour item independent of the screen;
        // formatsAndDepths expects it to produce 24 bits.
        setScreenBitsOverride(32);
        // One form serves every test and is deleted in cleanupTestCase, so state left on it
        // carries over between tests.
        ConvertForm = new TConvertForm;
    }
    void cleanupTestCase()
    {
        delete ConvertForm;
        ConvertForm = nullptr;
        setScreenBitsOverride(std::nullopt);
    }
    void init()
    {
        mUser = std::make_unique<test::ScriptedUser>();
        // Remember Path is cleared because the shared form keeps whatever a previous test set.
        ConvertForm->CheckBox1->setChecked(false);
    }
    void cleanup()
    {
        mUser.reset();
        setWorkingDirectory(mStartDir);
    }

    void formatsAndDepths_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("color");
        const QStringList colours{QStringLiteral("automatic"), QStringLiteral("16"),  QStringLiteral("256"),
                                  QStringLiteral("true"),      QStringLiteral("vga"), QStringLiteral("monochrome")};
        // Six formats times six colour items gives 36 rows, named like "png 256".
        for (int kind = 0; kind < 6; ++kind)
            for (int color = 0; color < 6; ++color)
                QTest::addRow("%s %s", qPrintable(kExtensions.at(kind)), qPrintable(colours.at(color)))
                    << kind << color;
    }
    void formatsAndDepths()
    {
        QFETCH(int, kind);
        QFETCH(int, color);
        QTemporaryDir source, target;
        // A name with blanks, quotes and letters beyond ASCII, in the main window's list.
        const QString name = QStringLiteral("Bild \"Süd\" 'n° 1'");
        QVERIFY(!writeSource(source.path(), name + QStringLiteral(".bmp")).isEmpty());
        // CurrentDir is given with a trailing slash here, unlike the other tests.
        appState().CurrentDir = source.path() + QLatin1Char('/');
        test::FakeHost host(HostKind::Main);
        host.add(source.filePath(name + QStringLiteral(".bmp")));
        answerDialog(kind, color, target.path());

        convertCommand(host);

        // A clean run shows no message box at all.
        QCOMPARE(mUser->texts(), QStringList());
        QCOMPARE(host.messages, (QStringList{QStringLiteral("Converting Files"), kFinished}));
        // The run must leave the viewer's write setting at sAutoMatic, whatever depth it used.
        QCOMPARE(imageHolders().viewerComponent.ImageWriteRes, ImageComponent::sAutoMatic);
        const QString format = kExtensions.at(kind);
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{name + QLatin1Char('.') + format});

        const QString path = target.filePath(name + QLatin1Char('.') + format);
        // Colour items map to depths: automatic 24, 16 colours 4, 256 colours 8, true colour 24,
        // VGA 0, monochrome 1.
        const int depth = QList<int>{24, 4, 8, 24, 0, 1}.at(color);
        const QString description = describe(format, path);
        for (const QString &fact : factsFor(format, depth))
            QVERIFY2(description.contains(fact), qPrintable(fact + QStringLiteral(" not in:\n") + description));

        // The file holds this source's picture at that depth.
        const QImage decoded = test::decodeWithNetpbm(decoderFor(format), path);
        QCOMPARE(decoded.size(), QSize(67, 45));
        // JPEG is lossy, so it needs only an average error below 4 per channel, against a
        // grayscale reference for monochrome.
        if (format == QLatin1String("jpg")) {
            const QImage reference = depth == 1 ? picture().convertToFormat(QImage::Format_Grayscale8) : picture();
            QVERIFY(meanAbsoluteError(decoded, reference) < 4.0);
        } else {
            // Lossless formats must match reduceColours of the same picture exactly; GIF is capped
            // at 8 bits, so its 24-bit items compare with an 8-bit reduction.
            const int held = format == QLatin1String("gif") ? std::min(depth, 8) : depth;
            const QImage reference = held == 24 ? picture() : codec::reduceColours(picture(), held);
            QCOMPARE(meanAbsoluteError(decoded, reference), 0.0);
        }
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("replaced") << "scan.tif"
                                  << ".bmp"
                                  << "scan.bmp";
        // Only the extension is replaced; the base keeps its case, and the new extension keeps the
        // case it was given.
        QTest::newRow("upper case") << "SCAN.TIFF"
                                    << ".png"
                                    << "SCAN.png";
        // Only the text after the last dot is replaced.
        QTest::newRow("last dot only") << "a.b.c.gif"
                                       << ".jpg"
                                       << "a.b.c.jpg";
        QTest::newRow("appended") << "noextension"
                                  << ".pcx"
                                  << "noextension.pcx";
        QTest::newRow("blanks") << "my photo .jpg"
                                << ".tif"
                                << "my photo .tif";
        // A dot in a directory name is not taken as an extension, so the extension is appended.
        QTest::newRow("dot in the directory") << "/x.d/file"
                                              << ".bmp"
                                              << "/x.d/file.bmp";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(convertedName(name, extension), expected);
    }

    // The bar counts the selected items done: unselected items before them move it not.
    void progressFollowsSelectedItems()
    {
        QTemporaryDir source, target;
        test::FakeHost host(HostKind::Main);
        for (int i = 0; i < 5; ++i)
            host.add(writeSource(source.path(), QStringLiteral("p%1.bmp").arg(i), i), i >= 3);
        appState().CurrentDir = source.path();
        answerDialog(0, 0, target.path());
        convertCommand(host);
        // With two selected items, each finished item adds 50; the three skipped items before them
        // add nothing.
        QCOMPARE(host.progress, (QList<int>{50, 100, 0})); // the last is the reset at the end
        QCOMPARE(QDir(target.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("p3.bmp"), QStringLiteral("p4.bmp")}));
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Answer::Yes);
        QTest::newRow("no") << int(Answer::No);
    }
    void overwriteQuestion()
    {
        QFETCH(int, answer);
        QTemporaryDir source, target;
        test::FakeHost host(HostKind::Main);
        host.add(writeSource(source.path(), QStringLiteral("a.bmp"), 1));
        // The existing target uses seed 2, so its bytes differ from the seed-1 source.
        const QString existing = writeSource(target.path(), QStringLiteral("a.bmp"), 2);
        const QByteArray before = digest(existing);
        appState().CurrentDir = source.path();
        // BMP at true colour from a 24-bit BMP source: Yes is expected to leave a file identical
        // to the source byte for byte.
        answerDialog(0, 3, target.path());
        mUser->answerNext(Answer(answer));
        convertCommand(host);
        // Exactly one question, worded with the bare file name.
        QCOMPARE(mUser->texts(), QStringList{QStringLiteral("File Already Exists a.bmp ,Overwrite ?")});
        QCOMPARE(mUser->shown.first().buttons, Buttons::YesNo);
        if (Answer(answer) == Answer::Yes)
            QCOMPARE(digest(existing), digest(source.filePath(QStringLiteral("a.bmp"))));
        else
            QCOMPARE(digest(existing), before);
        // Hidden files are listed too, so a temporary file left beside the target would show up
        // here.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.bmp")});
    }

    // A file converted onto itself is asked about; Yes rewrites it in place, and a source
    // that cannot be written back (here one that cannot be read) stays as it was.
    void inPlace()
    {
        QTemporaryDir dir;
        test::FakeHost host(HostKind::Main);
        host.add(writeSource(dir.path(), QStringLiteral("good.bmp"), 3));
        QFile broken(dir.filePath(QStringLiteral("broken.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Bytes that start like a BMP but cannot be read as one.
        broken.write(QByteArray("BM\x10\0\0\0", 6) + QByteArray(40, '\x7f'));
        broken.close();
        host.add(broken.fileName());
        const QByteArray brokenBefore = digest(broken.fileName());
        appState().CurrentDir = dir.path();
        // Target and source are the same directory, so each item is converted onto itself.
        answerDialog(0, 3, dir.path());
        // One queued Yes per overwrite question, used in the order the questions appear.
        mUser->answerNext(Answer::Yes);
        mUser->answerNext(Answer::Yes);
        convertCommand(host);

        const QStringList texts = mUser->texts();
        QCOMPARE(texts.first(), QStringLiteral("File Already Exists good.bmp ,Overwrite ?"));
        // The broken file produces both a read failure and a write failure, and neither changes
        // it.
        QVERIFY(texts.contains(QStringLiteral("Reading bmp file failed")));
        QVERIFY(texts.contains(QStringLiteral("Writing bmp file failed")));
        QCOMPARE(digest(broken.fileName()), brokenBefore);
        // good.bmp was rewritten in place and still holds picture(3).
        QCOMPARE(test::decodeWithNetpbm(QStringLiteral("bmptopnm"), dir.filePath(QStringLiteral("good.bmp")))
                     .convertToFormat(QImage::Format_RGB32),
                 picture(3));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
    }

    // Sources are read ahead of the loop; one that an earlier item of the same run
    // replaced is still read as it is when its turn comes.
    void sourceRewrittenEarlierInTheRun()
    {
        QTemporaryDir dir;
        test::FakeHost host(HostKind::Main);
        host.add(writeSource(dir.path(), QStringLiteral("a.bmp"), 1));
        const QString png = dir.filePath(QStringLiteral("a.png"));
        // a.png holds picture(2) before the run.
        QCOMPARE(codec::writePng(picture(2), png, 24, false), int(codec::kOk));
        host.add(png);
        appState().CurrentDir = dir.path();
        // PNG at true colour into the same directory: a.bmp overwrites a.png, then a.png is
        // converted onto itself.
        answerDialog(4, 3, dir.path());
        mUser->answerNext(Answer::Yes);
        mUser->answerNext(Answer::Yes);
        convertCommand(host);
        // Two overwrite questions: one for a.bmp's target and one for a.png in place.
        QCOMPARE(mUser->texts().size(), 2);
        // picture(1) shows the second item read a.png as the first item rewrote it, not the
        // picture(2) it held before the run.
        QCOMPARE(test::decodeWithNetpbm(QStringLiteral("pngtopnm"), png).convertToFormat(QImage::Format_RGB32),
                 picture(1));
    }

    void stop_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("main window stops") << int(HostKind::Main) << QStringList{QStringLiteral("p0.gif")};
        QTest::newRow("search window cannot")
            << int(HostKind::Search)
            << QStringList{QStringLiteral("p0.gif"), QStringLiteral("p1.gif"), QStringLiteral("p2.gif")};
    }
    void stop()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, written);
        QTemporaryDir source, target;
        test::FakeHost host{HostKind(kind)};
        for (int i = 0; i < 3; ++i)
            host.add(writeSource(source.path(), QStringLiteral("p%1.bmp").arg(i), i));
        // FakeHost reports a stop on its first stop check; only a main-window host can stop.
        host.stopAfterItems = 1;
        appState().CurrentDir = source.path();
        // GIF at 256 colours.
        answerDialog(1, 2, target.path());
        convertCommand(host);
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), written);
        QStringList messages{QStringLiteral("Converting Files"), kFinished};
        if (HostKind(kind) == HostKind::Main)
            messages.insert(1, QStringLiteral("Conversion Halted"));
        QCOMPARE(host.messages, messages);
        // Busy state is entered and left exactly once, even when the run is halted.
        QCOMPARE(host.busyEntered, 1);
        QCOMPARE(host.busyLeft, 1);
        // The progress bar is reset to 0 whether or not the run was halted.
        QCOMPARE(host.progress.last(), 0);
    }

    // Every broken file of the corpus: the reader's messages or "Error Reading File ",
    // and the run goes on to the good file after them.
    void brokenSources()
    {
        QTemporaryDir target, good;
        // A file-list host cannot stop, so every broken file is visited.
        test::FakeHost host(HostKind::FileList);
        int broken = 0;
        for (const QString &format : {QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                      QStringLiteral("pcx"), QStringLiteral("png"), QStringLiteral("tiff"),
                                      QStringLiteral("ico"), QStringLiteral("wmf"), QStringLiteral("emf")}) {
            for (const test::CorpusEntry &entry : test::corpusEntries(format))
                if (entry.category == QLatin1String("invalid")) {
                    host.add(entry.path);
                    ++broken;
                }
        }
        // Guards against a corpus too small for the run to mean anything.
        QVERIFY(broken > 100);
        // The good file is added last, so its output proves the run got past every broken file.
        host.add(writeSource(good.path(), QStringLiteral("zz last.bmp"), 4));
        setWorkingDirectory(good.path());
        // PNG at 256 colours, so pngcheck can check every output.
        answerDialog(4, 2, target.path());
        convertCommand(host);
        QCOMPARE(host.messages.last(), kFinished);
        QVERIFY(QFile::exists(target.filePath(QStringLiteral("zz last.png"))));
        // At least one message for every two broken files.
        QVERIFY(mUser->shown.size() >= broken / 2);
        for (const test::ShownMessage &shown : std::as_const(mUser->shown))
            QVERIFY2(shown.kind != MessageKind::Confirmation, qPrintable(shown.text));
        // Every written file is whole, as the independent reader sees it.
        for (const QString &name : QDir(target.path()).entryList(QDir::Files)) {
            // Anything written from a partly read source must still be a complete PNG.
            const test::ToolRun run = test::runTool(QStringLiteral("pngcheck"), {target.filePath(name)});
            QVERIFY2(run.exitCode == 0, qPrintable(name + QString::fromUtf8(run.out)));
        }
        QCOMPARE(imageHolders().viewerComponent.ImageWriteRes, ImageComponent::sAutoMatic);
    }

    // Metafiles become 300 x 300 and icons 32 x 32, whatever their own size.
    void metafilesAndIcons()
    {
        QString wmf, emf, ico;
        // The first valid corpus file of each kind is taken.
        for (const auto &[format, path] :
             {std::pair{QStringLiteral("wmf"), &wmf}, std::pair{QStringLiteral("emf"), &emf},
              std::pair{QStringLiteral("ico"), &ico}})
            for (const test::CorpusEntry &entry : test::corpusEntries(format))
                if (entry.category == QLatin1String("valid") && path->isEmpty())
                    *path = entry.path;
        QVERIFY(!wmf.isEmpty() && !emf.isEmpty() && !ico.isEmpty());
        QTemporaryDir target;
        test::FakeHost host(HostKind::Search);
        host.add(wmf);
        host.add(emf);
        host.add(ico);
        answerDialog(0, 3, target.path());
        convertCommand(host);
        QCOMPARE(mUser->texts(), QStringList());
        // Metafiles come out 300 x 300 and icons 32 x 32, whatever size the corpus files have.
        const QList<std::pair<QString, QSize>> expected{{wmf, {300, 300}}, {emf, {300, 300}}, {ico, {32, 32}}};
        for (const auto &[path, size] : expected) {
            const QString out = target.filePath(convertedName(QFileInfo(path).fileName(), QStringLiteral(".bmp")));
            QCOMPARE(test::decodeWithNetpbm(QStringLiteral("bmptopnm"), out).size(), size);
        }
        // Converting metafiles and icons must leave no files in the scratch directory.
        QVERIFY(QDir(scratchDirectory()).entryList(QDir::Files).isEmpty());
    }

    // A name that no reader takes is reported, not written from the previous picture.
    void unreadableName()
    {
        QTemporaryDir source, target;
        test::FakeHost host(HostKind::Search);
        host.add(writeSource(source.path(), QStringLiteral("a.bmp")));
        // BMP contents under a .jpeg name, so no reader takes it.
        QFile::copy(source.filePath(QStringLiteral("a.bmp")), source.filePath(QStringLiteral("b.jpeg")));
        host.add(source.filePath(QStringLiteral("b.jpeg")));
        answerDialog(0, 0, target.path());
        convertCommand(host);
        // The error names the full path of the unreadable file.
        QCOMPARE(mUser->texts(),
                 QStringList{QStringLiteral("Error Reading File ") + source.filePath(QStringLiteral("b.jpeg"))});
        // Only a.bmp is written; b must not reuse the picture read for a.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.bmp")});
    }

    void targetFaults()
    {
        QTemporaryDir source, parent;
        test::FakeHost host(HostKind::Main);
        for (int i = 0; i < 3; ++i)
            host.add(writeSource(source.path(), QStringLiteral("p%1.bmp").arg(i), i));
        appState().CurrentDir = source.path();

        // A target that cannot be entered ends the run before any file.
        const QString missing = parent.filePath(QStringLiteral("missing"));
        // TIFF at 16 colours.
        answerDialog(5, 1, missing);
        convertCommand(host);
        // One error naming the target, and no file is converted.
        QCOMPARE(mUser->texts(), QStringList{QStringLiteral("Error Cannot Access Path ") + missing});
        QCOMPARE(host.messages.last(), kFinished);
        QCOMPARE(host.busyLeft, 1);
        QCOMPARE(imageHolders().viewerComponent.ImageWriteRes, ImageComponent::sAutoMatic);
        // The working directory is left at the source after a failed target.
        QCOMPARE(workingDirectory(), source.path());

        // A target that vanishes after the first file: each later file says so, and the run ends normally.
        mUser->shown.clear();
        host.messages.clear();
        const QString vanishing = parent.filePath(QStringLiteral("vanishing"));
        QVERIFY(QDir().mkpath(vanishing));
        // The first non-zero progress update comes after the first file is written; the target is
        // removed at that point.
        host.onProgress = [&](int percent) {
            if (percent > 0)
                QDir(vanishing).removeRecursively();
        };
        answerDialog(5, 1, vanishing);
        convertCommand(host);
        // Each file after the vanished target reports a read error with its bare name; p0 was
        // already written and reports nothing.
        QCOMPARE(mUser->texts(), (QStringList{QStringLiteral("Error Reading File p1.bmp"),
                                              QStringLiteral("Error Reading File p2.bmp")}));
        QCOMPARE(host.messages.last(), kFinished);
        QCOMPARE(workingDirectory(), source.path());
        QCOMPARE(imageHolders().viewerComponent.ImageWriteRes, ImageComponent::sAutoMatic);
    }
};

QTEST_MAIN(TestConversion)
#include "test_conversion.moc"
