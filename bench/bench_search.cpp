// Search speed: a tree of 100,000 files in about 5,000 directories (image files of the ten
// types, in mixed letter case, among other files as photo archives hold them) searched
// with "All Files" through the real StartButtonClick of the search window, the walk and
// the thumbnail phase timed apart (from the window's own status texts). In the same run
// the same tree is walked by a plain readdir walk (every directory entered, nothing
// matched) and by find with the ten name tests.
//
// Then the thumbnail phase on 200 photographs (made once from Debian's wallpapers) beside
// the bare scaled-decode limit of the thumbnail benchmark: every file decoded scaled
// with QImageReader on all cores at the same tile size, nothing else.
//
// Usage: bench_search [--tree DIR] [--photos DIR] [--runs N]
// Tree and photos are made once beside the binary and reused; nothing of them belongs
// in the repository.

#include "platform/user.h"
#include "search/hitlistview.h"
#include "search/searchform.h"
#include "search/searchwalk.h"
#include "shell/panelstatusbar.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>

using namespace pelorin;

namespace {

constexpr int kTop = 10, kMiddle = 10, kLeaves = 50; // 5,110 directories
constexpr int kFilesPerLeaf = 20;                    // 100,000 files in the leaves
const char *const kImageExtensions[] = {"jpg", "JPG", "tif", "png", "bmp", "gif", "tiff", "Jpg",
                                        "pcx", "ico", "wmf", "emf", "dib", "PNG", "BMP"};
const char *const kOtherExtensions[] = {"txt", "xmp", "nef", "mp4", "json", "thm", "cr2", "db", "html", "mov"};

// Answers every message box with its safe button and counts them (broken images among the hits).
class QuietUser : public User
{
public:
    Answer message(MessageKind, const QString &, Buttons buttons, const QString &) override
    {
        ++shown;
        return buttons == Buttons::Ok ? Answer::Ok : (buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No);
    }
    int shown = 0;
};

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

bool makeTree(const QString &root)
{
    const QString stamp = root + QStringLiteral("/.complete-v1");
    if (QFile::exists(stamp))
        return true;
    std::fprintf(stderr, "Making the search tree in %s ...\n", qPrintable(root));
    QDir(root).removeRecursively();
    QImage tiny(16, 12, QImage::Format_RGB32);
    tiny.fill(Qt::darkCyan);
    const QByteArray bmp = encoded(tiny, "bmp"), png = encoded(tiny, "png"), jpg = encoded(tiny, "jpg");
    int n = 0;
    for (int t = 0; t < kTop; ++t) {
        for (int m = 0; m < kMiddle; ++m) {
            for (int l = 0; l < kLeaves; ++l) {
                const QString dir = QStringLiteral("%1/year%2/event%3/roll%4").arg(root).arg(2000 + t).arg(m).arg(l);
                if (!QDir().mkpath(dir))
                    return false;
                for (int f = 0; f < kFilesPerLeaf; ++f, ++n) {
                    // One file in six is an image of one of the types.
                    const bool image = n % 6 == 0;
                    const char *ext = image ? kImageExtensions[(n / 6) % std::size(kImageExtensions)]
                                            : kOtherExtensions[n % std::size(kOtherExtensions)];
                    QFile file(QStringLiteral("%1/IMG_%2.%3")
                                   .arg(dir)
                                   .arg(n, 6, 10, QLatin1Char('0'))
                                   .arg(QLatin1String(ext)));
                    if (!file.open(QIODevice::WriteOnly))
                        return false;
                    const QByteArray e = QByteArray(ext).toLower();
                    file.write(!image ? QByteArray(64, 'x') : e == "png" ? png : e == "jpg" ? jpg : bmp);
                }
            }
        }
    }
    QFile mark(stamp);
    return mark.open(QIODevice::WriteOnly);
}

// Photographs of several megapixels: crops and mirror images of the large JPEG wallpapers.
bool makePhotos(const QString &dir, int count)
{
    const QString stamp = dir + QStringLiteral("/.complete-%1").arg(count);
    if (QFile::exists(stamp))
        return true;
    QStringList sources;
    for (const QString &root : {QStringLiteral("/usr/share/wallpapers"), QStringLiteral("/usr/share/backgrounds")}) {
        QDirIterator it(root, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QImageReader(path).size().width() >= 2400)
                sources << path;
        }
    }
    sources.sort();
    if (sources.isEmpty()) {
        std::fprintf(stderr, "No wallpaper photographs; install plasma-workspace-wallpapers and mate-backgrounds.\n");
        return false;
    }
    std::fprintf(stderr, "Making %d photos in %s ...\n", count, qPrintable(dir));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    for (int i = 0; i < count; ++i) {
        QImage photo = QImageReader(sources.at(i % sources.size())).read();
        const double f = 0.8 + 0.2 * ((i * 37) % 11) / 10.0;
        photo = photo.copy(QRect(QPoint(0, 0), QSize(int(photo.width() * f), int(photo.height() * f))));
        if (i % 2)
            photo = photo.mirrored(true, false);
        QImageWriter writer(QStringLiteral("%1/photo%2.jpg").arg(dir).arg(i, 3, 10, QLatin1Char('0')));
        writer.setQuality(90);
        if (!writer.write(photo))
            return false;
    }
    QFile mark(stamp);
    return mark.open(QIODevice::WriteOnly);
}

// Every directory entered, every entry read, nothing else.
qint64 plainWalk(const QByteArray &path)
{
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return 0;
    qint64 entries = 0;
    QList<QByteArray> subdirectories;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        ++entries;
        if (entry->d_type == DT_DIR)
            subdirectories << path + '/' + entry->d_name;
    }
    ::closedir(dir);
    for (const QByteArray &sub : subdirectories)
        entries += plainWalk(sub);
    return entries;
}

double timeFind(const QString &root)
{
    QStringList args{root, QStringLiteral("(")};
    bool first = true;
    for (const QString &ext : searchExtensions(0)) {
        if (!first)
            args << QStringLiteral("-o");
        first = false;
        args << QStringLiteral("-iname") << QStringLiteral("*.") + ext;
    }
    args << QStringLiteral(")");
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("find"), args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

// The smallest size the JPEG decoder makes by itself that is not below the tile.
QSize scaledDecodeSize(QSize full, QSize tile)
{
    for (int denominator : {8, 4, 2}) {
        const QSize s(full.width() / denominator, full.height() / denominator);
        if (s.width() >= tile.width() && s.height() >= tile.height())
            return s;
    }
    return full;
}

double bareLimit(const QStringList &paths, QSize tile)
{
    QElapsedTimer timer;
    timer.start();
    QtConcurrent::blockingMap(paths, [tile](const QString &path) {
        QImageReader reader(path);
        reader.setScaledSize(scaledDecodeSize(reader.size(), tile));
        if (reader.read().isNull())
            std::fprintf(stderr, "bare limit: cannot read %s\n", qPrintable(path));
    });
    return double(timer.nsecsElapsed()) / 1e6;
}

// One search through the window, timed by its status texts.
struct SearchTiming
{
    double walk = 0;
    double thumbnails = 0;
    int hits = 0;
};

SearchTiming search(TSearchForm &form, const QString &root, int type)
{
    form.PathEdit->setText(root);
    form.FileTypeComboBox->setCurrentIndex(type);
    // The previous hits go, and the window repaints, before the clock starts: emptying a
    // list of thousands of items is not the walk.
    form.clearHits();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    double started = -1, thumbnails = -1, finished = -1;
    const QMetaObject::Connection connection =
        QObject::connect(form.StatusBar1, &PanelStatusBar::panelTextChanged, [&](int panel, const QString &text) {
            if (panel != 0)
                return;
            const double now = double(timer.nsecsElapsed()) / 1e6;
            if (text == QLatin1String("Searching For Files"))
                started = now;
            else if (text == QLatin1String("Creating Thumbnails") && thumbnails < 0)
                thumbnails = now;
            else if (text.startsWith(QLatin1String("Finished")) || text == QLatin1String("No Files Found"))
                finished = now;
        });
    timer.start();
    form.StartButtonClick();
    QObject::disconnect(connection);
    if (thumbnails < 0)
        thumbnails = finished;
    return {thumbnails - started, finished - thumbnails, form.ListView1->count()};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // never the user's own settings
    QCommandLineParser parser;
    parser.addHelpOption();
    const QString here = QCoreApplication::applicationDirPath();
    QCommandLineOption treeOption(QStringLiteral("tree"), QStringLiteral("Folder of the tree."), QStringLiteral("dir"),
                                  here + QStringLiteral("/bench-search-tree"));
    QCommandLineOption photosOption(QStringLiteral("photos"), QStringLiteral("Folder of the photos."),
                                    QStringLiteral("dir"), here + QStringLiteral("/bench-search-photos"));
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each contender."),
                                  QStringLiteral("n"), QStringLiteral("5"));
    parser.addOptions({treeOption, photosOption, runsOption});
    parser.process(app);
    const QString tree = QDir(parser.value(treeOption)).absolutePath();
    const QString photos = QDir(parser.value(photosOption)).absolutePath();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    if (!makeTree(tree) || !makePhotos(photos, 200))
        return 1;

    QuietUser quiet;
    setUser(&quiet);
    TSearchForm form;
    form.resize(800, 600);
    form.show();

    // The tree: "All Files" through the window, the core walk alone, readdir, find.
    QList<double> walks, thumbs, cores, plains, finds;
    int hits = 0;
    qint64 entries = 0;
    search(form, tree, 0); // warm-up: page cache, fonts
    for (int r = 0; r < runs; ++r) {
        const SearchTiming t = search(form, tree, 0);
        walks << t.walk;
        thumbs << t.thumbnails;
        hits = t.hits;
        // The two walks alternate a few times, so both meet the same load of the machine.
        qsizetype found = 0;
        for (int k = 0; k < 3; ++k) {
            QElapsedTimer timer;
            timer.start();
            found = findImageFiles(tree, searchExtensions(0)).size();
            cores << double(timer.nsecsElapsed()) / 1e6;
            timer.start();
            entries = plainWalk(QFile::encodeName(tree));
            plains << double(timer.nsecsElapsed()) / 1e6;
        }
        finds << timeFind(tree);
        std::fprintf(
            stderr,
            "run %d: walk %.0f ms, thumbnails %.0f ms, core walk %.0f ms (%lld), readdir %.0f ms, find %.0f ms\n",
            r + 1, t.walk, t.thumbnails, cores.last(), qlonglong(found), plains.last(), finds.last());
    }
    const double walk = median(walks), plain = median(plains), found = median(finds);
    std::printf("tree: %lld entries, %d hits, %d runs, platform %s\n", qlonglong(entries), hits, runs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  search walk (StartButtonClick) %10.1f ms\n", walk);
    std::printf("  core walk alone                %10.1f ms\n", median(cores));
    std::printf("  plain readdir walk             %10.1f ms\n", plain);
    std::printf("  find, ten -iname tests         %10.1f ms\n", found);
    std::printf("  thumbnail phase, %d hits   %10.1f ms\n", hits, median(thumbs));
    std::printf("  walk / readdir %.2f (goal at most 1.5), find / walk %.2f (goal at least 3)\n", walk / plain,
                found / walk);
    std::printf("  core walk / readdir %.2f, find / core walk %.2f\n", median(cores) / plain, found / median(cores));
    std::printf("  fastest: search walk %.1f ms, core walk %.1f ms, readdir %.1f ms, find %.1f ms\n",
                *std::min_element(walks.begin(), walks.end()), *std::min_element(cores.begin(), cores.end()),
                *std::min_element(plains.begin(), plains.end()), *std::min_element(finds.begin(), finds.end()));

    // 200 photographs: the thumbnail phase against the bare decoding limit at 50 x 50.
    QStringList paths;
    for (const QString &name : QDir(photos).entryList({QStringLiteral("photo*.jpg")}, QDir::Files, QDir::Name))
        paths << photos + QLatin1Char('/') + name;
    QList<double> photoThumbs, bare;
    search(form, photos, 6);
    for (int r = 0; r < runs; ++r) {
        photoThumbs << search(form, photos, 6).thumbnails;
        bare << bareLimit(paths, QSize(50, 50));
    }
    std::printf("photos: %lld JPEG photographs, tile 50x50, %d threads\n", qlonglong(paths.size()),
                QThread::idealThreadCount());
    std::printf("  thumbnail phase %10.1f ms\n  bare limit      %10.1f ms\n", median(photoThumbs), median(bare));
    std::printf("  thumbnail phase / bare limit %.2f (goal at most 1.25)\n", median(photoThumbs) / median(bare));
    std::printf("  message boxes answered: %d\n", quiet.shown);
    form.hide();
    setUser(nullptr);
    return 0;
}
