/*
 * Tests the help entry points in help.h and the THelpWindow they open. Each command must show its
 * page in one non-modal window reused across calls, and must leave the working directory as it
 * was. Topic files are located from appState().ProgramDir: init points it at the build directory,
 * and some slots move it elsewhere to reach the error paths, observed through the boxes
 * test::ScriptedUser records. Other slots check every topic's links, the word search, F1 routing
 * through the helpContext property, and how the window attaches to a modal dialog and outlives it.
 */
#include "platform/error.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "shell/appstate.h"
#include "shell/help.h"
#include "shell/helpwindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using namespace pelorin;

namespace {

// Returns the first top-level widget named "HelpWindow", visible or not, cast to THelpWindow. Null
// means none exists yet.
THelpWindow *helpWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("HelpWindow"))
            return qobject_cast<THelpWindow *>(w);
    return nullptr;
}

// Counts top-level widgets with the help window's name. Slots expect 1 to prove that repeated
// commands reuse one window.
int helpWindowCount()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += w->objectName() == QStringLiteral("HelpWindow");
    return count;
}

// Only hides the window. The object itself may remain and be reused by the next slot.
void closeHelp()
{
    if (THelpWindow *w = helpWindow())
        w->hide();
}

// Every help context number that the program's windows, menus and dialogs use.
const QList<int> kContexts = {1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                              20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38};

// Directory of the built help, with a trailing slash as every ProgramDir in these slots has.
const QString kBuiltProgramDir = QStringLiteral(PELORIN_BINARY_DIR "/");

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    // Each slot starts with no visible help, ProgramDir at the build, and mWork as the working
    // directory. That lets every slot check the directory is unchanged after a command.
    void init()
    {
        closeHelp();
        appState().ProgramDir = kBuiltProgramDir;
        QVERIFY(mWork.isValid());
        setWorkingDirectory(mWork.path());
    }

    // Commands 0 and 1 stand for contents and search; any other value is passed as a context
    // number. An empty topic skips the page check, and tab -1 skips the tab check, so the search
    // row checks only that tab 1 is current.
    void commandsOpenTheirPageAndReturnToTheWorkingDirectory_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<int>("tab");
        QTest::newRow("contents") << 0 << QStringLiteral("index.html") << 0;
        QTest::newRow("search") << 1 << QString() << 1;
        QTest::newRow("context 38") << 38 << QStringLiteral("38.html") << -1;
        QTest::newRow("context 14") << 14 << QStringLiteral("14.html") << -1;
    }
    void commandsOpenTheirPageAndReturnToTheWorkingDirectory()
    {
        QFETCH(int, command);
        QFETCH(QString, topic);
        QFETCH(int, tab);
        if (command == 0)
            help::contents();
        else if (command == 1)
            help::search();
        else
            help::context(command);
        // Compared with mWork's canonical path, so workingDirectory is expected to return the
        // resolved form of the directory.
        QCOMPARE(workingDirectory(), QDir(mWork.path()).canonicalPath());
        THelpWindow *w = helpWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(helpWindowCount(), 1);
        if (!topic.isEmpty())
            QCOMPARE(w->currentTopic(), topic);
        if (tab >= 0)
            QCOMPARE(w->findChild<QTabWidget *>(QStringLiteral("HelpTabs"))->currentIndex(), tab);
        const QString shown = w->findChild<QTextBrowser *>(QStringLiteral("TopicView"))->toPlainText();
        QVERIFY(!shown.contains(QStringLiteral("Topic not found")));
    }

    void everyContextHasATopicInTheContents()
    {
        // Opening the contents creates the window and loads the topic list that the loop reads.
        help::contents();
        THelpWindow *w = helpWindow();
        QVERIFY(w);
        QStringList listed;
        for (const auto &topic : w->topics())
            listed.append(topic.file);
        // For each context, fileNameForContext gives its file, which must appear in the contents,
        // open through showTopic and have a non-empty title. The title is looked up at the file's
        // index in listed, which was filled in topics() order.
        for (int number : kContexts) {
            const QString file = THelpWindow::fileNameForContext(number);
            QVERIFY2(listed.contains(file), qPrintable(file));
            QVERIFY2(w->showTopic(file), qPrintable(file));
            QVERIFY(!w->topics().at(listed.indexOf(file)).title.isEmpty());
        }
        QVERIFY(listed.contains(QStringLiteral("usinghelp.html")));
        // Every listed topic exists, and every link between topics leads somewhere.
        for (const auto &topic : w->topics()) {
            QVERIFY2(QFile::exists(w->topicDirectory() + QLatin1Char('/') + topic.file), qPrintable(topic.file));
            QFile file(w->topicDirectory() + QLatin1Char('/') + topic.file);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // The pattern captures only href values without a quote or colon, so links carrying a
            // scheme are skipped. Each remaining relative link must name an existing file in the
            // topic directory.
            static const QRegularExpression link(QStringLiteral("href=\"([^\":]+)\""));
            for (auto it = link.globalMatch(text); it.hasNext();) {
                const QString target = it.next().captured(1);
                QVERIFY2(QFile::exists(w->topicDirectory() + QLatin1Char('/') + target),
                         qPrintable(topic.file + QStringLiteral(" -> ") + target));
            }
        }
    }

    void unknownContextShowsANoteAndTheContentsStayUsable()
    {
        // An unknown context still shows the window. The page names the missing file 99.html, and
        // the contents list is still loaded.
        help::context(99);
        THelpWindow *w = helpWindow();
        QVERIFY(w && w->isVisible());
        QVERIFY(w->findChild<QTextBrowser *>(QStringLiteral("TopicView"))
                    ->toPlainText()
                    .contains(QStringLiteral("99.html")));
        QVERIFY(!w->topics().isEmpty());
    }

    void searchFindsTopicsHoldingEveryWord()
    {
        help::search();
        THelpWindow *w = helpWindow();
        QVERIFY(w);
        // Collects the file names of the topics findTopics returns for a query.
        const auto files = [w](const QString &query) {
            QStringList out;
            for (const auto &topic : w->findTopics(query))
                out.append(topic.file);
            return out;
        };
        // Every word must occur for a topic to match, regardless of letter case. "THUMBNAILS
        // pixels" finds 14.html, adding "zebra" finds nothing, and a query of only spaces finds
        // nothing.
        QVERIFY(files(QStringLiteral("kilobytes")).contains(QStringLiteral("38.html")));
        QVERIFY(files(QStringLiteral("THUMBNAILS pixels")).contains(QStringLiteral("14.html")));
        QVERIFY(!files(QStringLiteral("thumbnails kilobytes zebra")).size());
        QVERIFY(files(QStringLiteral("   ")).isEmpty());
        // Typing into the search field fills the result list.
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
        // Typing alone fills the result list. Each item's UserRole data holds its topic file, and
        // Return opens the first item.
        QTest::keyClicks(edit, QStringLiteral("Ctrl+F4"));
        auto *results = w->findChild<QListWidget *>(QStringLiteral("SearchResults"));
        QVERIFY(results->count() >= 1);
        QCOMPARE(results->item(0)->data(Qt::UserRole).toString(), QStringLiteral("27.html"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w->currentTopic(), QStringLiteral("27.html"));
    }

    void helpOnHelpShowsTheHelpWindowPageWithoutChangingDirectory()
    {
        help::helpOnHelp();
        THelpWindow *w = helpWindow();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->currentTopic(), QStringLiteral("usinghelp.html"));
        QCOMPARE(workingDirectory(), QDir(mWork.path()).canonicalPath());
    }

    // ProgramDir names a directory that does not exist. Each command runs wrapped by guarded, and
    // the three calls must record three error boxes starting with "I/O error", with no window
    // shown and the directory unchanged.
    void unreachableProgramDirShowsTheInOutErrorAndOpensNothing()
    {
        test::ScriptedUser user;
        appState().ProgramDir = mWork.path() + QStringLiteral("/gone/");
        guarded([] { help::context(5); })();
        guarded([] { help::contents(); })();
        guarded([] { help::search(); })();
        QCOMPARE(user.shown.size(), 3);
        for (const auto &box : user.shown) {
            QCOMPARE(box.kind, MessageKind::Error);
            QVERIFY2(box.text.startsWith(QStringLiteral("I/O error")), qPrintable(box.text));
        }
        QVERIFY(!helpWindow() || !helpWindow()->isVisible());
        QCOMPARE(workingDirectory(), QDir(mWork.path()).canonicalPath());
    }

    void missingTopicsAreReportedAndNothingOpens()
    {
        test::ScriptedUser user;
        // mWork exists but holds no topic files. The command records exactly one message about the
        // missing topics and opens nothing.
        appState().ProgramDir = mWork.path() + QLatin1Char('/'); // exists, but holds no help
        help::context(38);
        QCOMPARE(user.texts().size(), 1);
        QVERIFY(user.texts().first().startsWith(QStringLiteral("Cannot find the help topics")));
        QVERIFY(!helpWindow() || !helpWindow()->isVisible());
        QCOMPARE(workingDirectory(), QDir(mWork.path()).canonicalPath());
    }

    void vanishedWorkingDirectoryRaisesOnTheWayBack()
    {
        // The working directory is removed before the call, so returning to it at the end throws
        // InOutError. The window was already shown by then.
        QTemporaryDir doomed;
        setWorkingDirectory(doomed.path());
        QVERIFY(doomed.remove());
        QVERIFY_THROWS_EXCEPTION(InOutError, help::context(38));
        // The help was opened before the way back failed.
        QVERIFY(helpWindow() && helpWindow()->isVisible());
        QCOMPARE(helpWindow()->currentTopic(), QStringLiteral("38.html"));
    }

    void installedLayoutIsFoundBesideTheProgram()
    {
        // Builds an installed layout with bin beside share/pelorin/help, holding only two topic
        // files copied from the build. topicDirectory then resolves from ProgramDir to
        // ../share/pelorin/help/, and context 7 opens from there.
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/pelorin/help")));
        const QString topics = prefix.path() + QStringLiteral("/share/pelorin/help/");
        for (const QString &name : {QStringLiteral("index.html"), QStringLiteral("7.html")})
            QVERIFY(QFile::copy(kBuiltProgramDir + QStringLiteral("help/") + name, topics + name));
        appState().ProgramDir = prefix.path() + QStringLiteral("/bin/");
        QCOMPARE(help::topicDirectory(appState().ProgramDir), QStringLiteral("../share/pelorin/help/"));
        help::context(7);
        QCOMPARE(helpWindow()->currentTopic(), QStringLiteral("7.html"));
        QCOMPARE(QDir(helpWindow()->topicDirectory()).canonicalPath(), QDir(topics).canonicalPath());
        QCOMPARE(workingDirectory(), QDir(mWork.path()).canonicalPath());
    }

    void f1OpensTheTopicOfTheFocusedControlOrItsParent()
    {
        // F1 uses the helpContext of the focused widget or its nearest ancestor that has one. The
        // edit inside the panel gets 16 from the panel; the edit directly in the window gets 4
        // from the window.
        QWidget window;
        window.setProperty("helpContext", 4);
        auto *panel = new QWidget(&window);
        panel->setProperty("helpContext", 16);
        auto *inPanel = new QLineEdit(panel);
        auto *plain = new QLineEdit(&window);
        plain->move(0, 40);
        help::installContextHelp(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        inPanel->setFocus();
        QTest::keyClick(inPanel, Qt::Key_F1);
        QVERIFY(helpWindow() && helpWindow()->isVisible());
        QCOMPARE(helpWindow()->currentTopic(), QStringLiteral("16.html"));
        QCOMPARE(workingDirectory(), QDir(mWork.path()).canonicalPath());

        // The help window opened by the first F1 may hold activation, so the test window is
        // activated again before the next key press.
        window.activateWindow();
        plain->setFocus();
        QTest::keyClick(plain, Qt::Key_F1);
        QCOMPARE(helpWindow()->currentTopic(), QStringLiteral("4.html"));
    }

    void f1OnAHighlightedMenuItemOpensItsTopic()
    {
        // With a menu open, F1 uses the highlighted action's helpContext if set, else the menu's
        // own. "Copy" gives 16 and closes the menu; "Search" falls back to 21.
        QWidget window;
        help::installContextHelp(&window);
        QMenu menu(&window);
        menu.setProperty("helpContext", 21);
        QAction *withOwn = menu.addAction(QStringLiteral("&Copy"));
        withOwn->setProperty("helpContext", 16);
        QAction *without = menu.addAction(QStringLiteral("S&earch"));
        window.show();
        menu.popup(window.mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu.isVisible());

        menu.setActiveAction(withOwn);
        QTest::keyClick(&menu, Qt::Key_F1);
        QCOMPARE(helpWindow()->currentTopic(), QStringLiteral("16.html"));
        QVERIFY(!menu.isVisible()); // the menu closes for the help

        menu.popup(window.mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu.isVisible());
        // The reopened menu must be the active popup so the F1 key press reaches it.
        QCOMPARE(QApplication::activePopupWidget(), &menu);
        menu.setActiveAction(without);
        QTest::keyClick(&menu, Qt::Key_F1);
        QCOMPARE(helpWindow()->currentTopic(), QStringLiteral("21.html"));
    }

    void helpStaysUsableBesideAModalDialogAndOutlivesIt()
    {
        auto dialog = std::make_unique<QDialog>();
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        QCOMPARE(QApplication::activeModalWidget(), dialog.get());
        help::context(38);
        // A window outside the modal dialog would take no input; the help joins it.
        QPointer<THelpWindow> help = helpWindow();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->parentWidget(), dialog.get());
        QCOMPARE(help->currentTopic(), QStringLiteral("38.html"));
        // Opened from the dialog, it lands whole on the screen, title bar included.
        const QRect screen = help->screen()->availableGeometry();
        // On failure the frame's position and size are printed to show how it overflows the
        // available screen area.
        QVERIFY2(screen.contains(help->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(help->frameGeometry().x())
                                                                        .arg(help->frameGeometry().y())
                                                                        .arg(help->frameGeometry().width())
                                                                        .arg(help->frameGeometry().height())));
        // Closing and destroying the dialog leaves the help open as a window of its own.
        dialog->hide();
        dialog.reset();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->parentWidget(), nullptr);
        help::context(14);
        QCOMPARE(helpWindow(), help.data());
        QCOMPARE(help->currentTopic(), QStringLiteral("14.html"));
        QCOMPARE(helpWindowCount(), 1);
    }

    void f1ElsewhereIsLeftAlone()
    {
        // This window never had installContextHelp called on it, so F1 there must not show any
        // help.
        QWidget other;
        auto *edit = new QLineEdit(&other);
        other.show();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        QVERIFY(!helpWindow() || !helpWindow()->isVisible());
    }

private:
    // One temporary directory for the whole test object, made the working directory by init and
    // removed when the object is destroyed.
    QTemporaryDir mWork;
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
