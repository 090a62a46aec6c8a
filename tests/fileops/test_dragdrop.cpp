/*
 * Tests dragging between the main window's directory tree, its image list, the search window's hit
 * list and the file-list window. Setup matches the file-list tests: fresh settings and state, a
 * scripted user, all three windows, and the globals set to the search and file-list windows.
 * DirTree1DragOver decides from the drag source and its mime data whether the tree accepts a drag,
 * and DirTreeDragDrop handles a drop on a directory. The ChooseForm dialog then asks copy, move or
 * cancel; the scripted user answers it and records each dialog run.
 */
#include "browse/imagelistview.h"
#include "filelist/filelistform.h"
#include "fileops/chooseform.h"
#include "mainformfixture.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "search/hitlistview.h"
#include "search/searchform.h"
#include "shell/appstate.h"
#include "shell/dirtree.h"
#include "shell/mainform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace pelorin;

class TestDragDrop : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    std::unique_ptr<TMainForm> mMain;
    std::unique_ptr<TSearchForm> mSearch;
    std::unique_ptr<TFileListForm> mList;
    QString mStart;

    // The first item view inside the main list is the object that drags out of that list come
    // from.
    QObject *mainListView() const { return mMain->ListView1->findChildren<QAbstractItemView *>().first(); }

private slots:
    void initTestCase() { mStart = workingDirectory(); }

    void init()
    {
        test::isolateSettings();
        appState() = AppState{};
        mUser = std::make_unique<test::ScriptedUser>();
        mMain = std::make_unique<TMainForm>();
        mSearch = std::make_unique<TSearchForm>();
        mList = std::make_unique<TFileListForm>();
        SearchForm = mSearch.get();
        FileListForm = mList.get();
    }

    void cleanup()
    {
        SearchForm = nullptr;
        FileListForm = nullptr;
        mList.reset();
        mSearch.reset();
        mMain.reset();
        mUser.reset();
        setWorkingDirectory(mStart);
    }

    // The tree takes the three lists and other programs' files, nothing else.
    void treeTakesTheThreeListsAndFiles()
    {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("https://example.org/a.jpg"))});
        QMimeData text;
        text.setText(QStringLiteral("a.jpg"));
        // Plain text is accepted from any of the three lists, so the source decides here, not the
        // payload.
        QVERIFY(mMain->DirTree1DragOver(mainListView(), &text));
        QVERIFY(mMain->DirTree1DragOver(mSearch->ListView1, &text));
        QVERIFY(mMain->DirTree1DragOver(mList->ListView1, &text));
        // File URLs coming from the tree itself are still refused.
        QVERIFY(!mMain->DirTree1DragOver(mMain->DirTree1, &files)); // the tree itself
        QVERIFY(!mMain->DirTree1DragOver(mSearch->PathEdit, &text));
        // A null source stands for another program; then only local file URLs are accepted, not
        // web URLs or plain text.
        QVERIFY(mMain->DirTree1DragOver(nullptr, &files));
        QVERIFY(!mMain->DirTree1DragOver(nullptr, &web));
        QVERIFY(!mMain->DirTree1DragOver(nullptr, &text));
    }

    // Items dragged out of any list name their files as file URIs, for other programs.
    void dragsCarryFileUris()
    {
        appState().CurrentDir = QStringLiteral("/pics/");
        mMain->ListView1->addItem(QStringLiteral("a b.bmp"), -1);
        auto *mainView = static_cast<QAbstractItemView *>(mainListView());
        // The caller owns the mime data the model returns, hence the unique_ptr.
        std::unique_ptr<QMimeData> fromMain(mainView->model()->mimeData({mainView->model()->index(0, 0)}));
        // The URL is CurrentDir joined with the caption, and the space in the name is kept.
        QCOMPARE(fromMain->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/pics/a b.bmp"))});

        // A newline in the stored path survives into the file URL unchanged.
        mSearch->ListView1->addItem(QStringLiteral("/x/new\nline.gif"), QString(), QString());
        QAbstractItemModel *model = mSearch->ListView1->model();
        std::unique_ptr<QMimeData> fromSearch(model->mimeData({model->index(0, 0)}));
        QCOMPARE(fromSearch->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/x/new\nline.gif"))});
    }

    // Main-list items on the current directory's own node would each be their own target.
    void mainListOnItsOwnDirectoryIsRefused()
    {
        appState().CurrentDir = QStringLiteral("/some/dir/");
        mMain->ListView1->addItem(QStringLiteral("a.bmp"), -1);
        mMain->ListView1->selectAll();
        // Dropping on the current directory itself is refused with a message before any dialog,
        // and the list keeps its item.
        mMain->DirTreeDragDrop(mainListView(), {}, QStringLiteral("/some/dir/"));
        QCOMPARE(mUser->texts(), QStringList{QStringLiteral("Files Are Already In This Directory")});
        QVERIFY(mUser->dialogsRun.isEmpty());
        QCOMPARE(mMain->ListView1->count(), 1);
    }

    void cancelDoesNothing()
    {
        appState().CurrentDir = QStringLiteral("/some/dir/");
        mSearch->ListView1->addItem(QStringLiteral("/x/a.bmp"), QString(), QString());
        mSearch->ListView1->selectAll();
        mUser->onDialog(QStringLiteral("ChooseForm"), [](QDialog &dialog) {
            auto &chooser = static_cast<TChooseForm &>(dialog);
            QCOMPARE(chooser.windowTitle(), QStringLiteral("Options"));
            QCOMPARE(chooser.size(), QSize(292, 78));
            chooser.CancelButton->click();
        });
        // Captured so the test can show that a cancelled drop leaves the status message untouched.
        const QString before = mMain->message();
        mMain->DirTreeDragDrop(mSearch->ListView1, {}, QStringLiteral("/target/"));
        QCOMPARE(mUser->dialogsRun, QStringList{QStringLiteral("ChooseForm")});
        QVERIFY(mUser->shown.isEmpty());
        QCOMPARE(mMain->message(), before);
        QCOMPARE(mSearch->ListView1->count(), 1);
    }

    // Files from another program dropped on a node of the tree reach the drop handler
    // once the drop's own event is over; it asks copy or move first.
    void dropOnTheTreeReachesTheHandler()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("target")));
        mMain->show();
        mMain->DirTree1->setDirectory(dir.path());
        // The file system model loads in the background, so the test waits until the target node
        // exists.
        QTRY_VERIFY(mMain->DirTree1->fileSystemModel()->index(dir.path() + QStringLiteral("/target")).isValid());
        const QModelIndex node = mMain->DirTree1->fileSystemModel()->index(dir.path() + QStringLiteral("/target"));
        mMain->DirTree1->scrollTo(node);
        // After scrolling, the test waits until the node has a real on-screen rectangle to drop
        // on.
        QTRY_VERIFY(mMain->DirTree1->visualRect(node).isValid());
        const QPoint at = mMain->DirTree1->visualRect(node).center();

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dir.path() + QStringLiteral("/a.jpg"))});
        QWidget *viewport = mMain->DirTree1->viewport();
        // The viewport must accept the enter event before it will take the drop.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QVERIFY(drop.isAccepted());
        // The directory taken from the node under the drop point ends with a slash.
        QCOMPARE(mMain->DirTree1->dropTargetDirectory(), dir.path() + QStringLiteral("/target/"));
        // The handler runs only after the drop event has returned, so the dialog run is polled.
        QTRY_COMPARE(mUser->dialogsRun, QStringList{QStringLiteral("ChooseForm")});
        QVERIFY(mUser->shown.isEmpty()); // cancelled: nothing copied, nothing said
    }

    void chooserGivesCopyOrMove_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // Each row names a button by object name and the result code exec must return for it.
        QTest::newRow("copy") << QStringLiteral("CopyButton") << int(TChooseForm::Copy);
        QTest::newRow("move") << QStringLiteral("MoveButton") << int(TChooseForm::Move);
        QTest::newRow("cancel") << QStringLiteral("CancelButton") << int(TChooseForm::Cancel);
    }
    void chooserGivesCopyOrMove()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TChooseForm chooser(mMain.get());
        mUser->onDialog(QStringLiteral("ChooseForm"),
                        [button](QDialog &dialog) { dialog.findChild<QPushButton *>(button)->click(); });
        QCOMPARE(dialogs().exec(chooser), result);
    }
};

QTEST_MAIN(TestDragDrop)
#include "test_dragdrop.moc"
