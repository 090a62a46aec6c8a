/*
 * Drives the main form through listings of a temporary directory filled with made-up files,
 * checking status texts, the header's file count, the type filter, sorting, stopping and which
 * controls are enabled. init gives each test a fresh settings store, working directory, AppState,
 * ScriptedUser, form and directory, and cleanup tears them down again. Tests look inside a running
 * listing by connecting to the status bar's panelTextChanged or the progress bar's valueChanged.
 * They act there by queuing clicks, which run only when the listing next lets messages through.
 * appState() is shared by the form and the tests, so tests that set its flags clear them
 * afterwards.
 */
#include "browse/imagelistview.h"
#include "mainformfixture.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "shell/appstate.h"
#include "shell/dirtree.h"
#include "shell/mainform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pelorin;

namespace {

// Captions in row order, as the list shows them.
QStringList captions(const ImageListView &list)
{
    QStringList result;
    for (int row = 0; row < list.count(); ++row)
        result << list.caption(row);
    return result;
}

// Text of the header's second section, such as 1 File or 0 Files: the count of files found.
QString headerCount(const TMainForm &form)
{
    return form.HeaderControl1->model()->headerData(1, Qt::Horizontal).toString();
}

// The list's item drawing, reporting each item it draws.
class DrawnItems : public QStyledItemDelegate
{
public:
    explicit DrawnItems(std::function<void(const QStyleOptionViewItem &)> seen) : mSeen(std::move(seen)) {}
    // The option handed in lacks the item's data; initStyleOption fills in its icon and text so
    // the callback can tell whether a thumbnail is drawn. The drawing itself uses the original
    // option, since the base class fills it again.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        mSeen(opt);
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    std::function<void(const QStyleOptionViewItem &)> mSeen;
};

} // namespace

class TestListing : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    std::unique_ptr<TMainForm> mForm;
    std::unique_ptr<QTemporaryDir> mDir;
    // Working directory when the run began. Listing a directory makes it the working directory, so
    // each test starts and ends from this one.
    QString mStartDir;

    // With a trailing slash, the form in which AppState holds CurrentDir.
    QString dir() const { return mDir->path() + QLatin1Char('/'); }
    // The user picks the temporary directory in the tree.
    void openDir() { mForm->DirTree1->setDirectory(mDir->path()); }

    // Names of the command bar's buttons that are enabled.
    QStringList enabledCommandButtons() const
    {
        // Object names of the enabled tool buttons on Panel2.
        QStringList names;
        for (QToolButton *b : mForm->Panel2->findChildren<QToolButton *>())
            if (b->isEnabled())
                names << b->objectName();
        return names;
    }

private slots:
    void initTestCase() { mStartDir = workingDirectory(); }

    // Settings are isolated before the form is built because the form reads them when constructed;
    // sizeLimitFromTheSettings rebuilds the form for that reason. AppState is reset since it
    // outlives each form.
    void init()
    {
        test::isolateSettings();
        setWorkingDirectory(mStartDir);
        appState() = AppState{};
        mUser = std::make_unique<test::ScriptedUser>();
        mForm = std::make_unique<TMainForm>();
        // The files made here are not images; thumbnails have their own tests.
        mForm->NoThumbs1->setChecked(true);
        mDir = std::make_unique<QTemporaryDir>();
    }

    // Restoring the working directory before the temporary directory is reset means that directory
    // is no longer the working one when it is removed.
    void cleanup()
    {
        mForm.reset();
        mUser.reset();
        setWorkingDirectory(mStartDir);
        mDir.reset();
    }

    // everBusy is checked at each status text, including the interim Searching For Files and
    // Creating Thumbnails. With no files, Stop never becomes enabled and the tree is never
    // disabled, and FileNames stays without a value.
    void emptyDirectoryNeverGetsBusy()
    {
        test::StatusLog log(*mForm);
        QObject context;
        bool everBusy = false;
        connect(mForm->StatusBar1, &PanelStatusBar::panelTextChanged, &context,
                [&] { everBusy = everBusy || mForm->StopButton->isEnabled() || !mForm->DirTree1->isEnabled(); });
        openDir();
        QCOMPARE(log.texts, (QStringList{QStringLiteral("Searching For Files"), QStringLiteral("Creating Thumbnails"),
                                         QStringLiteral("No Matching Files Found")}));
        QVERIFY(!everBusy);
        QCOMPARE(headerCount(*mForm), QStringLiteral("0 Files"));
        QCOMPARE(appState().CurrentDir, dir());
        // Panel 0 shows the directory after a leading space.
        QCOMPARE(mForm->statusText(0), QStringLiteral(" ") + dir());
        QCOMPARE(workingDirectory(), mDir->path());
        QVERIFY(!appState().FileNames.has_value());
    }

    // Entries here are A.BMP, b.gif, .hidden.gif and a directory named x.bmp. The bmp filter
    // matches A.BMP regardless of case and skips the directory. The gif filter counts 2, so the
    // hidden file is listed as well. One file reads 1 File, not 1 Files.
    void oneFileAndTheTypeFilter()
    {
        test::makeFile(mDir->path(), QStringLiteral("A.BMP"));
        test::makeFile(mDir->path(), QStringLiteral("b.gif"));
        QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("x.bmp")));
        test::makeFile(mDir->path(), QStringLiteral(".hidden.gif"));
        openDir();
        QCOMPARE(captions(*mForm->ListView1), QStringList{QStringLiteral("A.BMP")});
        QCOMPARE(headerCount(*mForm), QStringLiteral("1 File"));
        QCOMPARE(appState().FileCount, 1);
        QCOMPARE(appState().ExtFilter, QStringLiteral("bmp"));
        QCOMPARE(mForm->statusText(1), QStringLiteral("Finished"));

        // Clicking a type button checks the matching menu action and unchecks the other button;
        // triggering a menu action checks its button in turn.
        mForm->GifButton->click();
        QVERIFY(mForm->Gif1->isChecked());
        QVERIFY(mForm->GifButton->isChecked() && !mForm->BmpButton->isChecked());
        QCOMPARE(appState().ExtFilter, QStringLiteral("gif"));
        QCOMPARE(headerCount(*mForm), QStringLiteral("2 Files"));
        QCOMPARE(mForm->ListView1->count(), 2);

        mForm->Png1->trigger();
        QVERIFY(mForm->PngButton->isChecked());
        QCOMPARE(headerCount(*mForm), QStringLiteral("0 Files"));
        QCOMPARE(mForm->statusText(1), QStringLiteral("No Matching Files Found"));
    }

    // With NoThumbs checked nothing goes into largeImages. After unchecking it, Refresh1 makes one
    // large image per file and no small ones. Switching to report style makes three small images
    // and empties the large list. shown stays empty: no message came up.
    void thumbnailsOnlyWithoutNoThumbs()
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (const char *name : {"a.bmp", "b.bmp", "c.bmp"})
            QVERIFY(image.save(mDir->path() + QLatin1Char('/') + QString::fromLatin1(name), "BMP"));
        openDir();
        QCOMPARE(mForm->ListView1->count(), 3);
        QCOMPARE(mForm->ListView1->largeImages().count(), 0);

        mForm->NoThumbs1->setChecked(false);
        mForm->Refresh1->trigger();
        QCOMPARE(mForm->ListView1->largeImages().count(), 3);
        QCOMPARE(mForm->ListView1->smallImages().count(), 0);

        // Report style makes the small thumbnails and fills the Size and Date columns.
        mForm->List1->trigger();
        QCOMPARE(mForm->ListView1->smallImages().count(), 3);
        QCOMPARE(mForm->ListView1->largeImages().count(), 0);
        QCOMPARE(mForm->ListView1->subItems(0).size(), 2);
        QVERIFY(mUser->shown.isEmpty());
    }

    // 100 files named f000 to f099. The Stop click queued at the first non-zero progress value
    // runs at the loop's first pause, which leaves 20 items. The header and FileCount still say
    // 100, the files found, and StopFlag is cleared when the listing ends.
    void stopDuringTheFirstTwentyItems()
    {
        for (int i = 0; i < 100; ++i)
            test::makeFile(mDir->path(), QStringLiteral("f%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
        test::StatusLog log(*mForm);
        QObject context;
        QStringList enabledDuringLoop;
        bool treeEnabledDuringLoop = true;
        bool menusEnabledDuringLoop = true;
        // A scripted moment inside the loop: at the second item the user clicks Stop; the
        // click waits in the queue until the loop next lets messages run.
        connect(mForm->ProgressBar1, &QProgressBar::valueChanged, &context, [&](int value) {
            // Zero is the bar being reset. A filled enabledDuringLoop means the state has already
            // been taken and Stop already queued.
            if (value == 0 || !enabledDuringLoop.isEmpty())
                return;
            // Taken mid-loop: Stop is expected to be the only enabled command button, with the
            // tree, list, Panel1 and File menu disabled.
            enabledDuringLoop = enabledCommandButtons();
            treeEnabledDuringLoop =
                mForm->DirTree1->isEnabled() || mForm->ListView1->isEnabled() || mForm->Panel1->isEnabled();
            menusEnabledDuringLoop = mForm->FileMenu->menuAction()->isEnabled();
            QMetaObject::invokeMethod(mForm->StopButton, &QToolButton::click, Qt::QueuedConnection);
        });
        openDir();
        QCOMPARE(enabledDuringLoop, QStringList{QStringLiteral("StopButton")});
        QVERIFY(!treeEnabledDuringLoop);
        QVERIFY(!menusEnabledDuringLoop);
        QCOMPARE(mForm->ListView1->count(), 20);
        QCOMPARE(headerCount(*mForm), QStringLiteral("100 Files"));
        QCOMPARE(appState().FileCount, 100);
        QVERIFY(!appState().StopFlag);
        // The last two status texts: the halt, then Finished.
        QCOMPARE(log.texts.mid(log.texts.size() - 2),
                 (QStringList{QStringLiteral("Process Halted"), QStringLiteral("Finished")}));
        QVERIFY(!mForm->StopButton->isEnabled());
        QVERIFY(mForm->ExitButton->isEnabled() && mForm->DirTree1->isEnabled());
        // Afterwards Stop is disabled again, Exit and the tree are enabled, and the bar is back at
        // 0.
        QCOMPARE(mForm->ProgressBar1->value(), 0);
    }

    // Each pause of the loop (every 20 items) lets the list paint what it holds so far, so a
    // long listing fills the window as it goes rather than all at once at the end.
    void itemsArePaintedWhileTheListingRuns()
    {
        // Real 64 by 48 BMPs, so thumbnails are made and items have icons; the window is shown so
        // the view actually paints.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (int i = 0; i < 200; ++i)
            QVERIFY(picture.save(mDir->filePath(QStringLiteral("f%1.bmp").arg(i, 3, 10, QLatin1Char('0')))));
        mForm->NoThumbs1->setChecked(false);
        mForm->resize(600, 450);
        mForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(mForm.get()));
        auto *view = mForm->ListView1->findChild<QAbstractItemView *>(QStringLiteral("ListView1Icons"));
        QVERIFY(view);
        // How many items the listing had added when the list first drew an item with its
        // thumbnail. Only what the view draws by itself counts: asking it where an item is
        // would lay it out on the spot.
        int itemsAtFirstPaint = -1;
        // The first paint of an item with an icon records how many items the list held then. A
        // value from 1 to 20 means painting happened at the first pause, not after all 200.
        DrawnItems drawn([&](const QStyleOptionViewItem &option) {
            if (itemsAtFirstPaint < 0 && !option.icon.isNull())
                itemsAtFirstPaint = mForm->ListView1->count();
        });
        // The view does not take ownership of a delegate set this way, so a local object serves.
        view->setItemDelegate(&drawn);
        openDir();
        QCOMPARE(mForm->ListView1->count(), 200);
        QVERIFY2(itemsAtFirstPaint > 0 && itemsAtFirstPaint <= 20,
                 qPrintable(QStringLiteral("first painted with %1 items").arg(itemsAtFirstPaint)));
    }

    // NoStop disables the whole form, Stop included, and shows the wait cursor during the loop.
    // The handler sets StopFlag as a Stop click would, yet all 30 files are listed, so the loop
    // does not act on it in this mode. Afterwards the form is enabled again with the arrow cursor.
    void noStopDisablesTheWholeWindowAndIgnoresStop()
    {
        for (int i = 0; i < 30; ++i)
            test::makeFile(mDir->path(), QStringLiteral("f%1.bmp").arg(i));
        mForm->NoStop1->trigger();
        QVERIFY(mForm->NoStop1->isChecked());
        QObject context;
        bool windowDisabled = false;
        bool hourglass = false;
        connect(mForm->ProgressBar1, &QProgressBar::valueChanged, &context, [&](int value) {
            if (value == 0 || windowDisabled)
                return;
            windowDisabled = !mForm->isEnabled() && !mForm->StopButton->isEnabled();
            hourglass = mForm->cursor().shape() == Qt::WaitCursor;
            appState().StopFlag = true; // as if Stop had been clicked: No Stop does not look
        });
        openDir();
        QVERIFY(windowDisabled);
        QVERIFY(hourglass);
        QCOMPARE(mForm->ListView1->count(), 30);
        QVERIFY(mForm->isEnabled());
        QCOMPARE(mForm->cursor().shape(), Qt::ArrowCursor);
        appState().StopFlag = false;
    }

    // With StopLocked set, Stop stays disabled throughout the listing and Panel2 shows no wait
    // cursor.
    void stopLockedKeepsStopDisabled()
    {
        for (int i = 0; i < 3; ++i)
            test::makeFile(mDir->path(), QStringLiteral("f%1.bmp").arg(i));
        appState().StopLocked = true;
        QObject context;
        bool stopEnabled = true;
        connect(mForm->ProgressBar1, &QProgressBar::valueChanged, &context, [&](int value) {
            if (value != 0)
                stopEnabled = mForm->StopButton->isEnabled();
        });
        openDir();
        QVERIFY(!stopEnabled);
        QCOMPARE(mForm->Panel2->cursor().shape(), Qt::ArrowCursor);
        appState().StopLocked = false;
    }

    // ListButton switches to report style, where thumbnail size does not apply: ThumbSizeButton
    // and ThumbSize1 are disabled, and a Refresh keeps them so. Triggering List1 again returns to
    // icon style and enables both.
    void thumbSizeButtonFollowsTheStyleAfterAListing()
    {
        test::makeFile(mDir->path(), QStringLiteral("a.bmp"));
        openDir();
        QVERIFY(mForm->ThumbSizeButton->isEnabled());
        mForm->ListButton->click();
        QVERIFY(mForm->List1->isChecked());
        QCOMPARE(mForm->ListView1->viewStyle(), ImageListView::Style::Report);
        QVERIFY(!mForm->ThumbSizeButton->isEnabled());
        QVERIFY(!mForm->ThumbSize1->isEnabled());
        QVERIFY(mForm->ListButton->isChecked() && !mForm->IcoButton->isChecked());
        mForm->Refresh1->trigger();
        QVERIFY(!mForm->ThumbSizeButton->isEnabled());
        mForm->List1->trigger();
        QCOMPARE(mForm->ListView1->viewStyle(), ImageListView::Style::Icon);
        QVERIFY(mForm->ThumbSizeButton->isEnabled() && mForm->ThumbSize1->isEnabled());
        QVERIFY(mForm->IcoButton->isChecked());
    }

    // Unsorted, the All listing groups files by type in the order bmp, gif, ico, jpg, pcx, png,
    // tif, wmf, emf, dib, and leaves out k.txt. Here that is the names reversed, so the order
    // comes from the type, not the name.
    void allTypesInTheirOrder()
    {
        const QStringList names{QStringLiteral("a.dib"), QStringLiteral("b.emf"), QStringLiteral("c.wmf"),
                                QStringLiteral("d.tif"), QStringLiteral("e.png"), QStringLiteral("f.pcx"),
                                QStringLiteral("g.jpg"), QStringLiteral("h.ico"), QStringLiteral("i.gif"),
                                QStringLiteral("j.bmp"), QStringLiteral("k.txt")};
        for (const QString &name : names)
            test::makeFile(mDir->path(), name);
        QVERIFY(!mForm->Sorted1->isChecked()); // unsorted: the listing's own order
        openDir();
        mForm->AllButton->click();
        QCOMPARE(captions(*mForm->ListView1),
                 (QStringList{QStringLiteral("j.bmp"), QStringLiteral("i.gif"), QStringLiteral("h.ico"),
                              QStringLiteral("g.jpg"), QStringLiteral("f.pcx"), QStringLiteral("e.png"),
                              QStringLiteral("d.tif"), QStringLiteral("c.wmf"), QStringLiteral("b.emf"),
                              QStringLiteral("a.dib")}));
        QCOMPARE(mForm->ListView1->imageIndex(0), 0);

        // Sorting on sorts at once without listing again; each item keeps its image index.
        test::StatusLog log(*mForm);
        mForm->Sorted1->trigger();
        // Sorting on logs one status text and lists nothing again. a.dib was tenth in the listing,
        // so it keeps image index 9.
        QCOMPARE(log.texts, QStringList{QStringLiteral("Image View Sorted")});
        QCOMPARE(mForm->ListView1->caption(0), QStringLiteral("a.dib"));
        QCOMPARE(mForm->ListView1->imageIndex(0), 9);

        // Sorting off lists again, back in the listing's order.
        mForm->Sorted1->trigger();
        QVERIFY(!mForm->Sorted1->isChecked());
        // Sorting off runs a new listing, ending with Finished, and j.bmp is first again.
        QCOMPARE(log.texts.last(), QStringLiteral("Finished"));
        QCOMPARE(mForm->ListView1->caption(0), QStringLiteral("j.bmp"));
    }

    // With an empty list, Select All still shows its status text and selects nothing.
    void selectAll()
    {
        mForm->SelectAll1->trigger();
        QCOMPARE(mForm->statusText(1), QStringLiteral("All Files Selected"));
        QVERIFY(mForm->ListView1->selectedRows().isEmpty());
        test::makeFile(mDir->path(), QStringLiteral("a.bmp"));
        test::makeFile(mDir->path(), QStringLiteral("b.bmp"));
        openDir();
        mForm->SelectAll1->trigger();
        QCOMPARE(mForm->ListView1->selectedRows(), (QList<int>{0, 1}));
        QCOMPARE(mForm->statusText(1), QStringLiteral("All Files Selected"));
    }

    // MaxSizeLimit 1 turns the limit on and MaxSize 100 sets it. The form is rebuilt to read them,
    // and NoThumbs is set again on the new form. 102399 bytes is listed and 102400, which is 100 ×
    // 1024, is not, so the limit is in KiB and a file must stay below it.
    void sizeLimitFromTheSettings()
    {
        test::writeSetting(QStringLiteral("Main"), QStringLiteral("MaxSizeLimit"), QStringLiteral("1"));
        test::writeSetting(QStringLiteral("Main"), QStringLiteral("MaxSize"), QStringLiteral("100"));
        mForm = std::make_unique<TMainForm>();
        mForm->NoThumbs1->setChecked(true);
        test::makeFile(mDir->path(), QStringLiteral("under.bmp"), 102399);
        test::makeFile(mDir->path(), QStringLiteral("exact.bmp"), 102400);
        openDir();
        QCOMPARE(captions(*mForm->ListView1), QStringList{QStringLiteral("under.bmp")});
    }

    // Reporting the directory already listed does nothing, not even a status text, whereas
    // Refresh1 and a click on the type already chosen both list again.
    void sameDirectoryListsOnceRefreshAlways()
    {
        test::makeFile(mDir->path(), QStringLiteral("a.bmp"));
        openDir();
        test::StatusLog log(*mForm);
        mForm->DirTree1DirChange(dir());
        QVERIFY(log.texts.isEmpty());
        mForm->Refresh1->trigger();
        QCOMPARE(log.texts.first(), QStringLiteral("Searching For Files"));
        log.texts.clear();
        mForm->BmpButton->click(); // the type already chosen lists again too
        QCOMPARE(log.texts.last(), QStringLiteral("Finished"));
    }

    // A directory that cannot be entered or read: the error is shown, and the list and the
    // count are both empty rather than showing the previous directory's files under the
    // new CurrentDir.
    void unreadableDirectoryEmptiesListAndCount_data()
    {
        QTest::addColumn<QString>("subdirectory");
        QTest::addColumn<int>("permissions"); // of the subdirectory; -1: it does not exist
        // Never created.
        QTest::newRow("gone") << QStringLiteral("gone") << -1;
        // The owner may enter it but not read it.
        QTest::newRow("unreadable") << QStringLiteral("locked") << int(QFile::ExeOwner | QFile::ExeUser);
    }

    void unreadableDirectoryEmptiesListAndCount()
    {
        QFETCH(QString, subdirectory);
        QFETCH(int, permissions);
        const QString path = dir() + subdirectory;
        if (permissions >= 0) {
            QVERIFY(QDir(mDir->path()).mkdir(subdirectory));
            // The file is made before the permissions are taken away, so a user who can read the
            // directory anyway finds a file, which the skip below tests for.
            test::makeFile(path, QStringLiteral("hidden.bmp"));
            QVERIFY(QFile::setPermissions(path, QFile::Permissions(permissions)));
            if (QDir(path).entryList(QDir::Files).size() > 0)
                QSKIP("this user reads every directory (root)");
        }
        test::makeFile(mDir->path(), QStringLiteral("a.bmp"));
        openDir();
        QCOMPARE(captions(*mForm->ListView1), QStringList{QStringLiteral("a.bmp")});
        // As the tree's report arrives: through the handler guard, which shows what escapes.
        guarded([&] { mForm->DirTree1DirChange(path + QLatin1Char('/')); })();
        // Permissions are restored before any check: a failing QCOMPARE returns at once, and the
        // temporary directory could then not be removed.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(mUser->shown.size(), 1);
        QCOMPARE(mUser->shown.first().kind, MessageKind::Error);
        QVERIFY(mUser->shown.first().text.startsWith(QStringLiteral("I/O error")));
        // The previous directory's a.bmp is gone, the count reads 0 Files, and the tree is enabled
        // again.
        QCOMPARE(mForm->ListView1->count(), 0);
        QCOMPARE(headerCount(*mForm), QStringLiteral("0 Files"));
        QCOMPARE(appState().FileCount, 0);
        QCOMPARE(mForm->statusText(1), QStringLiteral("No Matching Files Found"));
        QVERIFY(mForm->DirTree1->isEnabled());
        QVERIFY(!appState().FileNames.has_value());
    }

    // a.gif does not match the bmp filter, so the first listing finds nothing. The GIF click is
    // queued when Creating Thumbnails is the second logged text, during that first listing. A
    // second listing then follows and finds a.gif.
    void typeChosenWhileListingListsAfterwards()
    {
        test::makeFile(mDir->path(), QStringLiteral("a.gif"));
        test::StatusLog log(*mForm);
        QObject context;
        // The user clicks GIF while the listing, having found nothing, lets messages run
        // without being busy.
        connect(mForm->StatusBar1, &PanelStatusBar::panelTextChanged, &context, [&](int, const QString &text) {
            // log connected to the status bar before this handler did, so the text is already in
            // log.texts when this runs.
            if (text == QLatin1String("Creating Thumbnails") && log.texts.size() == 2)
                QMetaObject::invokeMethod(mForm->GifButton, &QToolButton::click, Qt::QueuedConnection);
        });
        openDir();
        QCOMPARE(log.texts.count(QStringLiteral("Searching For Files")), 2);
        QCOMPARE(log.texts.last(), QStringLiteral("Finished"));
        QCOMPARE(captions(*mForm->ListView1), QStringList{QStringLiteral("a.gif")});
        QCOMPARE(headerCount(*mForm), QStringLiteral("1 File"));
        QVERIFY(mForm->Gif1->isChecked());
    }

    // b.bmp and c.bmp are deleted on disk and the working directory is moved away. With no item
    // selected, PruneVanishedFiles leaves all four.
    void pruningNeedsASelection()
    {
        for (const char *name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"})
            test::makeFile(mDir->path(), QString::fromLatin1(name));
        openDir();
        QFile::remove(mDir->path() + QStringLiteral("/b.bmp"));
        QFile::remove(mDir->path() + QStringLiteral("/c.bmp"));
        setWorkingDirectory(mStartDir);
        mForm->PruneVanishedFiles();
        QCOMPARE(mForm->ListView1->count(), 4);

        mForm->ListView1->setCurrentRow(0);
        // With a current row it drops the two vanished files. The header and FileCount keep 4, so
        // pruning does not recount, and the working directory is the listed one again.
        mForm->PruneVanishedFiles();
        QStringList left = captions(*mForm->ListView1);
        left.sort(); // the listing keeps the directory's own order
        QCOMPARE(left, (QStringList{QStringLiteral("a.bmp"), QStringLiteral("d.bmp")}));
        QCOMPARE(headerCount(*mForm), QStringLiteral("4 Files"));
        QCOMPARE(appState().FileCount, 4);
        QCOMPARE(workingDirectory(), mDir->path());
    }
};

// Makes a QApplication for the form's widgets.
QTEST_MAIN(TestListing)
#include "test_listing.moc"
