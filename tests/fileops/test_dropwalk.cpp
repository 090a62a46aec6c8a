/*
 * Checks the drop walk: dropEntries copies or moves the selected entries of a source host into a
 * target directory, and dropPaths does the same for a list of paths from another program, both
 * through the callbacks of a DropFileOps. FakeHost records what the walk shows the status host:
 * messages, progress with the StopLocked state at each tick, and busy entry and exit, plus how
 * often DeleteSelected is called. ops() records every copy with the working directory current at
 * that moment. init resets the global appState and the recordings before each test, and cleanup
 * restores the starting working directory.
 */
#include "fileops/dropwalk.h"
#include "messagelog.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/commandhost.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;

namespace {

// A list window as the drop sees it: entries with a selection, the message panel, the
// progress bar and the busy form, all recorded.
class FakeHost : public CommandHost
{
public:
    // Captions are plain names for a Main host, joined to currentDir to form paths, and full paths
    // for any other kind; selected lists rows in the order selectedEntries returns them.
    FakeHost(HostKind kind, QStringList captions, QList<int> selected, QString currentDir = {})
        : mKind(kind), mCaptions(std::move(captions)), mSelected(std::move(selected)),
          mCurrentDir(std::move(currentDir))
    {
    }

    HostKind kind() const override { return mKind; }
    QWidget *ownerWidget() override { return nullptr; }
    QList<HostEntry> selectedEntries() const override
    {
        QList<HostEntry> entries;
        for (int row : mSelected)
            entries << entry(row);
        return entries;
    }
    QList<HostEntry> allEntries() const override
    {
        QList<HostEntry> entries;
        for (int row = 0; row < mCaptions.size(); ++row)
            entries << entry(row);
        return entries;
    }
    void selectAllEntries() override {}
    void setEntryCaption(int, const QString &) override {}
    void DeleteSelected() override { ++deleteSelectedCalls; }
    void showMessage(const QString &text) override { messages << text; }
    // Returns the last message shown; with none, value(-1) yields an empty QString instead of
    // failing.
    QString message() const override { return messages.value(messages.size() - 1); }
    void setProgress(int percent) override
    {
        progress << percent;
        // StopLocked is sampled at every tick so a test can tell the lock is held throughout the
        // walk and released after it.
        stopLockedAt << appState().StopLocked;
    }
    void enterBusy() override { ++busy; }
    void leaveBusy() override { busyLeft = true; }
    bool canStop() const override { return mKind == HostKind::Main; }
    // Only a Main host reports stop requests, and std::exchange clears StopFlag while reading it,
    // so one request ends at most one walk.
    bool takeStopRequest() override { return mKind == HostKind::Main && std::exchange(appState().StopFlag, false); }

    QStringList messages;
    QList<bool> stopLockedAt;
    QList<int> progress;
    int busy = 0;
    bool busyLeft = false;
    int deleteSelectedCalls = 0;

private:
    HostEntry entry(int row) const
    {
        const QString caption = mCaptions.at(row);
        // For example, caption "4" on a Main host with currentDir ".../current/" gives the path
        // ".../current/4".
        return {row, caption, mKind == HostKind::Main ? mCurrentDir + caption : caption};
    }
    HostKind mKind;
    QStringList mCaptions;
    QList<int> mSelected;
    QString mCurrentDir;
};

QString L(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList words(const char *text)
{
    // An empty text gives an empty list, where splitting it would give one empty word; "a|b" gives
    // {"a", "b"}.
    return text[0] ? L(text).split(QLatin1Char('|')) : QStringList();
}

// One recorded copyOne call; workingDir is the process working directory at the moment of the
// call, passed through includeBackslash as ops() does so it compares with the strings built by
// dir().
struct Call
{
    QString name, sourceDir, targetDir, workingDir;
    bool move;
};

} // namespace

class TestDropWalk : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    QString mStart;
    QList<Call> mCalls;
    QStringList mResetFails; // names whose attributes cannot be read

    // The first callback answers whether a name's attributes could be reset, failing only for
    // names listed in mResetFails; the second records the copy instead of doing it.
    DropFileOps ops()
    {
        return {[this](const QString &name) { return !mResetFails.contains(name); },
                [this](const QString &name, const QString &source, const QString &target, bool move) {
                    mCalls.append({name, source, target, includeBackslash(workingDirectory()), move});
                }};
    }
    // Creates the subdirectory if needed and returns its path with a trailing slash, the form in
    // which source and target directories are compared.
    QString dir(const char *name) const
    {
        QDir(mDir.path()).mkpath(QString::fromLatin1(name));
        return mDir.path() + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1Char('/');
    }

private slots:
    void initTestCase() { mStart = workingDirectory(); }
    void init()
    {
        // Fresh global state per test, so a StopFlag or CurrentDir set by one test cannot reach
        // the next.
        appState() = AppState{};
        mCalls.clear();
        mResetFails.clear();
    }
    // The walk changes the working directory, as the workingDir checks show, so it is put back
    // after each test.
    void cleanup() { setWorkingDirectory(mStart); }

    // Ten items of which four are selected: progress 25, 50, 75, 100, kept at the end;
    // "Copying Files" also for a move; StopLocked during the run only.
    void mainListCopiesSelectedFromTheCurrentDirectory()
    {
        test::ScriptedMessages user;
        const QString current = dir("current");
        appState().CurrentDir = current;
        FakeHost main(HostKind::Main, words("0|1|2|3|4|5|6|7|8|9"), {1, 3, 4, 8}, current);
        int relisted = 0;
        dropEntries(main, main, dir("target"), true, ops(), [&] { ++relisted; });

        QCOMPARE(mCalls.size(), 4);
        for (const Call &call : std::as_const(mCalls)) {
            QCOMPARE(call.sourceDir, current);
            QCOMPARE(call.workingDir, current);
            QCOMPARE(call.targetDir, dir("target"));
            QVERIFY(call.move);
        }
        QCOMPARE(mCalls.at(2).name, QStringLiteral("4"));
        // Four selected items give 100*1/4 = 25, then 50, 75 and 100, one tick per item.
        QCOMPARE(main.progress, (QList<int>{25, 50, 75, 100}));
        QCOMPARE(main.messages, words("Copying Files|Finished File Operation"));
        QCOMPARE(main.busy, 1);
        QVERIFY(main.busyLeft);
        // Every tick saw StopLocked set; the next line checks it is cleared once the walk ends.
        QCOMPARE(main.stopLockedAt, (QList<bool>{true, true, true, true}));
        QVERIFY(!appState().StopLocked);
        QCOMPARE(main.deleteSelectedCalls, 1);
        QCOMPARE(relisted, 0); // the target is not the current directory
        QVERIFY(user.shown.isEmpty());
    }

    // Items of the other lists are taken from their own directories; the list that moved
    // them loses its selected items, and the main list is read again only when the
    // target is the current directory.
    void otherListsUseEachEntrysDirectory()
    {
        test::ScriptedMessages user;
        const QString a = dir("a"), b = dir("b"), current = dir("current");
        appState().CurrentDir = current;
        // An empty Main host only receives the status texts and progress; the entries come from
        // the search host.
        FakeHost status(HostKind::Main, {}, {}, current);
        FakeHost search(HostKind::Search, {a + L("x.bmp"), b + L("y.gif"), a + L("z.png")}, {0, 1});
        int relisted = 0;
        // A copy into the current directory: the relist callback is expected exactly once.
        dropEntries(status, search, current, false, ops(), [&] { ++relisted; });
        QCOMPARE(mCalls.size(), 2);
        QCOMPARE(mCalls.at(0).name, a + QStringLiteral("x.bmp"));
        QCOMPARE(mCalls.at(0).sourceDir, a);
        QCOMPARE(mCalls.at(0).workingDir, a);
        QCOMPARE(mCalls.at(1).sourceDir, b);
        QVERIFY(!mCalls.at(1).move);
        QCOMPARE(status.progress, (QList<int>{50, 100}));
        QCOMPARE(search.deleteSelectedCalls, 0); // a copy
        QCOMPARE(status.deleteSelectedCalls, 0);
        QCOMPARE(relisted, 1);
        QVERIFY(search.messages.isEmpty()); // the texts go to the main window
    }

    // A file whose directory is gone or whose attributes cannot be read is reported and
    // skipped; the walk goes on.
    void failuresAreReportedAndTheWalkGoesOn()
    {
        test::ScriptedMessages user;
        const QString a = dir("a");
        FakeHost status(HostKind::Main, {}, {});
        FakeHost list(HostKind::FileList,
                      {mDir.path() + QStringLiteral("/gone/x.bmp"), a + QStringLiteral("locked.bmp"),
                       a + QStringLiteral("ok.bmp")},
                      {0, 1, 2});
        // The second file exists but its attribute reset fails, so the walk should report it like
        // the vanished first one.
        mResetFails << a + QStringLiteral("locked.bmp");
        dropEntries(status, list, dir("t"), true, ops(), {});
        QCOMPARE(user.texts(), (QStringList{QStringLiteral("Error copying file ") + mDir.path() + L("/gone/x.bmp"),
                                            QStringLiteral("Error copying file ") + a + L("locked.bmp")}));
        QCOMPARE(mCalls.size(), 1);
        QCOMPARE(mCalls.at(0).name, a + QStringLiteral("ok.bmp"));
        // Skipped items still count toward progress, which ends at 100.
        QCOMPARE(status.progress.last(), 100);
        QCOMPARE(list.deleteSelectedCalls, 1); // after a move every selected item leaves the list
    }

    void stopEndsOnlyTheMainListsWalk()
    {
        test::ScriptedMessages user;
        const QString current = dir("current");
        appState().CurrentDir = current;
        FakeHost main(HostKind::Main, words("a|b|c"), {0, 1, 2}, current);
        auto stopAfterFirst = ops();
        const auto copy = stopAfterFirst.copyOne;
        // Each copy sets StopFlag afterwards; the Main walk takes the request before its second
        // item and halts, while the walk from the search host is expected to copy both items even
        // with StopFlag set.
        stopAfterFirst.copyOne = [copy](const QString &n, const QString &s, const QString &t, bool m) {
            copy(n, s, t, m);
            appState().StopFlag = true;
        };
        dropEntries(main, main, dir("t"), false, stopAfterFirst, {});
        QCOMPARE(mCalls.size(), 1);
        // The halt adds "Process Halted" between the start and finish texts rather than replacing
        // the finish.
        QCOMPARE(main.messages, words("Copying Files|Process Halted|Finished File Operation"));

        mCalls.clear();
        FakeHost status(HostKind::Main, {}, {});
        FakeHost search(HostKind::Search, {current + L("a"), current + L("b")}, {0, 1});
        dropEntries(status, search, dir("t"), false, stopAfterFirst, {});
        QCOMPARE(mCalls.size(), 2);
    }

    void filesFromAnotherProgram()
    {
        test::ScriptedMessages user;
        const QString current = dir("current"), other = dir("other");
        appState().CurrentDir = current;
        FakeHost status(HostKind::Main, {}, {});
        int relisted = 0;
        dropPaths(status, {other + L("a.jpg"), other + L("b.jpg")}, dir("t"), false, ops(), [&] { ++relisted; });
        QCOMPARE(mCalls.size(), 2);
        QCOMPARE(mCalls.at(1).sourceDir, other);
        // A copy from another directory leaves the main list unchanged, so no relist.
        QCOMPARE(relisted, 0);
        // Moving files out of the current directory changes what the main list shows.
        dropPaths(status, {current + L("c.jpg")}, dir("t"), true, ops(), [&] { ++relisted; });
        QCOMPARE(relisted, 1);
    }

    void withoutAFileLayerNothingHappens()
    {
        FakeHost status(HostKind::Main, {}, {});
        FakeHost search(HostKind::Search, {L("/x/a.bmp")}, {0});
        // A default-constructed DropFileOps has no callbacks; the drop is expected to throw Error
        // before any text reaches the status host.
        QVERIFY_THROWS_EXCEPTION(Error, dropEntries(status, search, QStringLiteral("/t/"), false, {}, {}));
        QVERIFY(status.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDropWalk)
#include "test_dropwalk.moc"
