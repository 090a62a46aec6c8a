/*
 * Tests the file-list window, which collects full file paths with size and date columns sent from
 * the main and search windows. Each test builds fresh settings, state, a scripted user and its own
 * main, search and file-list windows, and points the global SearchForm and FileListForm at the
 * last two, so Add File, Clear File List and View in the main window and Add File in the search
 * window reach this list. The tests cover ordering and duplicates, removing without touching disk,
 * adding by menu and by drop, closing and reopening, and the fixed layout. Cleanup nulls the
 * globals before destroying the windows.
 */
#include "browse/imagelistview.h"
#include "browse/listpresentation.h"
#include "filelist/filelistform.h"
#include "mainformfixture.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "search/hitlistview.h"
#include "search/searchform.h"
#include "shell/appstate.h"
#include "shell/mainform.h"
#include "shell/panelstatusbar.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace pelorin;

namespace {

// Turns a UTF-8 literal into a QString so paths and column texts read plainly in the tests.
QString L(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestFileListForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    std::unique_ptr<TMainForm> mMain;
    std::unique_ptr<TSearchForm> mSearch;
    std::unique_ptr<TFileListForm> mList;
    QTemporaryDir mDir;
    QString mStart;

    // Column-0 text of each row in displayed order, which is the full path of each entry.
    QStringList captions() const
    {
        QStringList list;
        for (int row = 0; row < mList->ListView1->count(); ++row)
            list << mList->ListView1->caption(row);
        return list;
    }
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
        // The other windows find the search and file-list windows only through these globals, so
        // they are set before any test runs.
        SearchForm = mSearch.get();
        FileListForm = mList.get();
    }

    void cleanup()
    {
        // Globals are cleared first, then the windows are destroyed in reverse order of creation.
        SearchForm = nullptr;
        FileListForm = nullptr;
        mList.reset();
        mSearch.reset();
        mMain.reset();
        mUser.reset();
        setWorkingDirectory(mStart);
    }

    // Exact, case-sensitive duplicates; ascending order by the main list's comparison,
    // whatever the order of adding.
    void entriesAreUniqueAndSorted()
    {
        // addEntry returns whether a new row was added.
        QVERIFY(mList->addEntry(L("/d/b/x.bmp"), L("1K"), L("d")));
        QVERIFY(mList->addEntry(L("/c/a/y.bmp"), L("2K"), L("d")));
        // The same path with other columns is rejected, and the first entry's 2K and d stay, as
        // the row-1 check below shows.
        QVERIFY(!mList->addEntry(L("/c/a/y.bmp"), L("9K"), L("other")));
        // Only the case differs, and that is enough to make a separate entry.
        QVERIFY(mList->addEntry(L("/c/a/Y.bmp"), L("2K"), L("d")));
        QVERIFY(mList->addEntry(L("/c/a/sun.bmp"), L("2K"), L("d")));
        // The result is sorted regardless of insertion order, with y placed before Y by the main
        // list's comparison.
        QCOMPARE(captions(), (QStringList{L("/c/a/sun.bmp"), L("/c/a/y.bmp"), L("/c/a/Y.bmp"), L("/d/b/x.bmp")}));
        QCOMPARE(mList->ListView1->subItems(1), (QStringList{L("2K"), L("d")}));
    }

    void removeAndClearTouchNoFileAndAskNothing()
    {
        const QString file = mDir.path() + L("/keep.bmp");
        test::makeFile(mDir.path(), L("keep.bmp"));
        mList->addEntry(file, L("10 Bytes"), QString());
        mList->addEntry(L("/other/a.bmp"), QString(), QString());
        // Row 0 is the /other entry, since only keep.bmp is left after removal.
        mList->ListView1->topLevelItem(0)->setSelected(true);
        mList->RemoveButtonClick();
        QCOMPARE(captions(), QStringList{file});
        // Removing an entry deletes nothing on disk; clearing below does not either.
        QVERIFY(QFile::exists(file));
        mList->ClearButtonClick();
        QCOMPARE(mList->ListView1->count(), 0);
        QVERIFY(QFile::exists(file));
        QVERIFY(mUser->shown.isEmpty());
    }

    // Added from the main window: the listing directory and the caption, with the main
    // list's size and date texts; a file that vanished is left out; twice is once.
    void addFromTheMainWindow()
    {
        const QString dir = mDir.path() + L("/main/");
        QDir().mkpath(dir);
        // The size of 1536 bytes is shown as 2K by listColumns, as checked below.
        test::makeFile(dir, L("Sun.BMP"), 1536);
        test::makeFile(dir, L("moon.bmp"), 100);
        appState().CurrentDir = dir;
        // gone.bmp is listed in the main window but never created, so it is left out of the file
        // list.
        for (const char *name : {"Sun.BMP", "gone.bmp", "moon.bmp"})
            mMain->ListView1->addItem(L(name), -1);
        mMain->ListView1->selectAll();
        mMain->AddFile1Click();
        // The second add finds both files already present and adds nothing.
        mMain->AddFile1Click();
        QCOMPARE(captions(), (QStringList{dir + L("moon.bmp"), dir + L("Sun.BMP")}));
        const ListColumns sun = listColumns(dir + L("Sun.BMP"));
        QCOMPARE(mList->ListView1->subItems(1), (QStringList{sun.size, sun.date}));
        QCOMPARE(sun.size, L("2K"));
        // Adding entries does not show the window.
        QVERIFY(!mList->isVisible());

        // The same file from the search window in other letters is another entry.
        mSearch->ListView1->addItem(dir.toLower() + L("sun.bmp"), L("2K"), sun.date);
        mSearch->ListView1->topLevelItem(0)->setSelected(true);
        mSearch->AddFile1Click();
        QCOMPARE(mList->ListView1->count(), 3);

        mMain->ClearFileList1Click();
        QCOMPARE(mList->ListView1->count(), 0);
        QVERIFY(mUser->shown.isEmpty());
    }

    // A drop adds what Add File adds; the list's own entries and unknown sources add nothing.
    void dropsOnTheList()
    {
        const QString dir = mDir.path() + L("/drop/");
        QDir().mkpath(dir);
        test::makeFile(dir, L("a.png"));
        appState().CurrentDir = dir;
        mMain->ListView1->addItem(L("a.png"), -1);
        mMain->ListView1->selectAll();
        // A drag from the main list comes from its inner item view, not from ListView1 itself.
        QObject *mainView = mMain->ListView1->findChildren<QAbstractItemView *>().first();
        mList->ListView1DragDrop(mainView);
        QCOMPARE(captions(), QStringList{dir + L("a.png")});

        mSearch->ListView1->addItem(L("/s/hit.gif"), L("1K"), L("date"));
        mSearch->ListView1->selectAll();
        mList->ListView1DragDrop(mSearch->ListView1);
        QCOMPARE(mList->ListView1->count(), 2);

        mList->ListView1->selectAll();
        // Drops from the list itself, from no source at all and from the main window object are
        // ignored.
        mList->ListView1DragDrop(mList->ListView1);
        mList->ListView1DragDrop(nullptr);
        mList->ListView1DragDrop(mMain.get());
        QCOMPARE(mList->ListView1->count(), 2);
    }

    void closingKeepsTheEntries()
    {
        mList->show();
        mList->addEntry(L("/a/b.bmp"), QString(), QString());
        mList->ExitButtonClick();
        QVERIFY(!mList->isVisible());
        // View4Click shows the window again, with the entry added before the close still there.
        mMain->View4Click();
        QVERIFY(mList->isVisible());
        QCOMPARE(mList->ListView1->count(), 1);
    }

    void windowLayout()
    {
        QCOMPARE(mList->kind(), HostKind::FileList);
        // Fixed column, status panel and button geometry of the window.
        QCOMPARE(mList->ListView1->columnWidth(0), 280);
        QCOMPARE(mList->StatusBar1->panelWidth(0), 300);
        QCOMPARE(mList->ExitButton->geometry(), QRect(264, 3, 25, 25));
        QCOMPARE(mList->ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
};

QTEST_MAIN(TestFileListForm)
#include "test_filelistform.moc"
