/*
 * Tests the working-directory helpers: the trailing-slash rule of includeBackslash over a data
 * table, that a WorkingDirectoryGuard puts back the directory current when it was made even after
 * a failed change inside its scope, and that a handler wrapped by guarded turns a thrown Error
 * into one error message carrying its text.
 */
#include "messagelog.h"
#include "platform/error.h"
#include "platform/workdir.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;

class TestWorkdir : public QObject
{
    Q_OBJECT
private slots:
    // The rows cover the root, which keeps its single slash, a path that gains a slash, one that
    // already ends in one, and the empty string, which stays empty.
    void includeBackslash_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("plain") << "/home/a"
                               << "/home/a/";
        QTest::newRow("already") << "/home/a/"
                                 << "/home/a/";
        QTest::newRow("empty") << ""
                               << "";
    }
    void includeBackslash()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(pelorin::includeBackslash(path), expected);
    }

    void guardRestoresAndMissingDirectoryRaises()
    {
        QTemporaryDir dir;
        const QString before = workingDirectory();
        {
            WorkingDirectoryGuard guard;
            setWorkingDirectory(dir.path());
            QCOMPARE(workingDirectory(), dir.path());
            QVERIFY_THROWS_EXCEPTION(InOutError, setWorkingDirectory(dir.path() + QStringLiteral("/missing")));
        }
        // This is checked after the guard's scope has closed, so it is the guard's destructor that
        // restores the starting directory.
        QCOMPARE(workingDirectory(), before);
    }

    void guardedHandlerShowsTheErrorText()
    {
        test::ScriptedMessages user;
        auto handler = guarded([] { throw Error(QStringLiteral("boom")); });
        // The lambda's throw must not escape this call. It comes back through the scripted user as
        // a shown message instead.
        handler();
        QCOMPARE(user.texts(), QStringList{QStringLiteral("boom")});
        QCOMPARE(user.shown.first().kind, MessageKind::Error);
    }
};

QTEST_GUILESS_MAIN(TestWorkdir)
#include "test_workdir.moc"
