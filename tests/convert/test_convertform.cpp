// The convert dialog (its controls, Browse, what it keeps between runs and what it
// proposes in each window) and the main window's Convert command.
#include "browse/imagelistview.h"
#include "convert/convertcommand.h"
#include "convert/convertform.h"
#include "convert/radiogroup.h"
#include "fakehost.h"
#include "imaging/codec/codec.h"
#include "mainformfixture.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "shell/appstate.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pelorin;

namespace {

// Builds the 20 by 10 single-colour image that each test saves as its source BMP, so every
// conversion has real pixel data to read and write.
QImage picture()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 90));
    return image;
}

// What the dialog showed when it opened, and the answer given.
struct DialogVisit
{
    // Text of Edit1 at the moment the scripted handler ran, taken before the test's own change is
    // applied, so it is what the dialog proposed.
    QString proposedTarget;
    // Both start at -1 until a visit overwrites them, so a dialog that never opened shows up as an
    // index no radio group can report.
    int kind = -1, color = -1;
    // State of CheckBox1 as the dialog opened, which shows whether Remember Path was carried over
    // from an earlier run.
    bool remember = false;
};

} // namespace

// Each test starts with isolated settings, a reset application state, a new scripted user and a
// new global ConvertForm, and cleanup tears these down again, so no dialog state passes from one
// test to the next.
class TestConvertForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    // Working directory captured once before any test runs, so cleanup can restore it after tests
    // that move it.
    QString mStartDir;

    // Scripts the dialog: records what it shows, then optionally changes it and confirms.
    void visitDialog(DialogVisit *seen, std::function<void(TConvertForm &)> change, bool ok = true)
    {
        // The handler captures by value, so the seen pointer, the change and the answer outlive
        // this call and are used whenever a command opens the dialog registered under this name.
        mUser->onDialog(QStringLiteral("ConvertForm"), [=](QDialog &dialog) {
            // The cast relies on the dialog opened under the name ConvertForm being a
            // TConvertForm.
            auto &form = static_cast<TConvertForm &>(dialog);
            *seen = {form.Edit1->text(), form.Kind->itemIndex(), form.Color->itemIndex(), form.CheckBox1->isChecked()};
            // An empty function leaves the dialog exactly as it was shown before it is answered.
            if (change)
                change(form);
            (ok ? form.OkButton : form.CancelButton)->click();
        });
    }

private slots:
    void initTestCase() { mStartDir = workingDirectory(); }
    void init()
    {
        test::isolateSettings();
        appState() = AppState{};
        mUser = std::make_unique<test::ScriptedUser>();
        // The global is what the convert command shows, so each test gets a dialog whose state
        // comes only from that test's own runs.
        ConvertForm = new TConvertForm;
    }
    void cleanup()
    {
        delete ConvertForm;
        // Nulled after deletion so nothing reaches the freed dialog through the global between
        // tests.
        ConvertForm = nullptr;
        mUser.reset();
        // Put back because the persistence and main-window tests change the working directory.
        setWorkingDirectory(mStartDir);
    }

    void controls()
    {
        TConvertForm &f = *ConvertForm;
        QCOMPARE(f.windowTitle(), QStringLiteral("Convert"));
        QCOMPARE(f.toolTip(), QStringLiteral("Image Conversion Options"));
        QCOMPARE(f.property("helpContext").toInt(), 6);
        QCOMPARE(f.size(), QSize(312, 313));
        QCOMPARE(f.Kind->title(), QStringLiteral("&Image Type"));
        QCOMPARE(f.Color->title(), QStringLiteral("Co&lor Depth"));
        const QStringList kinds{QStringLiteral("B&mp"), QStringLiteral("&Gif"), QStringLiteral("&Jpeg"),
                                QStringLiteral("&Pcx"), QStringLiteral("P&ng"), QStringLiteral("&Tiff")};
        const QStringList colours{QStringLiteral("&Automatic"), QStringLiteral("&16 Color"),
                                  QStringLiteral("&256 Color"), QStringLiteral("Tr&ue Color"),
                                  QStringLiteral("&Vga"),       QStringLiteral("Monoch&rome")};
        // Index i checks the i-th caption of both groups at once; each group has six items.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(f.Kind->item(i)->text(), kinds.at(i));
            QCOMPARE(f.Color->item(i)->text(), colours.at(i));
        }
        // Both groups start on their first item, Bmp and Automatic, and the box starts unticked.
        QCOMPARE(f.Kind->itemIndex(), 0);
        QCOMPARE(f.Color->itemIndex(), 0);
        QVERIFY(!f.CheckBox1->isChecked());
        QCOMPARE(f.CheckBox1->text(), QStringLiteral("Remember Path"));
        QCOMPARE(f.Label1->text(), QStringLiteral("&Location For Converted Images"));
        QCOMPARE(f.Label1->buddy(), static_cast<QWidget *>(f.Edit1));
        // Each tuple holds a widget, its expected button caption and its expected tooltip; the
        // caption is empty for widgets that are not push buttons.
        const QList<std::tuple<QWidget *, QString, QString>> hints{
            {f.Kind, QString(), QStringLiteral("Image Format Selection")},
            {f.Color, QString(), QStringLiteral("Color Setting")},
            {f.Edit1, QString(), QStringLiteral("Directory Location For Converted Files")},
            {f.CheckBox1, QString(), QStringLiteral("Keep Path Name")},
            {f.OkButton, QStringLiteral("&OK"), QStringLiteral("Proceed With Image Conversion")},
            {f.CancelButton, QStringLiteral("&Cancel"), QStringLiteral("Cancel Image Conversion")},
            {f.BrowseButton, QStringLiteral("&Browse"), QStringLiteral("Browse Dirctories For Target Path")},
            {f.HelpButton, QStringLiteral("&Help"), QStringLiteral("Help Converting Images")}};
        for (const auto &[widget, caption, hint] : hints) {
            QCOMPARE(widget->toolTip(), hint);
            // Only push buttons have their caption compared, so the empty captions given for Kind,
            // Color, Edit1 and CheckBox1 are never checked.
            if (auto *button = qobject_cast<QPushButton *>(widget))
                QCOMPARE(button->text(), caption);
        }
        QCOMPARE(f.Browse1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        QCOMPARE(f.Browse1->statusTip(), QStringLiteral("Select Target Directory"));
        QCOMPARE(f.WhatsThis1->statusTip(), QStringLiteral("Help On Converting Images"));

        // The target box has the focus when the dialog opens.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Focus arrives only after the window is exposed, so the check keeps polling instead of
        // testing once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.Edit1));
        f.hide();
    }

    void browse()
    {
        QTemporaryDir dir;
        TConvertForm &f = *ConvertForm;
        f.Edit1->setText(QStringLiteral("before"));
        // nextDirectory is the path the scripted directory chooser hands back on the next Browse.
        mUser->nextDirectory = dir.path();
        // The button handler here and the Browse1 action below must reach the same chooser and
        // update Edit1 in the same way.
        f.BrowseButtonClick();
        QCOMPARE(f.Edit1->text(), dir.path());

        // A typed directory that does not exist yet is created once the user agrees.
        const QString fresh = dir.filePath(QStringLiteral("new dir/ünter"));
        mUser->nextDirectory = fresh;
        // Refusing to create the directory leaves Edit1 on its previous path and leaves nothing on
        // disk.
        mUser->answerNext(Answer::No);
        f.BrowseButtonClick();
        QCOMPARE(f.Edit1->text(), dir.path());
        QVERIFY(!QFileInfo::exists(fresh));
        mUser->nextDirectory = fresh;
        mUser->answerNext(Answer::Yes);
        f.Browse1->trigger();
        QCOMPARE(f.Edit1->text(), fresh);
        QVERIFY(QFileInfo(fresh).isDir());
        // Exactly two messages were shown, the two create questions; browsing to the existing
        // directory asked nothing.
        QCOMPARE(mUser->shown.size(), 2);

        // Cancelling the chooser changes nothing.
        f.BrowseButtonClick();
        QCOMPARE(f.Edit1->text(), fresh);
    }

    // The choices last from run to run; the target is proposed afresh unless Remember
    // Path is ticked, and only the main window honours Remember Path.
    void persistenceAndProposal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("remembered");
        // Only the main window proposes the remembered target; the other two hosts propose the
        // source directory every time.
        QTest::newRow("main") << int(HostKind::Main) << true;
        QTest::newRow("search") << int(HostKind::Search) << false;
        QTest::newRow("file list") << int(HostKind::FileList) << false;
    }
    void persistenceAndProposal()
    {
        QFETCH(int, kind);
        QFETCH(bool, remembered);
        QTemporaryDir source, target, elsewhere;
        test::FakeHost host{HostKind(kind)};
        const QString file = source.filePath(QStringLiteral("a.bmp"));
        QVERIFY(codec::writeBmp(picture(), file, 24) > 0);
        host.add(file);
        // The main host is given a different working directory, so a source path proposed there
        // can only come from CurrentDir; the other hosts have both set to the source.
        appState().CurrentDir = source.path();
        setWorkingDirectory(HostKind(kind) == HostKind::Main ? elsewhere.path() : source.path());

        DialogVisit seen;
        visitDialog(&seen, [&](TConvertForm &f) {
            // Item 3 of Kind is Pcx and item 5 of Color is Monochrome, so a.bmp must come out as
            // a.pcx in the target.
            f.Kind->setItemIndex(3);
            f.Color->setItemIndex(5);
            f.Edit1->setText(target.path());
            f.CheckBox1->setChecked(true);
        });
        convertCommand(host);
        // On the first run the dialog shows the defaults, index 0 in both groups, and proposes the
        // source directory.
        QCOMPARE(seen.proposedTarget, source.path());
        QCOMPARE(seen.kind, 0);
        QCOMPARE(seen.color, 0);
        QVERIFY(QFile::exists(target.filePath(QStringLiteral("a.pcx"))));

        // Second run: everything kept; the target too where Remember Path counts.
        visitDialog(
            &seen, [](TConvertForm &f) { f.CheckBox1->setChecked(false); }, false);
        convertCommand(host);
        QCOMPARE(seen.kind, 3);
        QCOMPARE(seen.color, 5);
        // The box ticked on the first run is shown ticked again for every host kind, even where it
        // does not change the target.
        QVERIFY(seen.remember);
        QCOMPARE(seen.proposedTarget, remembered ? target.path() : source.path());

        // Third run: Remember Path cleared, so the source directory is proposed again.
        visitDialog(&seen, {}, false);
        convertCommand(host);
        QCOMPARE(seen.proposedTarget, source.path());
        // Across all three runs no message was shown to the user.
        QCOMPARE(mUser->texts(), QStringList());
    }

    void refusedRuns()
    {
        QTemporaryDir source;
        test::FakeHost host(HostKind::Main);
        const QString file = source.filePath(QStringLiteral("a.bmp"));
        QVERIFY(codec::writeBmp(picture(), file, 24) > 0);
        appState().CurrentDir = source.path();

        // Nothing selected: no dialog.
        host.add(file, false);
        convertCommand(host);
        QVERIFY(mUser->dialogsRun.isEmpty());

        // Cancelled, then an empty target.
        host.selectAllEntries();
        DialogVisit seen;
        // A cancelled dialog produces no host message.
        visitDialog(&seen, {}, false);
        convertCommand(host);
        QVERIFY(host.messages.isEmpty());
        // Confirming with an empty target is refused with an error message before any conversion
        // starts.
        visitDialog(&seen, [](TConvertForm &f) { f.Edit1->clear(); });
        convertCommand(host);
        QCOMPARE(mUser->texts(),
                 QStringList{QStringLiteral("You Have Not Specified A Target Directory For The Converted Images")});
        QCOMPARE(mUser->shown.first().kind, MessageKind::Error);
        QVERIFY(host.messages.isEmpty());
        // busyEntered staying 0 shows that the host's busy state was never entered for either
        // refused run.
        QCOMPARE(host.busyEntered, 0);
        // The source directory still holds only the original file, so neither run wrote a
        // converted copy there.
        QCOMPARE(QDir(source.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.bmp")});
    }

    // The main window's menu item runs the command on the selected items of its list.
    void mainWindow()
    {
        QTemporaryDir source, target;
        for (const QString &name : {QStringLiteral("one.bmp"), QStringLiteral("two.bmp")})
            QVERIFY(codec::writeBmp(picture(), source.filePath(name), 24) > 0);
        setWorkingDirectory(source.path());
        TMainForm form;
        form.NoThumbs1->setChecked(true);
        form.show();
        // The list fills after the window is shown, so the count is polled.
        QTRY_COMPARE(form.ListView1->count(), 2);
        // The order of the two rows is not assumed; whichever row holds two.bmp is the one
        // selected.
        const int two = form.ListView1->caption(0) == QLatin1String("two.bmp") ? 0 : 1;
        form.ListView1->setCurrentRow(two);
        QCOMPARE(form.selectedEntries().size(), 1);

        DialogVisit seen;
        visitDialog(&seen, [&](TConvertForm &f) {
            // Item 4 of Kind is Png, so the single selected two.bmp must arrive in the target as
            // two.png.
            f.Kind->setItemIndex(4);
            f.Edit1->setText(target.path());
        });
        // Records every status text shown while the command runs, including the interim Converting
        // Files text that the final panel text replaces.
        test::StatusLog log(form);
        form.Convert2->trigger();
        QCOMPARE(seen.proposedTarget, source.path());
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{QStringLiteral("two.png")});
        QVERIFY(log.texts.contains(QStringLiteral("Converting Files")));
        QCOMPARE(form.statusText(1), QStringLiteral("Finished Converting Files"));
        // The list is enabled again once the conversion has finished.
        QVERIFY(form.ListView1->isEnabled());
        QVERIFY(mUser->texts().isEmpty());
    }
};

QTEST_MAIN(TestConvertForm)
#include "test_convertform.moc"
