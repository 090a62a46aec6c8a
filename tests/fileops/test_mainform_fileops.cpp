// The main window's file management handlers: the mode by sender, the file count after a
// move or delete, the in-place rename, and the directory commands on the tree.

#include "browse/imagelistview.h"
#include "fileops/copyform.h"
#include "fileops/drivedialog.h"
#include "fileops/filecommands.h"
#include "fileops/trash.h"
#include "fsfixture.h"
#include "mainformfixture.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "shell/appstate.h"
#include "shell/dirtree.h"
#include "shell/mainform.h"

#include <QAction>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::test;

// Each test builds a new main form over an empty temporary directory, with a scripted user for
// dialogs and messages. The desktop opener is replaced so opened paths are only recorded.
class TestMainFormFileOps : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedUser> mUser;
    std::unique_ptr<TMainForm> mForm;
    std::unique_ptr<QTemporaryDir> mDir;
    // The working directory at start, restored in init and cleanup because the directory commands
    // change it.
    QString mStartDir;
    // Paths the replaced desktop opener was asked to open, in order.
    QStringList mOpened;

    // Ends with a slash, the form the main window uses for its current directory, as the checks on
    // appState().CurrentDir show.
    QString dir() const { return mDir->path() + QLatin1Char('/'); }
    // Section 1 of the header carries the file count text, such as "4 Files".
    QString headerCount() const { return mForm->HeaderControl1->model()->headerData(1, Qt::Horizontal).toString(); }
    // Real Ctrl-clicks on the inner list view, so the selection handlers run as they do for a
    // person; the form must be shown for the clicks to land.
    void select(QList<int> rows)
    {
        // As a person does it: Ctrl and a click on each item.
        auto *view = mForm->ListView1->findChild<QListView *>();
        view->clearSelection();
        for (int row : rows)
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              view->visualRect(view->model()->index(row, 0)).center());
        QCOMPARE(mForm->ListView1->selectedRows(), rows);
    }
    // Selects the items with these captions.
    void selectNames(QStringList names)
    {
        QList<int> rows;
        for (int row = 0; row < mForm->ListView1->count(); ++row)
            if (names.contains(mForm->ListView1->caption(row)))
                rows << row;
        select(rows);
    }
    // Each file's content is its own name. Setting the tree's directory fills the list, and the
    // count must match the files written.
    void list(QStringList names)
    {
        for (const QString &name : names)
            writeFile(dir() + name, name.toUtf8());
        mForm->DirTree1->setDirectory(mDir->path());
        QCOMPARE(mForm->ListView1->count(), names.size());
    }

private slots:
    // The copy form and the drive dialog are globals shared by all tests, so they are made once
    // here and deleted in cleanupTestCase.
    void initTestCase()
    {
        mStartDir = workingDirectory();
        CopyForm = new TCopyForm;
        DriveDialog = new TDriveDialog;
    }
    void cleanupTestCase()
    {
        delete CopyForm;
        delete DriveDialog;
    }

    // Settings and application state are reset, and the trash is redirected to .data inside the
    // temporary directory, so each test starts alike.
    void init()
    {
        isolateSettings();
        appState() = AppState{};
        setWorkingDirectory(mStartDir);
        mDir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(mDir->filePath(QStringLiteral(".data"))));
        mUser = std::make_unique<ScriptedUser>();
        mForm = std::make_unique<TMainForm>();
        mForm->NoThumbs1->setChecked(true);
        mForm->show();
        mOpened.clear();
        setDesktopOpener([this](const QString &path) { mOpened << path; });
    }
    // The opener is cleared and the form destroyed before the scripted user, and the working
    // directory is restored last.
    void cleanup()
    {
        setDesktopOpener({});
        mForm.reset();
        mUser.reset();
        setWorkingDirectory(mStartDir);
    }

    // Each of the six controls opens the dialog as Copy or Move.
    void modeBySender()
    {
        list({QStringLiteral("a.bmp")});
        select({0});
        QStringList captions;
        mUser->onDialog(QStringLiteral("CopyForm"), [&](QDialog &dialog) {
            captions << dialog.windowTitle();
            dialog.reject();
        });
        mForm->MoveButton->click();
        mForm->CopyButton->click();
        for (QAction *action : {mForm->Move1, mForm->Copy1, mForm->Move2, mForm->Copy2})
            action->trigger();
        QCOMPARE(captions, (QStringList{QStringLiteral("Move"), QStringLiteral("Copy"), QStringLiteral("Move"),
                                        QStringLiteral("Copy"), QStringLiteral("Move"), QStringLiteral("Copy")}));
    }

    // A move takes the moved items out of the list and the count in the header drops;
    // a delete to the trash does the same; the window is usable afterwards.
    void moveAndDeleteUpdateTheList()
    {
        // The target directory does not exist. The only message is the question about creating it,
        // and both files then sit in it.
        list({QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("c.bmp"), QStringLiteral("d.bmp")});
        QCOMPARE(headerCount(), QStringLiteral("4 Files"));
        selectNames({QStringLiteral("a.bmp"), QStringLiteral("c.bmp")});
        mUser->onDialog(QStringLiteral("CopyForm"), [this](QDialog &dialog) {
            CopyForm->Edit1->setText(dir() + QStringLiteral("moved"));
            CopyForm->OkButton->click();
            Q_UNUSED(dialog);
        });
        mForm->Move1->trigger();
        QCOMPARE(mUser->texts(),
                 QStringList{QStringLiteral("Path does not exist ") + dir() + QStringLiteral("moved Create ?")});
        QCOMPARE(headerCount(), QStringLiteral("2 Files"));
        QCOMPARE(mForm->statusText(1), QStringLiteral("Finished Copying Files"));
        QCOMPARE(entries(dir() + QStringLiteral("moved")),
                 (QStringList{QStringLiteral("a.bmp"), QStringLiteral("c.bmp")}));
        QVERIFY(mForm->ListView1->isEnabled());

        // With RecycleFiles1 checked, Delete1 sends the file to the trash redirected in init. The
        // header then uses the singular "1 File".
        mForm->RecycleFiles1->setChecked(true);
        selectNames({QStringLiteral("d.bmp")});
        mForm->Delete1->trigger();
        QCOMPARE(headerCount(), QStringLiteral("1 File"));
        QCOMPARE(mForm->ListView1->caption(0), QStringLiteral("b.bmp"));
        QCOMPARE(entries(homeTrashDirectory() + QStringLiteral("/files")), QStringList{QStringLiteral("d.bmp")});
    }

    // The edit signal is emitted directly. A name that already exists is refused with a message,
    // and the caption goes back to a.bmp.
    void renameInPlace()
    {
        list({QStringLiteral("a.bmp"), QStringLiteral("b.bmp")});
        emit mForm->ListView1->captionEdited(0, QStringLiteral("b.bmp"));
        QCOMPARE(mUser->texts(), QStringList{QStringLiteral("File Already Exists b.bmp")});
        QCOMPARE(mForm->ListView1->caption(0), QStringLiteral("a.bmp"));
        emit mForm->ListView1->captionEdited(0, QStringLiteral("Ä new.bmp"));
        const QStringList captions{mForm->ListView1->caption(0), mForm->ListView1->caption(1)};
        // The new caption may move to another row, so both rows are checked.
        QVERIFY(captions.contains(QStringLiteral("Ä new.bmp")) && !captions.contains(QStringLiteral("a.bmp")));
        QVERIFY(QFile::exists(dir() + QStringLiteral("Ä new.bmp")));
        QCOMPARE(mForm->statusText(1), QStringLiteral("File Renamed"));
    }

    void createDirectory()
    {
        list({});
        QString shownPath;
        // Queues a handler for the next create-directory dialog that records the shown path, types
        // the name and accepts.
        auto typeName = [&](const QString &name) {
            mUser->onDialog(QStringLiteral("CreateDirectoryForm"), [&shownPath, name](QDialog &dialog) {
                shownPath = dialog.findChild<QLabel *>(QStringLiteral("PathLabel"))->text();
                dialog.findChild<QLineEdit *>(QStringLiteral("PathEdit"))->setText(name);
                dialog.accept();
            });
        };
        typeName(QStringLiteral("new one"));
        mForm->CreateDirectory1->trigger();
        QCOMPARE(shownPath, dir());
        QVERIFY(QFileInfo(dir() + QStringLiteral("new one")).isDir());
        QCOMPARE(mForm->statusText(1), QStringLiteral("Directory Created"));
        // QTRY_VERIFY is needed because the file system model picks up the new directory
        // asynchronously.
        QTRY_VERIFY(mForm->DirTree1->fileSystemModel()->index(dir() + QStringLiteral("new one")).isValid());
        QVERIFY(mForm->DirTree1->isExpanded(mForm->DirTree1->currentIndex()));

        // The first handler is still in place, so this trigger types "new one" again and fails
        // because it exists. The empty name then gives the second message.
        mForm->CreateDirectory2->trigger();
        typeName(QString());
        mForm->CreateDirectory2->trigger();
        QCOMPARE(mUser->texts(),
                 (QStringList{QStringLiteral("Cannot Create Directory ") + dir() + QStringLiteral("new one"),
                              QStringLiteral("No Directory Name Specified")}));
    }

    // A tree goes to the trash in one piece and its parent becomes current; the root, the
    // home directory and mount points are refused.
    void deleteDirectory()
    {
        // The first confirmation is answered Cancel and the tree stays; the second goes through,
        // and both confirmations are recorded.
        QDir().mkpath(dir() + QStringLiteral("tree/sub"));
        writeFile(dir() + QStringLiteral("tree/sub/x.bmp"), "x");
        writeFile(dir() + QStringLiteral("keep.bmp"), "k");
        mForm->DirTree1->setDirectory(dir() + QStringLiteral("tree"));
        QCOMPARE(workingDirectory(), dir() + QStringLiteral("tree"));
        mForm->RecycleFiles1->setChecked(true);
        mUser->answerNext(Answer::Cancel);
        mForm->Delete3->trigger();
        QVERIFY(QFileInfo::exists(dir() + QStringLiteral("tree")));

        mForm->Delete3->trigger();
        QVERIFY(!QFileInfo::exists(dir() + QStringLiteral("tree")));
        // The trash keeps the tree whole under files/tree.
        QCOMPARE(readFile(homeTrashDirectory() + QStringLiteral("/files/tree/sub/x.bmp")), QByteArray("x"));
        QCOMPARE(appState().CurrentDir, dir());
        QCOMPARE(mForm->ListView1->caption(0), QStringLiteral("keep.bmp"));
        QCOMPARE(mUser->texts(),
                 (QStringList{QStringLiteral("Confirm Directory Delete"), QStringLiteral("Confirm Directory Delete")}));

        // For good, with the tree's own directory as the working directory.
        QDir().mkpath(dir() + QStringLiteral("gone/a/b"));
        mForm->DirTree1->setDirectory(dir() + QStringLiteral("gone/a"));
        mForm->RecycleFiles1->setChecked(false);
        mForm->Delete3->trigger();
        QVERIFY(!QFileInfo::exists(dir() + QStringLiteral("gone/a")));
        // The deleted directory was the current one, so its parent, with a trailing slash, becomes
        // current.
        QCOMPARE(appState().CurrentDir, dir() + QStringLiteral("gone/"));

        mUser->shown.clear();
        // The root is refused with a message, before anything is removed.
        mForm->DirTree1->setDirectory(QStringLiteral("/"));
        mForm->Delete3->trigger();
        QCOMPARE(mUser->texts().last(), QStringLiteral("Cannot delete the root directory /"));
    }

    // The header's sections: drive details (never changing the directory) and the folder
    // opened on the desktop, as Explore does.
    void headerAndExplore()
    {
        // Section 0 shows the drive details without changing the current directory. Section 1 and
        // Explore2 each open the directory, hence two entries.
        list({QStringLiteral("a.bmp")});
        QString shownPath, used;
        mUser->onDialog(QStringLiteral("DriveDialog"), [&](QDialog &dialog) {
            shownPath = dialog.findChild<QLabel *>(QStringLiteral("Path"))->text();
            used = dialog.findChild<QLabel *>(QStringLiteral("Used"))->text();
            dialog.accept();
        });
        emit mForm->HeaderControl1->sectionClicked(0);
        QCOMPARE(shownPath, mDir->path());
        QVERIFY(used.endsWith(QStringLiteral(" KBytes")));
        QCOMPARE(mForm->statusText(1), QStringLiteral("Drive Details"));
        QCOMPARE(appState().CurrentDir, dir());

        emit mForm->HeaderControl1->sectionClicked(1);
        mForm->Explore2->trigger();
        QCOMPARE(mOpened, (QStringList{dir(), dir()}));
        QCOMPARE(mForm->statusText(1), QStringLiteral("Exploring Directory"));

        select({0});
        // LaunchApp1 opens the selected file itself.
        mForm->LaunchApp1->trigger();
        QCOMPARE(mOpened.last(), dir() + QStringLiteral("a.bmp"));
    }
};

// A full application is needed because the tests create and show widgets.
QTEST_MAIN(TestMainFormFileOps)
#include "test_mainform_fileops.moc"
