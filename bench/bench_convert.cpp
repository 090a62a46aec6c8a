// Batch conversion speed: a folder of real photographs (made from the wallpapers that
// Debian's wallpaper packages ship) converted through the main window's real Convert
// command, the dialog answered by a script, into each of the six formats at true colour
// and at 256 colours. In the same run the same files are converted one by one with
// `vips` and `gm convert` to the same format and depth, with the same options where the
// tool has them (PNG interlaced, JPEG quality 25, TIFF LZW, a dithered 256-colour
// palette). Prints the seconds of each and the ratios tool time / our time.
//
// Usage: bench_convert [--photos DIR] [--count N] [--only EXT] [--no-gm] [--no-vips]
// The photos are made once into DIR (default: convert-photos beside the binary) and
// reused; nothing of them belongs in the repository.

#include "browse/imagelistview.h"
#include "convert/convertform.h"
#include "convert/radiogroup.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "shell/mainform.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

using namespace pelorin;

namespace {

const QStringList kSourceDirs{QStringLiteral("/usr/share/wallpapers"), QStringLiteral("/usr/share/backgrounds")};

// JPEG wallpapers at least 2400 pixels wide; of the sizes one wallpaper comes in, the largest.
QStringList sourcePhotos()
{
    QMap<QString, std::pair<qint64, QString>> largest;
    for (const QString &root : kSourceDirs) {
        QDirIterator it(root, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QSize size = QImageReader(path).size();
            if (size.width() < 2400)
                continue;
            QString key = path;
            if (const qsizetype contents = path.indexOf(QLatin1String("/contents/")); contents > 0)
                key = path.left(contents);
            const qint64 pixels = qint64(size.width()) * size.height();
            if (!largest.contains(key) || largest.value(key).first < pixels)
                largest.insert(key, {pixels, path});
        }
    }
    QStringList found;
    for (const auto &entry : std::as_const(largest))
        found << entry.second;
    found.sort();
    return found;
}

// count photographs: crops of 80 to 100 % of the sources, every other one mirrored,
// written as JPEGs of quality 90 as cameras write them.
bool makePhotos(const QString &dir, int count)
{
    const QString stamp = QDir(dir).filePath(QStringLiteral(".complete-%1").arg(count));
    if (QFile::exists(stamp))
        return true;
    const QStringList sources = sourcePhotos();
    if (sources.isEmpty()) {
        std::fprintf(stderr, "No wallpaper photographs; install plasma-workspace-wallpapers and mate-backgrounds.\n");
        return false;
    }
    QDir().mkpath(dir);
    for (const QString &old :
         QDir(dir).entryList({QStringLiteral("photo*.jpg"), QStringLiteral(".complete-*")}, QDir::Files | QDir::Hidden))
        QFile::remove(QDir(dir).filePath(old));
    std::fprintf(stderr, "Making %d photos in %s ...\n", count, qPrintable(dir));
    for (int s = 0; s < sources.size(); ++s) {
        const QImage source = QImageReader(sources.at(s)).read();
        for (int i = s; i < count; i += int(sources.size())) {
            const double f = 0.8 + 0.2 * ((i * 37) % 11) / 10.0;
            const QSize size(int(source.width() * f), int(source.height() * f));
            const QPoint offset(int((source.width() - size.width()) * ((i * 13) % 7) / 6.0),
                                int((source.height() - size.height()) * ((i * 7) % 5) / 4.0));
            QImage photo = source.copy(QRect(offset, size));
            if (i % 2)
                photo = photo.mirrored(true, false);
            QImageWriter writer(QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'))));
            writer.setQuality(90);
            if (!writer.write(photo))
                return false;
        }
    }
    QFile mark(stamp);
    return mark.open(QIODevice::WriteOnly);
}

struct Case
{
    QString name;
    int kind;  // item of the dialog's Image Type group
    int color; // item of its Color Depth group
    QString extension;
    std::optional<QStringList> vips; // saver and options; none where vips does not write it
    QStringList gmOptions;
    QString gmPrefix;
};

QList<Case> cases()
{
    const QString t = QStringLiteral("true"), p = QStringLiteral("256");
    auto s = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    return {
        {QStringLiteral("bmp ") + t, 0, 3, QStringLiteral("bmp"), std::nullopt, {}, QStringLiteral("BMP3:")},
        {QStringLiteral("bmp ") + p, 0, 2, QStringLiteral("bmp"), std::nullopt, s("-colors 256"),
         QStringLiteral("BMP3:")},
        {QStringLiteral("gif ") + t, 1, 3, QStringLiteral("gif"), s("gifsave"), s("-colors 256"),
         QStringLiteral("GIF:")},
        {QStringLiteral("gif ") + p, 1, 2, QStringLiteral("gif"), s("gifsave"), s("-colors 256"),
         QStringLiteral("GIF:")},
        {QStringLiteral("jpeg ") + t, 2, 3, QStringLiteral("jpg"), s("jpegsave --Q 25"), s("-quality 25"),
         QStringLiteral("JPEG:")},
        {QStringLiteral("jpeg ") + p, 2, 2, QStringLiteral("jpg"), s("jpegsave --Q 25"), s("-quality 25"),
         QStringLiteral("JPEG:")},
        {QStringLiteral("pcx ") + t, 3, 3, QStringLiteral("pcx"), std::nullopt, {}, QStringLiteral("PCX:")},
        {QStringLiteral("pcx ") + p, 3, 2, QStringLiteral("pcx"), std::nullopt, s("-colors 256"),
         QStringLiteral("PCX:")},
        {QStringLiteral("png ") + t, 4, 3, QStringLiteral("png"), s("pngsave --interlace"), s("-interlace Line"),
         QStringLiteral("PNG24:")},
        {QStringLiteral("png ") + p, 4, 2, QStringLiteral("png"), s("pngsave --interlace --palette"),
         s("-interlace Line -colors 256"), QStringLiteral("PNG8:")},
        {QStringLiteral("tiff ") + t, 5, 3, QStringLiteral("tif"), s("tiffsave --compression lzw"), s("-compress LZW"),
         QStringLiteral("TIFF:")},
        {QStringLiteral("tiff ") + p, 5, 2, QStringLiteral("tif"), std::nullopt, s("-compress LZW -colors 256"),
         QStringLiteral("TIFF:")},
    };
}

// Runs one tool over every photo, one process per file, as a shell loop would; seconds,
// or -1 when a run failed.
double runTool(const QString &program, const QStringList &photos, const std::function<QStringList(int)> &arguments)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < photos.size(); ++i) {
        QProcess process;
        process.start(program, arguments(i));
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
            return -1;
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

QString ratio(double tool, double ours)
{
    return tool > 0 && ours > 0 ? QString::number(tool / ours, 'f', 2) : QStringLiteral("-");
}

QString seconds(double s)
{
    return s > 0 ? QString::number(s, 'f', 2) : QStringLiteral("-");
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home; // settings of this run stay out of the user's own file
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption photosOption(QStringLiteral("photos"), QStringLiteral("Photo folder."),
                                          QStringLiteral("dir"),
                                          QCoreApplication::applicationDirPath() + QStringLiteral("/convert-photos"));
    const QCommandLineOption countOption(QStringLiteral("count"), QStringLiteral("Number of photos."),
                                         QStringLiteral("n"), QStringLiteral("50"));
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Only cases whose name starts so."),
                                        QStringLiteral("prefix"));
    const QCommandLineOption noGm(QStringLiteral("no-gm"), QStringLiteral("Skip gm."));
    const QCommandLineOption noVips(QStringLiteral("no-vips"), QStringLiteral("Skip vips."));
    parser.addOptions({photosOption, countOption, onlyOption, noGm, noVips});
    parser.process(app);

    const QString dir = QDir(parser.value(photosOption)).absolutePath();
    const int count = std::max(1, parser.value(countOption).toInt());
    if (!makePhotos(dir, count))
        return 1;
    QStringList photos;
    qint64 pixels = 0;
    for (const QString &name : QDir(dir).entryList({QStringLiteral("photo*.jpg")}, QDir::Files, QDir::Name)) {
        photos << QDir(dir).filePath(name);
        const QSize size = QImageReader(photos.last()).size();
        pixels += qint64(size.width()) * size.height();
    }
    std::printf("%lld photographs, %.1f megapixels on average\n", qlonglong(photos.size()),
                pixels / 1e6 / std::max<qsizetype>(1, photos.size()));

    test::ScriptedUser user;
    ConvertForm = new TConvertForm;
    setWorkingDirectory(dir);
    TMainForm form;
    form.NoThumbs1->setChecked(true);
    form.show();
    form.activateWindow();
    form.Jpeg1Click(); // the photographs are JPEGs
    QElapsedTimer wait;
    wait.start();
    while (form.ListView1->count() < photos.size() && wait.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Without a window manager the window may never be activated, which is what
        // lists the working directory; choose the folder in the tree instead.
        if (wait.elapsed() > 3000 && form.ListView1->count() == 0) {
            form.DirTree1DirChange(dir);
            form.Jpeg1Click();
        }
    }
    if (form.ListView1->count() != photos.size()) {
        std::fprintf(stderr, "the list shows %d of %lld photos\n", form.ListView1->count(), qlonglong(photos.size()));
        return 1;
    }

    QTemporaryDir out;
    std::printf("\n%-10s %9s %9s %9s %10s %10s\n", "case", "ours s", "vips s", "gm s", "vips/ours", "gm/ours");
    int status = 0;
    for (const Case &c : cases()) {
        if (parser.isSet(onlyOption) && !c.name.startsWith(parser.value(onlyOption)))
            continue;
        const QString slug = QString(c.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString ours = out.filePath(QStringLiteral("ours-") + slug);
        QDir().mkpath(ours);
        user.onDialog(QStringLiteral("ConvertForm"), [&](QDialog &dialog) {
            auto &f = static_cast<TConvertForm &>(dialog);
            f.Kind->setItemIndex(c.kind);
            f.Color->setItemIndex(c.color);
            f.Edit1->setText(ours);
            f.accept();
        });
        form.selectAllEntries();
        QElapsedTimer timer;
        timer.start();
        form.Convert1Click();
        const double ourSeconds = timer.nsecsElapsed() / 1e9;
        if (QDir(ours).entryList(QDir::Files).size() != photos.size() || !user.shown.isEmpty()) {
            std::fprintf(stderr, "%s: our run wrote %lld files; messages: %s\n", qPrintable(c.name),
                         qlonglong(QDir(ours).entryList(QDir::Files).size()), qPrintable(user.texts().join(u'|')));
            status = 1;
        }
        QDir(ours).removeRecursively();

        auto target = [&](const QString &tool, int i) {
            return out.filePath(tool + QLatin1Char('-') + QFileInfo(photos.at(i)).completeBaseName() +
                                QLatin1Char('.') + c.extension);
        };
        double vipsSeconds = -1, gmSeconds = -1;
        if (c.vips && !parser.isSet(noVips))
            vipsSeconds = runTool(QStringLiteral("vips"), photos, [&](int i) {
                QStringList a{c.vips->first(), photos.at(i), target(QStringLiteral("vips"), i)};
                return a + c.vips->mid(1);
            });
        if (!parser.isSet(noGm))
            gmSeconds = runTool(QStringLiteral("gm"), photos, [&](int i) {
                return QStringList{QStringLiteral("convert"), photos.at(i)} + c.gmOptions +
                       QStringList{c.gmPrefix + target(QStringLiteral("gm"), i)};
            });
        for (const QString &name : QDir(out.path()).entryList(QDir::Files))
            QFile::remove(out.filePath(name));
        std::printf("%-10s %9s %9s %9s %10s %10s\n", qPrintable(c.name), qPrintable(seconds(ourSeconds)),
                    qPrintable(seconds(vipsSeconds)), qPrintable(seconds(gmSeconds)),
                    qPrintable(ratio(vipsSeconds, ourSeconds)), qPrintable(ratio(gmSeconds, ourSeconds)));
        std::fflush(stdout);
    }
    form.hide();
    delete ConvertForm;
    ConvertForm = nullptr;
    return status;
}
