/*
 * Drives a real search window over a small image tree that is built once in a temporary directory.
 * The search helper fills the path field and the type box and presses Start, and captions reads
 * back the first column of the hit list in row order. The forms and the scripted user are rebuilt
 * for every test and published through the SearchForm and FileListForm globals, so the windows can
 * reach each other. The tests cover the start state, the validation messages, hit order and
 * columns, relative paths, an empty result, Browse, Exit, Add File and hints.
 */
#include "browse/listpresentation.h"
#include "filelist/filelistform.h"
#include "mainformfixture.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "search/hitlistview.h"
#include "search/searchform.h"
#include "shell/appstate.h"
#include "shell/panelstatusbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pelorin;

namespace {

// Converts UTF-8 literals, so test paths and expected texts can hold any character.
QString L(const char *text)
{
    return QString::fromUtf8(text);
}

// Creates the parent directories first, then writes an 8 by 6 red image. The file is always BMP,
// whatever its extension says.
void makeImage(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "BMP"));
}

} // namespace

class TestSearchForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    std::unique_ptr<TSearchForm> mSearch;
    std::unique_ptr<TFileListForm> mFileList;
    QTemporaryDir mDir;
    // The temporary directory with a trailing slash. Every expected caption starts with it.
    QString mRoot;
    // The working directory at start. It is restored before and after each test, because a search
    // changes it.
    QString mStart;

    // type is the combo box row: 0 is All Files, and -1 leaves no type chosen.
    void search(const QString &path, int type)
    {
        mSearch->PathEdit->setText(path);
        mSearch->FileTypeComboBox->setCurrentIndex(type);
        mSearch->StartButtonClick();
    }
    QStringList captions() const
    {
        QStringList list;
        // Keeps the list's own row order, unsorted, so the tests can check the order of the hits.
        for (int row = 0; row < mSearch->ListView1->count(); ++row)
            list << mSearch->ListView1->caption(row);
        return list;
    }

private slots:
    // Builds the tree: images at two depths with mixed-case extensions, one inside a directory
    // whose name has a period, a 3-byte broken.bmp that is no valid image, a text file and an
    // empty directory.
    void initTestCase()
    {
        mStart = workingDirectory();
        mRoot = mDir.path() + QLatin1Char('/');
        makeImage(mRoot + L("a.gif"));
        makeImage(mRoot + L("Pics/Sun.BMP"));
        makeImage(mRoot + L("Pics/photo.tiff"));
        makeImage(mRoot + L("old.photos/skip.bmp"));
        test::makeFile(mRoot, L("broken.bmp"), 3);
        test::makeFile(mRoot, L("notes.txt"), 5);
        QVERIFY(QDir(mRoot).mkpath(L("empty")));
    }

    void init()
    {
        test::isolateSettings();
        // Resets the shared application state, so nothing carries over from the test before.
        appState() = AppState{};
        setWorkingDirectory(mStart);
        mUser = std::make_unique<test::ScriptedUser>();
        mSearch = std::make_unique<TSearchForm>();
        mFileList = std::make_unique<TFileListForm>();
        // The forms reach each other through these globals. Add File, for example, fills the
        // FileListForm.
        SearchForm = mSearch.get();
        FileListForm = mFileList.get();
    }

    void cleanup()
    {
        // The globals are cleared before the forms are destroyed, so none of them is left pointing
        // at a deleted object.
        SearchForm = nullptr;
        FileListForm = nullptr;
        mSearch.reset();
        mFileList.reset();
        mUser.reset();
        setWorkingDirectory(mStart);
    }

    void startsWithNoTypeChosen()
    {
        // There are eleven type entries and none is selected, so a search must have a type picked
        // first.
        QCOMPARE(mSearch->FileTypeComboBox->count(), 11);
        QCOMPARE(mSearch->FileTypeComboBox->currentIndex(), -1);
        QCOMPARE(mSearch->ListView1->columnWidth(0), 290);
        QCOMPARE(mSearch->StatusBar1->panelWidth(0), 250);
        QCOMPARE(mSearch->kind(), HostKind::Search);
    }

    void validationMessagesInOrder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("messages");
        // Both checks run and report in this order, path first and then type. A one-character path
        // fails the path check even though that directory exists.
        QTest::newRow("empty, no type") << QString() << -1
                                        << QStringList{L("Search Path Incorrect"), L("No File Type Selected")};
        QTest::newRow("one character") << L("/") << 0 << QStringList{L("Search Path Incorrect")};
        QTest::newRow("no type") << mRoot << -1 << QStringList{L("No File Type Selected")};
        // A missing directory and a plain file give the same message, with the path appended after
        // a trailing space.
        QTest::newRow("missing") << mRoot + L("gone") << 0
                                 << QStringList{L("Directory Does Not Exist ") + mRoot + L("gone")};
        QTest::newRow("a file") << mRoot + L("notes.txt") << 0
                                << QStringList{L("Directory Does Not Exist ") + mRoot + L("notes.txt")};
    }
    void validationMessagesInOrder()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        QFETCH(QStringList, messages);
        // A good search runs first, so the test can show that a rejected search leaves the earlier
        // hits in place.
        search(mRoot, 0);
        const int before = mSearch->ListView1->count();
        QVERIFY(before > 0);
        mUser->shown.clear();
        search(path, type);
        QCOMPARE(mUser->texts(), messages);
        QCOMPARE(mSearch->ListView1->count(), before); // the previous hits stay
    }

    // All Files: by type, then depth first; captions as on disk; the skipped directory's
    // file is missing; size and date columns as the main list's; a thumbnail per hit.
    void allFilesListsHitsWithColumnsAndThumbnails()
    {
        search(mRoot, 0);
        // bmp comes first among the types, so broken.bmp in the root precedes Sun.BMP one level
        // down, and both come before gif and tif. photo.tiff matches the tif type. skip.bmp is
        // absent because its directory's name has a period.
        QCOMPARE(captions(), (QStringList{mRoot + L("broken.bmp"), mRoot + L("Pics/Sun.BMP"), mRoot + L("a.gif"),
                                          mRoot + L("Pics/photo.tiff")}));
        const ListColumns sun = listColumns(mRoot + L("Pics/Sun.BMP"));
        QCOMPARE(mSearch->ListView1->subItems(1), (QStringList{sun.size, sun.date}));
        QCOMPARE(mSearch->ImageList1.count(), 4);
        // Four images for four hits, including the broken file, with row 3 showing image 3, so
        // there is one thumbnail per row in hit order.
        QCOMPARE(mSearch->ListView1->imageIndex(3), 3);
        QCOMPARE(mSearch->message(), L("Finished, Found 4 Files"));
        // When the search finishes, the progress bar is back at 0 and no busy cursor is left set.
        QCOMPARE(mSearch->ProgressBar1->value(), 0);
        QCOMPARE(includeBackslash(workingDirectory()), mRoot); // the search path stays current
        QVERIFY(!mUser->texts().contains(L("Directory Does Not Exist ") + mRoot));
        QVERIFY(!QApplication::overrideCursor());
    }

    void relativePathsGiveFullPaths()
    {
        setWorkingDirectory(mRoot);
        // Row 9 is the Tiff type. The relative Pics resolves against mRoot, the working directory,
        // yet the hits carry full paths.
        search(L("Pics"), 9);
        QCOMPARE(captions(), QStringList{mRoot + L("Pics/photo.tiff")});
        QCOMPARE(mSearch->PathEdit->text(), L("Pics")); // the field keeps what was typed
    }

    void nothingFound()
    {
        search(mRoot + L("empty"), 0);
        QCOMPARE(mSearch->ListView1->count(), 0);
        QCOMPARE(mSearch->message(), L("No Files Found"));
        QVERIFY(mUser->shown.isEmpty());
    }

    void browse()
    {
        mUser->nextDirectory = mRoot + L("Pics");
        mSearch->BrowseButtonClick();
        // The chosen directory comes back with a trailing slash. The second Browse has no
        // directory scripted and acts as a cancel, which empties the field.
        QCOMPARE(mSearch->PathEdit->text(), mRoot + L("Pics/"));
        mSearch->BrowseButtonClick(); // cancelled
        QCOMPARE(mSearch->PathEdit->text(), QString());
    }

    void exitEmptiesTheListAndHides()
    {
        mSearch->show();
        search(mRoot, 0);
        mSearch->Exit1Click();
        QCOMPARE(mSearch->ListView1->count(), 0);
        QCOMPARE(mSearch->ImageList1.count(), 0);
        QVERIFY(!mSearch->isVisible());
    }

    // Add File copies the texts as they stand, once per caption.
    void addFileGoesToTheFileListOnce()
    {
        search(mRoot, 0);
        mUser->shown.clear(); // what the broken image's load said
        // Rows 1 and 2 are Sun.BMP and a.gif. Adding twice still leaves two entries, so a caption
        // already in the file list is not added again.
        mSearch->ListView1->topLevelItem(1)->setSelected(true);
        mSearch->ListView1->topLevelItem(2)->setSelected(true);
        mSearch->AddFile1Click();
        mSearch->AddFile1Click();
        QCOMPARE(mFileList->ListView1->count(), 2);
        const int sun = mFileList->ListView1->rowOfCaption(mRoot + L("Pics/Sun.BMP"));
        QVERIFY(sun >= 0);
        QCOMPARE(mFileList->ListView1->subItems(sun), mSearch->ListView1->subItems(1));
        // The file list is filled without being shown.
        QVERIFY(!mFileList->isVisible());
        // Clear in the search window empties the file list, not the hits.
        mSearch->Clear1Click();
        QCOMPARE(mFileList->ListView1->count(), 0);
        QVERIFY(mUser->shown.isEmpty());
    }

    void hintsGoToPanelZero()
    {
        mSearch->ShowHint(L("Search For Files"));
        // The hint is written to panel 0 with two leading spaces.
        QCOMPARE(mSearch->StatusBar1->panelText(0), L("  Search For Files"));
    }
};

QTEST_MAIN(TestSearchForm)
#include "test_searchform.moc"
