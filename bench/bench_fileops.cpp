// Copy, move and delete speed of the main window's commands on 200 photographs (about
// 1 GB), beside cp and mv on the same files in the same run.
//
// The photographs are made from the JPEG wallpapers under /usr/share/backgrounds and
// /usr/share/wallpapers (Debian's mate-backgrounds and plasma-workspace-wallpapers): each
// file holds wallpaper bytes up to 5 MB. Everything happens in one temporary directory
// on the file system of $TMPDIR (or /tmp); the trash is a private one on that file
// system. The sources are read once before timing so that both sides copy from the page
// cache, and the written data is synced between runs and the disk given two seconds to
// settle (not timed). Each figure is the
// median of five runs, ours and the other tool taking turns to go first.
//
// Goals: Copy at most 1.1 times cp; Move of the same files within one file system and
// Delete to the trash each under 1 s.

#include "browse/imagelistview.h"
#include "fileops/copyform.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "shell/appstate.h"
#include "shell/dirtree.h"
#include "shell/mainform.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace pelorin;

namespace {

constexpr int kFiles = 200;
constexpr qint64 kFileSize = 5 * 1024 * 1024;
constexpr int kRounds = 5;

QByteArray photographBytes()
{
    QByteArray bytes;
    for (const char *root : {"/usr/share/backgrounds", "/usr/share/wallpapers"}) {
        QDirIterator it(QString::fromLatin1(root), {QStringLiteral("*.jpg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext() && bytes.size() < 64 * 1024 * 1024) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
    }
    return bytes;
}

bool makePhotographs(const QString &dir)
{
    const QByteArray bytes = photographBytes();
    if (bytes.size() < kFileSize)
        return false;
    QDir().mkpath(dir);
    for (int i = 0; i < kFiles; ++i) {
        QFile file(dir + QStringLiteral("/photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const qint64 start = (qint64(i) * 7919 * 1024) % (bytes.size() - kFileSize);
        file.write(bytes.constData() + start, kFileSize);
    }
    return true;
}

QStringList photographs(const QString &dir)
{
    QStringList paths;
    for (const QString &name : QDir(dir).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths << dir + QLatin1Char('/') + name;
    return paths;
}

void warm(const QString &dir)
{
    for (const QString &path : photographs(dir)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            while (!file.read(1 << 20).isEmpty()) {
            }
    }
}

double runTool(const QString &program, QStringList arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return seconds;
}

// Flushes what earlier runs wrote and lets the disk settle, so a run does not pay for
// the write-back of the one before it.
void settle()
{
    ::sync();
    QThread::sleep(2);
}

double minimum(const QList<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

class Bench
{
public:
    explicit Bench(const QString &root) : mRoot(root)
    {
        CopyForm = new TCopyForm;
        mForm = std::make_unique<TMainForm>();
        mForm->NoThumbs1->setChecked(true);
        appState().ExtFilter = QStringLiteral("jpg");
    }
    ~Bench()
    {
        mForm.reset();
        delete CopyForm;
        CopyForm = nullptr;
    }

    // Lists dir, selects every file and runs the action with the copy dialog answered.
    double run(const QString &dir, QAction *action, const QString &target)
    {
        mForm->DirTree1->setDirectory(dir);
        mForm->UpdateListbox(); // also when dir was current already
        mForm->ListView1->selectAll();
        if (mForm->ListView1->selectedRows().size() != kFiles)
            std::fprintf(stderr, "bench_fileops: %lld files listed in %s\n", qlonglong(mForm->ListView1->count()),
                         qPrintable(dir));
        mUser.onDialog(QStringLiteral("CopyForm"), [target](QDialog &) {
            CopyForm->Edit1->setText(target);
            CopyForm->OkButton->click();
        });
        QElapsedTimer timer;
        timer.start();
        action->trigger();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!mUser.shown.isEmpty() && mUser.shown.last().kind == MessageKind::Error)
            std::fprintf(stderr, "message: %s\n", qPrintable(mUser.shown.last().text));
        mUser.shown.clear();
        return seconds;
    }
    TMainForm &form() { return *mForm; }
    test::ScriptedUser &user() { return mUser; }

private:
    QString mRoot;
    test::ScriptedUser mUser;
    std::unique_ptr<TMainForm> mForm;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    const QString src = root.filePath(QStringLiteral("src"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    if (!makePhotographs(src)) {
        std::fputs("bench_fileops: no photographs (install mate-backgrounds or plasma-workspace-wallpapers)\n", stderr);
        return 1;
    }
    std::printf("%d files of %lld bytes (%.2f GB) in %s\n", kFiles, kFileSize, kFiles * kFileSize / 1e9,
                qPrintable(root.path()));
    Bench bench(root.path());

    // The order alternates between rounds, and each run's copies are removed before the
    // next run starts: a second gigabyte written while the first is still cached runs
    // several times slower here whichever tool writes it.
    QList<double> ours, cp;
    for (int round = 0; round < kRounds; ++round) {
        const QString target = root.filePath(QStringLiteral("copy"));
        auto runOurs = [&] {
            QDir().mkpath(target);
            settle();
            warm(src);
            ours << bench.run(src, bench.form().Copy1, target);
            QDir(target).removeRecursively();
        };
        auto runCp = [&] {
            QDir().mkpath(target);
            settle();
            warm(src);
            cp << runTool(QStringLiteral("cp"),
                          QStringList{QStringLiteral("--")} + photographs(src) + QStringList{target});
            QDir(target).removeRecursively();
        };
        if (round % 2 == 0) {
            runOurs();
            runCp();
        } else {
            runCp();
            runOurs();
        }
    }
    ::sync();
    for (int round = 0; round < kRounds; ++round)
        std::printf("  round %d: Copy1Click %.3f s, cp %.3f s\n", round + 1, ours[round], cp[round]);
    const double copyRatio = median(ours) / median(cp);
    std::printf("copy   Copy1Click %.3f s   cp %.3f s   ratio %.2f (goal <= 1.10); fastest %.3f s against %.3f s\n",
                median(ours), median(cp), copyRatio, minimum(ours), minimum(cp));

    // Replacing: every file exists in the target, each question is answered OK, and each
    // copy is flushed before it takes the old file's place (cp overwrites in place).
    {
        const QString there = root.filePath(QStringLiteral("replace"));
        QDir().mkpath(there);
        runTool(QStringLiteral("cp"), QStringList{QStringLiteral("--")} + photographs(src) + QStringList{there});
        ::sync();
        warm(src);
        const double replace = bench.run(src, bench.form().Copy1, there);
        ::sync();
        warm(src);
        const double cpReplace =
            runTool(QStringLiteral("cp"), QStringList{QStringLiteral("--")} + photographs(src) + QStringList{there});
        std::printf("replace Copy1Click %.3f s (flushed)   cp %.3f s (in place)\n", replace, cpReplace);
        QDir(there).removeRecursively();
        ::sync();
    }

    QList<double> moveOurs, moveMv;
    for (int round = 0; round < 3; ++round) {
        const QString there = root.filePath(QStringLiteral("moved"));
        QDir().mkpath(there);
        moveOurs << bench.run(src, bench.form().Move1, there);
        QDir().mkpath(src);
        moveMv << runTool(QStringLiteral("mv"),
                          QStringList{QStringLiteral("--")} + photographs(there) + QStringList{src});
    }
    std::printf("move   Move1 %.3f s   mv %.3f s   (goal < 1 s)\n", median(moveOurs), median(moveMv));

    bench.form().RecycleFiles1->setChecked(true);
    bench.form().DirTree1->setDirectory(src);
    bench.form().UpdateListbox();
    bench.form().ListView1->selectAll();
    QElapsedTimer timer;
    timer.start();
    bench.form().Delete1->trigger();
    const double trash = timer.nsecsElapsed() / 1e9;
    const qsizetype trashed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files"))
            .entryList(QDir::Files)
            .size();
    std::printf("trash  Delete1 %.3f s for %lld files   (goal < 1 s)\n", trash, qlonglong(trashed));
    const bool ok = copyRatio <= 1.10 && median(moveOurs) < 1.0 && trash < 1.0 && trashed == kFiles;
    return ok ? 0 : 1;
}
