// The file commands written once for the three list windows: copy and move, delete,
// rename, properties and launch, each run against a main-window and a search-window host.

#include "fileops/attributes.h"
#include "fileops/copycommand.h"
#include "fileops/copyform.h"
#include "fileops/deletecommand.h"
#include "fileops/filecommands.h"
#include "fileops/filelayer.h"
#include "fileops/propertyform.h"
#include "fileops/renamecommand.h"
#include "fileops/trash.h"
#include "fsfixture.h"
#include "platform/error.h"
#include "scripteduser.h"
#include "shell/appstate.h"
#include "testhost.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/xattr.h>

using namespace pelorin;
using namespace pelorin::test;

// Registers HostKind with the meta-type system so the data functions can use it as a column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(pelorin::HostKind)

namespace {

// The copy dialog's script: types the path (unless null) and clicks OK.
ScriptedUser::DialogScript typePath(const QString &path)
{
    // A null path leaves the edit untouched, keeping whatever the form already shows; an empty but
    // non-null string, as in copyStopVanishedAndSameDirectory, clears it.
    return [path](QDialog &dialog) {
        // Assumes the dialog run under the name "CopyForm" is the TCopyForm instance, so its
        // widgets can be reached directly.
        auto &form = static_cast<TCopyForm &>(dialog);
        if (!path.isNull())
            form.Edit1->setText(path);
        form.OkButton->click();
    };
}

bool hasStoredAttributes(const QString &path)
{
    // With a null buffer and size 0, getxattr returns the value's length; it returns -1 when the
    // attribute is absent or the filesystem has none, so both count as not stored.
    return ::getxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB", nullptr, 0) > 0;
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<ScriptedUser> mUser;
    QString mStartDir;

    // Both paths come without a trailing slash, so callers append one where needed.
    QString src() const { return mDir->filePath(QStringLiteral("src")); }
    QString dst() const { return mDir->filePath(QStringLiteral("dst")); }

    // A host of that kind listing ten files a0.jpg..a9.jpg of src, the given rows selected.
    std::unique_ptr<TestHost> listing(HostKind kind, QList<int> selected)
    {
        // Each file holds its own name as content, e.g. a4.jpg contains "a4.jpg", so readFile
        // later shows which source landed where.
        auto host = std::make_unique<TestHost>(kind);
        for (int i = 0; i < 10; ++i) {
            const QString name = QStringLiteral("a%1.jpg").arg(i);
            writeFile(src() + QLatin1Char('/') + name, name.toUtf8());
            host->add(src(), name, selected.contains(i));
        }
        return host;
    }

private slots:
    void initTestCase()
    {
        mStartDir = workingDirectory();
        // The forms are created once for the whole run and shared by all tests, which is why init
        // resets the Remember Path box each time.
        CopyForm = new TCopyForm;
        PropertyForm = new TPropertyForm;
    }
    void cleanupTestCase()
    {
        delete CopyForm;
        delete PropertyForm;
    }

    void init()
    {
        // A new temporary directory per test; XDG_DATA_HOME points inside it so that, under the
        // freedesktop layout, the trash checked in deleteFiles stays within the test's directory.
        mDir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(src());
        qputenv("XDG_DATA_HOME", QFile::encodeName(mDir->filePath(QStringLiteral("data"))));
        appState() = AppState{};
        // CurrentDir carries a trailing slash, the same form the same-directory check in
        // copyStopVanishedAndSameDirectory types.
        appState().CurrentDir = src() + QLatin1Char('/');
        mUser = std::make_unique<ScriptedUser>();
        CopyForm->CheckBox1->setChecked(false);
    }
    void cleanup()
    {
        // Clearing the fault hook and the opener keeps an injected trash fault or a recording
        // opener from reaching later tests.
        files::setFaultHook({});
        setDesktopOpener({});
        mUser.reset();
        // Restores the directory saved in initTestCase, which renameWithDialog changes on purpose.
        setWorkingDirectory(mStartDir);
    }

    // The dialog's texts follow the mode; Remember Path keeps the last path only in the
    // main window; a missing target is offered for creation with the window's words.
    void copyDialogAndMissingTarget_data()
    {
        QTest::addColumn<HostKind>("kind");
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("finished");
        // Main rows differ from the other kinds only in the capitalisation of the question and in
        // the closing text.
        QTest::newRow("main copy") << HostKind::Main << false << QStringLiteral("Path does not exist ")
                                   << QStringLiteral("Finished Copying Files");
        QTest::newRow("main move") << HostKind::Main << true << QStringLiteral("Path does not exist ")
                                   << QStringLiteral("Finished Copying Files");
        QTest::newRow("search move") << HostKind::Search << true << QStringLiteral("Path Does Not Exist ")
                                     << QStringLiteral("Operation Completed");
        QTest::newRow("file list copy") << HostKind::FileList << false << QStringLiteral("Path Does Not Exist ")
                                        << QStringLiteral("Operation Completed");
    }
    void copyDialogAndMissingTarget()
    {
        QFETCH(HostKind, kind);
        QFETCH(bool, move);
        QFETCH(QString, question);
        QFETCH(QString, finished);
        auto host = listing(kind, {2, 5});
        // Remember Path is on with an earlier path; the test expects the dialog to show it only in
        // the main window.
        CopyForm->CheckBox1->setChecked(true);
        CopyForm->Edit1->setText(QStringLiteral("remembered"));
        QString shownPath, caption, label;
        mUser->onDialog(QStringLiteral("CopyForm"), [&](QDialog &dialog) {
            shownPath = CopyForm->Edit1->text();
            caption = dialog.windowTitle();
            label = CopyForm->Label1->text();
            // Records what the dialog showed, then types a path two levels below a target that
            // does not yet exist.
            typePath(dst() + QStringLiteral("/new/deeper"))(dialog);
        });
        // Cancel the creation first: nothing copied, the closing steps run.
        mUser->answerNext(Answer::Cancel);
        copyCommand(*host, move ? CopyMode::Move : CopyMode::Copy);
        QCOMPARE(caption, move ? QStringLiteral("Move") : QStringLiteral("Copy"));
        QCOMPARE(label, move ? QStringLiteral("Location to Move Files") : QStringLiteral("Location to Copy Files"));
        QCOMPARE(shownPath, kind == HostKind::Main ? QStringLiteral("remembered") : QString());
        // One question only: the missing path with " Create ?" appended, even though two levels
        // are missing.
        QCOMPARE(mUser->texts(), QStringList{question + dst() + QStringLiteral("/new/deeper Create ?")});
        QCOMPARE(mUser->shown.first().buttons, Buttons::OkCancel);
        QVERIFY(!QFileInfo::exists(dst()));
        QCOMPARE(host->messages, QStringList{finished});
        QCOMPARE(host->items.size(), move ? 8 : 10); // a move takes the selected items out all the same
        QCOMPARE(entries(src()).size(), 10);

        // OK creates the whole path and the files arrive.
        host = listing(kind, {2, 5});
        copyCommand(*host, move ? CopyMode::Move : CopyMode::Copy);
        QCOMPARE(entries(dst() + QStringLiteral("/new/deeper")),
                 (QStringList{QStringLiteral("a2.jpg"), QStringLiteral("a5.jpg")}));
        QCOMPARE(entries(src()).size(), move ? 8 : 10);
        QCOMPARE(host->messages, (QStringList{QStringLiteral("Copying Files"), finished}));
        // Only the main window stores the typed path back into the edit for next time.
        if (kind == HostKind::Main)
            QCOMPARE(CopyForm->Edit1->text(), dst() + QStringLiteral("/new/deeper"));
    }

    // Three of ten selected: 33, 67, 100, then 0; the busy form is entered and left once;
    // every source gets its attributes reset, a declined overwrite keeps both files.
    void copyWalkProgressAndOverwrite()
    {
        auto host = listing(HostKind::Main, {1, 4, 8});
        QDir().mkpath(dst());
        writeFile(dst() + QStringLiteral("/a4.jpg"), "old four");
        writeFile(dst() + QStringLiteral("/a8.jpg"), "old eight");
        // a1 starts read-only; the check at the end expects its copy at the target to be writable.
        QVERIFY(writeFileAttributes(src() + QStringLiteral("/a1.jpg"), attr::ReadOnly));
        mUser->onDialog(QStringLiteral("CopyForm"), typePath(dst() + QLatin1Char('/')));
        mUser->answerNext(Answer::No); // a4: keep the old one
        mUser->answerNext(Answer::Ok); // a8: replace
        copyCommand(*host, CopyMode::Move);

        // Three of ten selected: 100*1/3 shows as 33 and 100*2/3 as 67, then 100, and the bar is
        // reset to 0 after the walk.
        QCOMPARE(host->progress, (QList<int>{33, 67, 100, 0}));
        QCOMPARE(host->busyEntered, 1);
        QCOMPARE(host->busyLeft, 1);
        QCOMPARE(mUser->texts(), (QStringList{QStringLiteral("File already exists a4.jpg Overwrite ?"),
                                              QStringLiteral("File already exists a8.jpg Overwrite ?")}));
        // a1 arrived with its content even though it started read-only.
        QCOMPARE(readFile(dst() + QStringLiteral("/a1.jpg")), QByteArray("a1.jpg"));
        QCOMPARE(readFile(dst() + QStringLiteral("/a4.jpg")), QByteArray("old four"));
        QCOMPARE(readFile(src() + QStringLiteral("/a4.jpg")), QByteArray("a4.jpg"));
        QCOMPARE(readFile(dst() + QStringLiteral("/a8.jpg")), QByteArray("a8.jpg"));
        QVERIFY(!QFile::exists(src() + QStringLiteral("/a8.jpg")));
        // All three items leave the list, a4 too; its file reappears at the next listing.
        QCOMPARE(host->items.size(), 7);
        QVERIFY(!host->captions().contains(QStringLiteral("a4.jpg")));
        // The declined a4 stays at the source with ReadOnly cleared; Archive is checked only where
        // the attribute word is really stored on disk.
        const std::optional<quint16> a4 = readFileAttributes(src() + QStringLiteral("/a4.jpg"));
        QVERIFY(a4 && !(*a4 & attr::ReadOnly));
        if (hasStoredAttributes(src() + QStringLiteral("/a4.jpg")))
            QVERIFY(*a4 & attr::Archive);
        QVERIFY(QFileInfo(dst() + QStringLiteral("/a1.jpg")).permissions() & QFile::WriteOwner);
    }

    // Stop before an item ends the walk there; a vanished file is reported and the walk
    // goes on; a target that is the source directory is refused once, nothing asked.
    void copyStopVanishedAndSameDirectory()
    {
        auto host = listing(HostKind::Main, {0, 3, 6});
        mUser->onDialog(QStringLiteral("CopyForm"), typePath(dst()));
        QDir().mkpath(dst());
        host->stopOnRequest = 5; // before row 4: rows 0 and 3 are done
        copyCommand(*host, CopyMode::Copy);
        QCOMPARE(entries(dst()), (QStringList{QStringLiteral("a0.jpg"), QStringLiteral("a3.jpg")}));
        QCOMPARE(host->messages, (QStringList{QStringLiteral("Copying Files"), QStringLiteral("Process Halted"),
                                              QStringLiteral("Finished Copying Files")}));
        // No 100 appears: the walk stopped after two of three items and the bar went straight back
        // to 0.
        QCOMPARE(host->progress, (QList<int>{33, 67, 0}));

        host = listing(HostKind::Search, {1, 2});
        // a1 vanishes after the listing; the move should report it with its full path and still
        // move a2 into the dst made above.
        QFile::remove(src() + QStringLiteral("/a1.jpg"));
        copyCommand(*host, CopyMode::Move);
        QCOMPARE(mUser->texts(),
                 QStringList{QStringLiteral("Error copying file ") + src() + QStringLiteral("/a1.jpg")});
        QVERIFY(QFile::exists(dst() + QStringLiteral("/a2.jpg")));

        mUser->shown.clear();
        host = listing(HostKind::Main, {5});
        // The typed target is the source directory itself with a trailing slash, which should be
        // refused with one message and no file touched.
        mUser->onDialog(QStringLiteral("CopyForm"), typePath(src() + QLatin1Char('/')));
        copyCommand(*host, CopyMode::Move);
        QCOMPARE(mUser->texts(),
                 QStringList{QStringLiteral("Source and target directory are the same ") + src() + QLatin1Char('/')});
        QCOMPARE(readFile(src() + QStringLiteral("/a5.jpg")), QByteArray("a5.jpg"));

        // An empty path: the dialog says so and closes; nothing else happens.
        mUser->shown.clear();
        host = listing(HostKind::Main, {5});
        // An empty, non-null string, so typePath really clears the edit instead of leaving the
        // earlier path.
        mUser->onDialog(QStringLiteral("CopyForm"), typePath(QString(QLatin1String(""))));
        copyCommand(*host, CopyMode::Move);
        QCOMPARE(mUser->texts(), QStringList{QStringLiteral("No target path specified")});
        QCOMPARE(host->items.size(), 10);
        QVERIFY(host->messages.isEmpty());
    }

    // A full disk half-way through a move: the failing file stays whole at its source,
    // the old target is intact, the next file still goes.
    void moveOntoFullDisk()
    {
        SmallDisk disk("size=1m");
        PELORIN_NEED_MOUNT(disk);
        TestHost host(HostKind::Main);
        // Two MiB cannot fit on the one-megabyte disk, so the move of big.jpg should fail
        // part-way.
        writeFile(src() + QStringLiteral("/big.jpg"), QByteArray(2 * 1024 * 1024, 'b'));
        writeFile(src() + QStringLiteral("/small.jpg"), "small");
        writeFile(disk.path() + QStringLiteral("/big.jpg"), "old big");
        host.add(src(), QStringLiteral("big.jpg"), true);
        host.add(src(), QStringLiteral("small.jpg"), true);
        mUser->onDialog(QStringLiteral("CopyForm"), typePath(disk.path()));
        copyCommand(host, CopyMode::Move);
        QCOMPARE(mUser->texts(), (QStringList{QStringLiteral("File already exists big.jpg Overwrite ?"),
                                              QStringLiteral("Error Copying File big.jpg")}));
        QCOMPARE(readFile(src() + QStringLiteral("/big.jpg")).size(), 2 * 1024 * 1024);
        QCOMPARE(readFile(disk.path() + QStringLiteral("/big.jpg")), QByteArray("old big"));
        QCOMPARE(readFile(disk.path() + QStringLiteral("/small.jpg")), QByteArray("small"));
        QVERIFY(!QFile::exists(src() + QStringLiteral("/small.jpg")));
        // Exactly two entries: the failed copy leaves neither a partial file nor any other
        // leftover beside the old big.jpg.
        QCOMPARE(entries(disk.path()), (QStringList{QStringLiteral("big.jpg"), QStringLiteral("small.jpg")}));
    }

    // The listed directory removed before the command: the main window's command ends
    // with the default error box before anything happens; the search window reports each
    // file and goes on.
    void sourceDirectoryRemoved()
    {
        auto main = listing(HostKind::Main, {1});
        auto search = listing(HostKind::Search, {1, 2});
        QDir(src()).removeRecursively();
        mUser->onDialog(QStringLiteral("CopyForm"), typePath(dst()));
        // With its listed directory gone, the main window's move is expected to throw InOutError
        // before the copy dialog runs and to keep all ten items.
        QVERIFY_THROWS_EXCEPTION(InOutError, copyCommand(*main, CopyMode::Move));
        QVERIFY(mUser->dialogsRun.isEmpty());
        QCOMPARE(main->items.size(), 10);

        copyCommand(*search, CopyMode::Copy);
        // The search window first asks to create dst, then reports each missing source with its
        // full path.
        QCOMPARE(mUser->texts(),
                 (QStringList{QStringLiteral("Path Does Not Exist ") + dst() + QStringLiteral(" Create ?"),
                              QStringLiteral("Error copying file ") + src() + QStringLiteral("/a1.jpg"),
                              QStringLiteral("Error copying file ") + src() + QStringLiteral("/a2.jpg")}));
        // Despite both errors the walk ends with the window's normal completion text.
        QCOMPARE(search->messages.last(), QStringLiteral("Operation Completed"));
    }

    void deleteFiles_data()
    {
        QTest::addColumn<HostKind>("kind");
        QTest::addColumn<bool>("recycle");
        QTest::addColumn<bool>("trashed");
        QTest::addColumn<QString>("finished");
        QTest::newRow("main to trash") << HostKind::Main << true << true << QStringLiteral("Finished");
        QTest::newRow("main for good") << HostKind::Main << false << false << QStringLiteral("Finished Deleting Files");
        // A search window should not use the trash even when recycling is asked for, so the trash
        // stays empty.
        QTest::newRow("search never to trash") << HostKind::Search << true << false << QStringLiteral("Finished");
    }
    void deleteFiles()
    {
        QFETCH(HostKind, kind);
        QFETCH(bool, recycle);
        QFETCH(bool, trashed);
        QFETCH(QString, finished);
        auto host = listing(kind, {1, 3, 7});
        // Read-only and system attributes on a3 should not stop its deletion.
        QVERIFY(writeFileAttributes(src() + QStringLiteral("/a3.jpg"), attr::ReadOnly | attr::System));
        QFile::remove(src() + QStringLiteral("/a7.jpg")); // deleted by another program after the listing
        deleteCommand(*host, recycle);

        // The main window names the failing file by caption, the search window by full path.
        const QString a7 = kind == HostKind::Main ? QStringLiteral("a7.jpg") : src() + QStringLiteral("/a7.jpg");
        QCOMPARE(mUser->texts(),
                 (QStringList{QStringLiteral("Confirm File Delete"), QStringLiteral("Error Deleting File ") + a7}));
        QCOMPARE(host->messages, (QStringList{QStringLiteral("Deleting Files"), finished}));
        QCOMPARE(host->items.size(), 7);
        // Seven left on disk: a1 and a3 deleted, a7 already gone; the list drops all three, a7
        // included.
        QCOMPARE(entries(src()).size(), 7);
        const QString trash = homeTrashDirectory();
        QCOMPARE(entries(trash + QStringLiteral("/files")),
                 trashed ? (QStringList{QStringLiteral("a1.jpg"), QStringLiteral("a3.jpg")}) : QStringList{});
        if (trashed) {
            const QByteArray info = readFile(trash + QStringLiteral("/info/a3.jpg.trashinfo"));
            // The .trashinfo record must hold the file's original path; encodeName gives the bytes
            // to compare with the raw file content.
            QVERIFY2(info.contains("Path=" + QFile::encodeName(src()) + "/a3.jpg"), info.constData());
        }
    }

    // Nothing selected, a cancelled confirmation, and a file no trash takes: asked about,
    // never deleted for good without a yes.
    void deleteRefusals()
    {
        auto host = listing(HostKind::Main, {});
        deleteCommand(*host, true);
        // With no selection only the message appears and no status text is shown.
        QCOMPARE(mUser->texts(), QStringList{QStringLiteral("No Files Selected")});
        QVERIFY(host->messages.isEmpty());

        mUser->shown.clear();
        host = listing(HostKind::Main, {0});
        mUser->answerNext(Answer::Cancel);
        deleteCommand(*host, true);
        // A cancelled confirmation still shows "Deleting Files" but ends there, without a finish
        // text or any item removed.
        QCOMPARE(host->messages, QStringList{QStringLiteral("Deleting Files")});
        QCOMPARE(host->items.size(), 10);

        mUser->shown.clear();
        host = listing(HostKind::Main, {0, 1});
        files::setFaultHook(
            [](files::FaultPoint point, const QString &) { return point == files::FaultPoint::Trash ? EXDEV : 0; });
        mUser->answerNext(Answer::Ok);     // Confirm File Delete
        mUser->answerNext(Answer::Cancel); // a0: keep it
        mUser->answerNext(Answer::Ok);     // a1: delete for good
        deleteCommand(*host, true);
        QCOMPARE(mUser->texts(), (QStringList{QStringLiteral("Confirm File Delete"),
                                              QStringLiteral("Cannot move to the trash a0.jpg Delete permanently ?"),
                                              QStringLiteral("Cannot move to the trash a1.jpg Delete permanently ?")}));
        QVERIFY(QFile::exists(src() + QStringLiteral("/a0.jpg")));
        QVERIFY(!QFile::exists(src() + QStringLiteral("/a1.jpg")));
    }

    void renameWithDialog_data()
    {
        QTest::addColumn<HostKind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("main renamed") << HostKind::Main << QStringLiteral("new name.jpg") << QString();
        QTest::newRow("search renamed") << HostKind::Search << QStringLiteral("new name.jpg") << QString();
        // Renaming to another existing file and renaming a file to its own name both report the
        // same existing-file error.
        QTest::newRow("exists") << HostKind::Main << QStringLiteral("a3.jpg")
                                << QStringLiteral("File Already Exists a3.jpg");
        QTest::newRow("same name") << HostKind::Search << QStringLiteral("a1.jpg")
                                   << QStringLiteral("File Already Exists a1.jpg");
        QTest::newRow("empty") << HostKind::Main << QString() << QStringLiteral("No Name Provided");
        // A name with slashes into a directory that does not exist makes the rename itself fail.
        QTest::newRow("refused") << HostKind::Main << QStringLiteral("no/such/dir.jpg")
                                 << QStringLiteral("Cannot Rename File");
    }
    void renameWithDialog()
    {
        QFETCH(HostKind, kind);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        auto host = listing(kind, {1, 4}); // only the first selected one is renamed
        // With the working directory away from src, both kinds are still expected to rename inside
        // src.
        setWorkingDirectory(mDir->path()); // the search window's rename does not depend on it
        QString label;
        mUser->onDialog(QStringLiteral("RenameForm"), [&](QDialog &dialog) {
            // The dialog's label shows the plain name in the main window and the full path in the
            // search window.
            label = dialog.findChild<QLabel *>(QStringLiteral("Label2"))->text();
            dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(typed);
            dialog.accept();
        });
        renameCommand(*host);
        // items[1] keeps the full path it had when listed, so it still names the old file after
        // the rename.
        const QString old = host->items[1].path;
        QCOMPARE(label, kind == HostKind::Main ? QStringLiteral("a1.jpg") : old);
        if (!error.isEmpty()) {
            QCOMPARE(mUser->texts(), QStringList{error});
            QCOMPARE(readFile(old), QByteArray("a1.jpg"));
            return;
        }
        QVERIFY(mUser->texts().isEmpty());
        QCOMPARE(readFile(src() + QLatin1Char('/') + typed), QByteArray("a1.jpg"));
        QVERIFY(!QFile::exists(old));
        QCOMPARE(host->items[1].caption, kind == HostKind::Main ? typed : src() + QLatin1Char('/') + typed);
        QCOMPARE(host->items[4].caption,
                 kind == HostKind::Main ? QStringLiteral("a4.jpg") : src() + QStringLiteral("/a4.jpg"));
        QCOMPARE(host->messages.last(), QStringLiteral("File Renamed"));
        // Only the main window also shows "Rename File".
        QCOMPARE(host->messages.contains(QStringLiteral("Rename File")), kind == HostKind::Main);
    }

    void renameInPlace()
    {
        auto host = listing(HostKind::Main, {});
        renameInPlaceCommand(*host, 2, QStringLiteral("a2.jpg")); // Enter without a change
        renameInPlaceCommand(*host, 2, QString());
        // A name reaching into a missing subdirectory fails; the quoted name on the next line
        // succeeds, quotes kept literally.
        renameInPlaceCommand(*host, 2, QStringLiteral("missing/x.jpg"));
        renameInPlaceCommand(*host, 2, QStringLiteral("b2 \"quoted\".jpg"));
        // Three refusals in call order: the unchanged name counts as an existing file, while the
        // last rename shows no error.
        QCOMPARE(mUser->texts(),
                 (QStringList{QStringLiteral("File Already Exists a2.jpg"), QStringLiteral("No Name Provided"),
                              QStringLiteral("Error Renaming File")}));
        QCOMPARE(host->items[2].caption, QStringLiteral("b2 \"quoted\".jpg"));
        QCOMPARE(readFile(src() + QStringLiteral("/b2 \"quoted\".jpg")), QByteArray("a2.jpg"));
        QCOMPARE(host->messages.last(), QStringLiteral("File Renamed"));

        mUser->shown.clear();
        auto search = listing(HostKind::Search, {});
        // In the search window the typed text is a full path: into a missing directory it fails,
        // while dst + ".jpg", a new file beside src, succeeds and becomes the caption.
        renameInPlaceCommand(*search, 3, mDir->filePath(QStringLiteral("missing/x.jpg")));
        renameInPlaceCommand(*search, 3, dst() + QStringLiteral(".jpg"));
        QCOMPARE(mUser->texts(), QStringList{QStringLiteral("Cannot Rename File")});
        QCOMPARE(search->items[3].caption, dst() + QStringLiteral(".jpg"));
        // The search window's in-place rename shows no status text.
        QVERIFY(search->messages.isEmpty());
    }

    // Properties: size in bytes, directory, the four boxes; the word is written only when
    // it changed and every other bit is kept.
    void properties()
    {
        TestHost host(HostKind::Search);
        const QString file = src() + QStringLiteral("/p.jpg");
        // 1234 bytes so the size label can be checked as a plain byte count.
        writeFile(file, QByteArray(1234, 'p'));
        host.add(src(), QStringLiteral("p.jpg"), true);

        mUser->onDialog(QStringLiteral("PropertyForm"), [](QDialog &dialog) { dialog.accept(); });
        propertiesCommand(host);
        QCOMPARE(PropertyForm->SizeLabel->text(), QStringLiteral("1234"));
        QCOMPARE(PropertyForm->FileLabel->text(), QStringLiteral("p.jpg"));
        QCOMPARE(PropertyForm->DirLabel->text(), src() + QLatin1Char('/'));
        QVERIFY(!hasStoredAttributes(file)); // nothing changed, nothing written
        QCOMPARE(host.messages, QStringList{QStringLiteral("File Attributes Changed")});

        // Needs extended attributes on this filesystem; 0x400 is an extra bit that no box shows,
        // checked below to survive the write.
        if (!writeFileAttributes(file, attr::ReadOnly | attr::Hidden | 0x400))
            QSKIP("no extended attributes here");
        mUser->onDialog(QStringLiteral("PropertyForm"), [](QDialog &dialog) {
            auto &form = static_cast<TPropertyForm &>(dialog);
            QVERIFY(form.readonly->isChecked() && form.hidden->isChecked());
            QVERIFY(!form.archive->isChecked() && !form.system->isChecked());
            form.readonly->setChecked(false);
            form.archive->setChecked(true);
            dialog.accept();
        });
        propertiesCommand(host);
        // ReadOnly cleared and Archive set by the form, Hidden and the extra bit kept as they
        // were.
        QCOMPARE(readFileAttributes(file), std::optional<quint16>(attr::Hidden | attr::Archive | 0x400));
        // Clearing ReadOnly also gives the owner write permission.
        QVERIFY(QFileInfo(file).permissions() & QFile::WriteOwner);

        TestHost main(HostKind::Main);
        main.add(src(), QStringLiteral("gone.jpg"), true);
        // A selected file that does not exist makes the main window's command throw InOutError.
        QVERIFY_THROWS_EXCEPTION(InOutError, propertiesCommand(main));
        main.items[0] = {QStringLiteral("p.jpg"), file, true};
        // A rejected dialog writes nothing and shows no status text.
        mUser->onDialog(QStringLiteral("PropertyForm"), [](QDialog &dialog) { dialog.reject(); });
        propertiesCommand(main);
        QVERIFY(main.messages.isEmpty());
    }

    void launch_data()
    {
        QTest::addColumn<HostKind>("kind");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("main") << HostKind::Main << QStringList{QStringLiteral("Checking File Association")};
        QTest::newRow("search") << HostKind::Search << QStringList{};
        QTest::newRow("file list") << HostKind::FileList << QStringList{QStringLiteral("Checking File Association")};
    }
    void launch()
    {
        QFETCH(HostKind, kind);
        QFETCH(QStringList, messages);
        QStringList opened;
        setDesktopOpener([&opened](const QString &path) { opened << path; });
        auto host = listing(kind, {});
        launchCommand(*host);
        // With nothing selected, nothing is opened and no text is shown.
        QVERIFY(opened.isEmpty() && host->messages.isEmpty());
        // Rows 6 and 8 selected: only the first one is opened.
        host->items[6].selected = host->items[8].selected = true;
        launchCommand(*host);
        QCOMPARE(opened, QStringList{src() + QStringLiteral("/a6.jpg")});
        // Main and file-list windows show "Checking File Association"; the search window shows
        // nothing.
        QCOMPARE(host->messages, messages);
    }
};

QTEST_MAIN(TestFileCommands)
#include "test_filecommands.moc"
