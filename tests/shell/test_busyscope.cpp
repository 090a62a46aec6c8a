// The busy scope: entering and leaving the window's busy form on every path, and what
// leaving puts back (Stop, StopLocked, the progress bar, the working directory).

#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/busyscope.h"
#include "shell/commandhost.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace pelorin;

namespace {

// A window as the commands see it, recording what they did to it.
class RecordingHost final : public CommandHost
{
public:
    HostKind kind() const override { return HostKind::Main; }
    QWidget *ownerWidget() override { return nullptr; }
    QList<HostEntry> selectedEntries() const override { return {}; }
    QList<HostEntry> allEntries() const override { return {}; }
    void selectAllEntries() override { events << QStringLiteral("select all"); }
    void setEntryCaption(int, const QString &) override {}
    void DeleteSelected() override {}
    void showMessage(const QString &text) override { mMessage = text; }
    QString message() const override { return mMessage; }
    void setProgress(int percent) override { progress = percent; }
    void enterBusy() override
    {
        events << QStringLiteral("enter");
        stopLockedWhenEntered = appState().StopLocked;
    }
    void leaveBusy() override { events << QStringLiteral("leave"); }
    bool canStop() const override { return true; }
    bool takeStopRequest() override { return std::exchange(appState().StopFlag, false); }

    QStringList events;
    int progress = -1;
    bool stopLockedWhenEntered = false;

private:
    QString mMessage;
};

} // namespace

class TestBusyScope : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        appState().StopFlag = false;
        appState().StopLocked = false;
    }

    void leavesOnEveryPathAndPutsTheWindowBack()
    {
        QTemporaryDir elsewhere;
        const QString before = workingDirectory();
        RecordingHost host;
        try {
            BusyScope busy(host, {.stopLocked = true});
            busy.enter();
            QVERIFY(host.stopLockedWhenEntered);
            host.setProgress(40);
            setWorkingDirectory(elsewhere.path());
            appState().StopFlag = true;
            throw std::runtime_error("a command failed half-way");
        } catch (const std::runtime_error &) {
        }
        QCOMPARE(host.events, (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));
        QCOMPARE(host.progress, 0);
        QVERIFY(!appState().StopLocked);
        QVERIFY(!appState().StopFlag);
        QCOMPARE(workingDirectory(), before);
    }

    // The closing steps may leave early; the scope's end then does nothing more. Options
    // keep the progress bar and the working directory where an operation wants them.
    void leavingEarlyAndOptions()
    {
        QTemporaryDir target;
        RecordingHost host;
        {
            BusyScope busy(host, {.resetProgress = false, .restoreWorkingDirectory = false});
            busy.enter();
            busy.enter();
            host.setProgress(70);
            setWorkingDirectory(target.path());
            busy.leave();
            busy.leave();
        }
        QCOMPARE(host.events, (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));
        QCOMPARE(host.progress, 70);
        QCOMPARE(QDir(workingDirectory()).canonicalPath(), QDir(target.path()).canonicalPath());
        setWorkingDirectory(QDir::tempPath());
    }

    // Stop is seen once, only while the operation is busy, and a Stop pressed before the
    // operation began is not meant for it.
    void stopIsSeenOnceWhileBusy()
    {
        RecordingHost host;
        appState().StopFlag = true;
        BusyScope busy(host);
        QVERIFY(!busy.stopRequested());
        appState().StopFlag = true;
        QVERIFY(!busy.stopRequested()); // not entered yet
        busy.enter();
        QVERIFY(busy.stopRequested());
        QVERIFY(!busy.stopRequested());
        busy.leave();
        appState().StopFlag = true;
        QVERIFY(!busy.stopRequested());
    }

    void selectAllGoesThroughTheHost()
    {
        RecordingHost host;
        selectAllCommand(host);
        QCOMPARE(host.events, QStringList{QStringLiteral("select all")});
        QCOMPARE(host.message(), QStringLiteral("All Files Selected"));
    }
};

QTEST_GUILESS_MAIN(TestBusyScope)
#include "test_busyscope.moc"
