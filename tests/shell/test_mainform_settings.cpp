/*
 * Tests how the main window reads its options from the settings file when it is created and writes
 * them back when it closes. Each test starts from an emptied, isolated settings file and a default
 * AppState, with a ScriptedUser installed to record message boxes and run modal dialogs. Cleanup
 * deletes the global MaxSizeForm and restores the working directory. probe turns one option's
 * effect on a created window into a short text, so each data row can compare a single string.
 * Tests either write raw values with writeSetting before constructing TMainForm, or close a window
 * and read the written values back with readSetting.
 */
#include "browse/imagelistview.h"
#include "mainformfixture.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "shell/appstate.h"
#include "shell/mainform.h"
#include "shell/maxsizeform.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pelorin;

namespace {

// What a freshly created main window took from one setting, as text.
QString probe(const TMainForm &form, const QString &what)
{
    // Thumb sizes are read from the global AppState rather than from the form, because the form
    // stores what it read there.
    const AppState &state = appState();
    auto check = [](const QAction *a) {
        return a->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    };
    if (what == QLatin1String("ThumbWidth"))
        return QString::number(state.ThumbWidth);
    if (what == QLatin1String("ThumbHeight"))
        return QString::number(state.ThumbHeight);
    if (what == QLatin1String("Recycle"))
        return check(form.RecycleFiles1);
    if (what == QLatin1String("Hints"))
        return check(form.ShowHints1);
    if (what == QLatin1String("Thumbs"))
        return check(form.NoThumbs1);
    if (what == QLatin1String("NoStop"))
        return check(form.NoStop1);
    // " sorting" is added only when the list view itself sorts, so "checked sorting" shows that
    // the menu item and the view agree.
    if (what == QLatin1String("Sorted"))
        return check(form.Sorted1) + (form.ListView1->isSorted() ? QStringLiteral(" sorting") : QString());
    // Four effects are joined into one text. For example, "checked report ListButton nothumbsize"
    // means report style, ListButton pressed and the thumb size button disabled. The defaults give
    // "unchecked IcoButton".
    if (what == QLatin1String("List"))
        return check(form.List1) +
               (form.ListView1->viewStyle() == ImageListView::Style::Report ? QStringLiteral(" report") : QString()) +
               (form.ListButton->isChecked() ? QStringLiteral(" ListButton") : QStringLiteral(" IcoButton")) +
               (form.ThumbSizeButton->isEnabled() ? QString() : QStringLiteral(" nothumbsize"));
    // Reports both the menu check mark and the form's initial limit flag, which is later used to
    // build TMaxSizeForm.
    if (what == QLatin1String("MaxSizeLimit"))
        return check(form.MaximumSize1) + (form.initialMaxSizeLimit() ? QStringLiteral(" on") : QStringLiteral(" off"));
    if (what == QLatin1String("MaxSize"))
        return QString::number(form.initialMaxSize());
    if (what == QLatin1String("WindowSize"))
        return QStringLiteral("%1x%2").arg(form.width()).arg(form.height());
    if (what == QLatin1String("WindowState"))
        return form.windowState() & Qt::WindowMaximized ? QStringLiteral("maximized") : QStringLiteral("normal");
    // An unknown name gives "?", so a misspelled data row fails its comparison instead of matching
    // by chance.
    return QStringLiteral("?");
}

} // namespace

class TestMainFormSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    // The working directory when the test program starts. Every test returns to it, because the
    // window may move it to a saved directory.
    QString mStartDir;

private slots:
    void initTestCase() { mStartDir = workingDirectory(); }

    // Settings are isolated and AppState is reset before the window of any test reads them;
    // ScriptedUser is installed last, so no real message box can appear.
    void init()
    {
        test::isolateSettings();
        // TMainForm writes thumb sizes, FirstActivation and directories into this global. Without
        // the reset, one test's values would leak into the next.
        appState() = AppState{};
        setWorkingDirectory(mStartDir);
        mUser = std::make_unique<test::ScriptedUser>();
    }

    void cleanup()
    {
        // The global dialog is deleted and nulled even if the test failed before doing so itself;
        // deleting a null pointer is harmless.
        delete MaxSizeForm;
        MaxSizeForm = nullptr;
        // Destroying the scripted user puts the previous user service back.
        mUser.reset();
        setWorkingDirectory(mStartDir);
    }

    // With no settings file, the window must use only built-in values: 70x70 thumbs, options
    // unchecked, icon view, size limit 100 and off, and 600x450 centred on the primary screen. No
    // message is shown and the working directory stays put.
    void firstRunDefaults()
    {
        TMainForm form;
        QCOMPARE(appState().ThumbWidth, 70);
        QCOMPARE(appState().ThumbHeight, 70);
        for (const char *what : {"Recycle", "Hints", "Thumbs", "NoStop", "Sorted"})
            QCOMPARE(probe(form, QString::fromLatin1(what)), QStringLiteral("unchecked"));
        QCOMPARE(probe(form, QStringLiteral("List")), QStringLiteral("unchecked IcoButton"));
        QCOMPARE(probe(form, QStringLiteral("MaxSizeLimit")), QStringLiteral("unchecked off"));
        QCOMPARE(form.initialMaxSize(), 100);
        QCOMPARE(form.size(), QSize(600, 450));
        QCOMPARE(probe(form, QStringLiteral("WindowState")), QStringLiteral("normal"));
        QCOMPARE(form.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        QVERIFY(appState().FirstActivation);
        // ProgramDir is the application directory with a trailing slash, which later path joins
        // rely on.
        QCOMPARE(appState().ProgramDir, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        QVERIFY(appState().WindowsDir.endsWith(QLatin1Char('/')));
        QVERIFY(mUser->shown.isEmpty());
        QCOMPARE(workingDirectory(), mStartDir);
    }

    // Each row writes one raw value under section/name, creates a window and compares probe(what)
    // with expected.
    void readingValues_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        const QString main = QStringLiteral("Main");
        const QString window = QStringLiteral("Window");
        QTest::newRow("decimal") << main << "ThumbSizew"
                                 << "80"
                                 << "ThumbWidth"
                                 << "80";
        // "0x50" is 80 in hexadecimal, so a hex prefix is accepted as well as decimal.
        QTest::newRow("hexadecimal") << main << "ThumbSizew"
                                     << "0x50"
                                     << "ThumbWidth"
                                     << "80";
        // An unparsable number leaves the default of 70. readingValues also checks that no message
        // is shown for it.
        QTest::newRow("letters") << main << "ThumbSizeh"
                                 << "abc"
                                 << "ThumbHeight"
                                 << "70";
        // 500 is kept as written, even though the thumb size dialog would not offer it.
        QTest::newRow("out of dialog range taken as is") << main << "ThumbSizeh"
                                                         << "500"
                                                         << "ThumbHeight"
                                                         << "500";
        QTest::newRow("Hints 1") << main << "Hints"
                                 << "1"
                                 << "Hints"
                                 << "checked";
        // Here Hints treats 2 as checked, while the next rows expect Recycle to be checked only
        // for 1.
        QTest::newRow("Hints 2 keeps it checked") << main << "Hints"
                                                  << "2"
                                                  << "Hints"
                                                  << "checked";
        QTest::newRow("Recycle 1") << main << "Recycle"
                                   << "1"
                                   << "Recycle"
                                   << "checked";
        QTest::newRow("Recycle 2 leaves it unchecked") << main << "Recycle"
                                                       << "2"
                                                       << "Recycle"
                                                       << "unchecked";
        QTest::newRow("Thumbs") << main << "Thumbs"
                                << "1"
                                << "Thumbs"
                                << "checked";
        QTest::newRow("NoStop") << main << "NoStop"
                                << "1"
                                << "NoStop"
                                << "checked";
        QTest::newRow("Sorted") << main << "Sorted"
                                << "1"
                                << "Sorted"
                                << "checked sorting";
        QTest::newRow("List") << main << "List"
                              << "1"
                              << "List"
                              << "checked report ListButton nothumbsize";
        QTest::newRow("MaxSizeLimit") << main << "MaxSizeLimit"
                                      << "1"
                                      << "MaxSizeLimit"
                                      << "checked on";
        QTest::newRow("MaxSize") << main << "MaxSize"
                                 << "250"
                                 << "MaxSize"
                                 << "250";
        // Only the width is written, so the height keeps its default: 700 by 450.
        QTest::newRow("WindowWidth") << window << "WindowWidth"
                                     << "700"
                                     << "WindowSize"
                                     << "700x450";
        // Only the exact text "Normal" gives a normal window; lower-case "normal" ends up
        // maximized.
        QTest::newRow("WindowState normal in lower case") << window << "WindowState"
                                                          << "normal"
                                                          << "WindowState"
                                                          << "maximized";
        QTest::newRow("WindowState Normal") << window << "WindowState"
                                            << "Normal"
                                            << "WindowState"
                                            << "normal";
    }
    void readingValues()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        test::writeSetting(section, name, value);
        TMainForm form;
        QCOMPARE(probe(form, what), expected);
        // No row may cause a message box, not even an unreadable number.
        QVERIFY(mUser->shown.isEmpty());
    }

    // A value of the wrong type must stop the reading with one error naming the key. Settings read
    // before it, such as NoStop, are applied; those after it, such as MaxSizeLimit and
    // WindowWidth, are not.
    void unreadableValueStopsCreationThere()
    {
        test::writeSetting(QStringLiteral("Main"), QStringLiteral("NoStop"), QStringLiteral("1"));
        // A QStringList is stored as a list rather than a single value, which the reader rejects
        // as a wrong data type.
        test::writeSetting(QStringLiteral("Main"), QStringLiteral("Sorted"),
                           QStringList{QStringLiteral("1"), QStringLiteral("2")});
        test::writeSetting(QStringLiteral("Main"), QStringLiteral("MaxSizeLimit"), QStringLiteral("1"));
        test::writeSetting(QStringLiteral("Window"), QStringLiteral("WindowWidth"), QStringLiteral("700"));
        TMainForm form;
        QCOMPARE(mUser->texts(), QStringList{QStringLiteral("Invalid data type for 'Sorted'")});
        QCOMPARE(mUser->shown.first().kind, MessageKind::Error);
        QCOMPARE(probe(form, QStringLiteral("NoStop")), QStringLiteral("checked"));
        // "unchecked off" shows that MaxSizeLimit=1, written after Sorted, was never applied.
        QCOMPARE(probe(form, QStringLiteral("MaxSizeLimit")), QStringLiteral("unchecked off"));
        // The window keeps its default size, not the toolkit's minimum.
        QCOMPARE(form.size(), QSize(600, 450));
        // Unlike the run with no settings file, FirstActivation is cleared here.
        QVERIFY(!appState().FirstActivation);
    }

    // Sets every option, closes the window, then creates a fresh one from the written file and
    // checks each value came back.
    void everyOptionSurvivesCloseAndRestart()
    {
        // A comma in the directory must not turn the text value into a list.
        QTemporaryDir lastDir(QDir::tempPath() + QStringLiteral("/last, dir-XXXXXX"));
        {
            TMainForm form;
            // MaximumSize1 runs this global dialog. It is built here from the form's initial
            // values because no startup code has created it.
            MaxSizeForm = new TMaxSizeForm(form.initialMaxSizeLimit(), form.initialMaxSize());
            // Every option starts unchecked, so one trigger checks each.
            for (QAction *option : {form.RecycleFiles1, form.ShowHints1, form.NoThumbs1, form.NoStop1})
                option->trigger();
            appState().ThumbWidth = 90;
            appState().ThumbHeight = 40;
            // The script ticks CheckBox1 and accepts. The limit turns on while the size stays 100,
            // which is checked after the restart.
            mUser->onDialog(QStringLiteral("MaxSizeForm"), [](QDialog &dialog) {
                dialog.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
                dialog.accept();
            });
            form.MaximumSize1->trigger();
            // The view options list again; an empty directory keeps that quick.
            appState().CurrentDir = lastDir.path() + QLatin1Char('/');
            // List and Sorted change the view, which lists CurrentDir again. An empty directory
            // keeps that quick.
            form.List1->trigger();
            form.Sorted1->trigger();
            form.resize(640, 480);
            // The working directory at close is what gets saved as Directory. The restart must
            // move back to it.
            setWorkingDirectory(lastDir.path());
            QVERIFY(form.close());
            delete MaxSizeForm;
            MaxSizeForm = nullptr;
        }
        QCOMPARE(test::readSetting(QStringLiteral("Main"), QStringLiteral("Directory")), lastDir.path());
        // The working directory and AppState are reset, so every value checked below must come
        // from the file.
        setWorkingDirectory(mStartDir);
        appState() = AppState{};

        TMainForm form;
        QCOMPARE(appState().ThumbWidth, 90);
        QCOMPARE(appState().ThumbHeight, 40);
        for (const char *what : {"Recycle", "Thumbs", "NoStop"})
            QCOMPARE(probe(form, QString::fromLatin1(what)), QStringLiteral("checked"));
        QCOMPARE(probe(form, QStringLiteral("Hints")), QStringLiteral("checked"));
        QCOMPARE(probe(form, QStringLiteral("Sorted")), QStringLiteral("checked sorting"));
        QCOMPARE(probe(form, QStringLiteral("List")), QStringLiteral("checked report ListButton nothumbsize"));
        QCOMPARE(probe(form, QStringLiteral("MaxSizeLimit")), QStringLiteral("checked on"));
        QCOMPARE(form.initialMaxSize(), 100);
        QCOMPARE(form.size(), QSize(640, 480));
        QCOMPARE(workingDirectory(), lastDir.path());
        QVERIFY(mUser->shown.isEmpty());
    }

    // Calls FormClose directly twice. A minimized window is saved as "Maximized", the second call
    // overwrites that with "Normal", and unchanged defaults such as ThumbSizew 70 and MaxSize 100
    // are written too.
    void closingWhileMinimizedWritesMaximized()
    {
        TMainForm form;
        form.setWindowState(Qt::WindowMinimized);
        QVERIFY(form.FormClose());
        QCOMPARE(test::readSetting(QStringLiteral("Window"), QStringLiteral("WindowState")),
                 QStringLiteral("Maximized"));
        form.setWindowState(Qt::WindowNoState);
        QVERIFY(form.FormClose());
        QCOMPARE(test::readSetting(QStringLiteral("Window"), QStringLiteral("WindowState")), QStringLiteral("Normal"));
        QCOMPARE(test::readSetting(QStringLiteral("Main"), QStringLiteral("ThumbSizew")), QStringLiteral("70"));
        QCOMPARE(test::readSetting(QStringLiteral("Main"), QStringLiteral("MaxSize")), QStringLiteral("100"));
    }

    // The temporary directory is deleted when the inner scope ends, so the saved Directory names a
    // path that no longer exists. The window must then leave the working directory unchanged.
    void vanishedSavedDirectoryLeavesTheStartDirectory()
    {
        {
            QTemporaryDir gone;
            test::writeSetting(QStringLiteral("Main"), QStringLiteral("Directory"), gone.path());
        }
        TMainForm form;
        QCOMPARE(workingDirectory(), mStartDir);
    }

    // A directory placed where the settings file belongs makes writing fail. The close must be
    // refused and the window stay visible, with exactly one error starting "Failed to set data for
    // '". Once the directory is removed, closing succeeds.
    void unwritableSettingsKeepTheWindowOpen()
    {
        TMainForm form;
        form.show();
        QVERIFY(QDir().mkpath(SettingsStore::defaultFile())); // a directory where the file belongs
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QCOMPARE(mUser->shown.size(), 1);
        QCOMPARE(mUser->shown.first().kind, MessageKind::Error);
        QVERIFY2(mUser->shown.first().text.startsWith(QStringLiteral("Failed to set data for '")),
                 qPrintable(mUser->shown.first().text));
        QVERIFY(QDir(SettingsStore::defaultFile()).removeRecursively());
        QVERIFY(form.close());
    }
};

QTEST_MAIN(TestMainFormSettings)
#include "test_mainform_settings.moc"
