/*
 * Tests the shell's small dialogs through their widgets and static helpers. It covers the bundled
 * icons, the tip form's text table, random start and wrap-around paging, and the maximum-size
 * form's clamping, key filter and up-down stepping. It also checks that help actions open their
 * topic and that the fixed dialogs have the right titles, flags and sizes. Each slot builds its
 * own dialogs on the stack, and children are found by object name, so renaming a widget or action
 * in a form breaks the lookups here.
 */
#include "browse/thumbsizeform.h"
#include "platform/workdir.h"
#include "shell/aboutbox.h"
#include "shell/appstate.h"
#include "shell/helpwindow.h"
#include "shell/maxsizeform.h"
#include "shell/tipform.h"
#include "shell/updown.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace pelorin;

namespace {

// Returns the current topic of the first visible THelpWindow among the top-level widgets. An empty
// string means no help is showing, so a later comparison with a topic file name fails instead of
// dereferencing null.
QString shownHelpTopic()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *help = qobject_cast<THelpWindow *>(w); help && help->isVisible())
            return help->currentTopic();
    return {};
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    // One row per icon name. Each must be bundled as a resource under :/icons/ with a .png suffix.
    void everyIconIsBundledAndDrawn_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"move", "copy", "delete", "rename", "search", "print", "printsetup", "view", "clipboard", "thumbsize",
              "help", "stop", "exit", "liststyle", "iconstyle", "pelorin", "bulb"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyIconIsBundledAndDrawn()
    {
        QFETCH(QString, name);
        // The path is built from the row, e.g. "stop" loads ":/icons/stop.png". A missing resource
        // yields a null image, and the row name is printed on failure.
        const QImage image(QStringLiteral(":/icons/%1.png").arg(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        QVERIFY(image.width() >= 32);
        // Not blank: some pixels are opaque and they are not all one colour.
        QSet<QRgb> colours;
        // Samples every second pixel in both directions, so a 32x32 icon gives 16x16 = 256
        // samples. Only pixels with alpha above 128 count, so a fully transparent or single-colour
        // image collects at most one colour and fails the check below.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (qAlpha(image.pixel(x, y)) > 128)
                    colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() > 3);
    }

    // tipText accepts numbers from 1 to kTipCount and returns empty text outside that range, as 0
    // and 26 show. The two fixed texts pin tips 10 and 25 to their wording.
    void tipTableHoldsTheTwentyFiveTips()
    {
        for (int number = 1; number <= TTipForm::kTipCount; ++number)
            QVERIFY2(!TTipForm::tipText(number).isEmpty(), qPrintable(QString::number(number)));
        QCOMPARE(TTipForm::tipText(25), QStringLiteral("Reality is an illusion of the imagination!"));
        QCOMPARE(
            TTipForm::tipText(10),
            QStringLiteral("Adjust the size of the thumbnail images by selecting the Image/ Thumbnail size option"));
        QVERIFY(TTipForm::tipText(0).isEmpty());
        QVERIFY(TTipForm::tipText(26).isEmpty());
    }

    void tipStartsWithOneOfTheFirstTwentyTwo()
    {
        // startIndex keeps a number within 1..22: 0 and 1 both give 1, and 22 stays 22.
        QCOMPARE(TTipForm::startIndex(0), 1);
        QCOMPARE(TTipForm::startIndex(1), 1);
        QCOMPARE(TTipForm::startIndex(22), 22);
        QSet<int> seen;
        // Builds 300 forms to observe the random start. Each index must lie in 1..22, and the
        // label must show that tip. More than ten distinct indices are required, so a fixed or
        // barely varying start fails.
        for (int i = 0; i < 300; ++i) {
            TTipForm form(nullptr);
            QVERIFY(form.tipIndex() >= 1 && form.tipIndex() <= 22);
            QCOMPARE(form.findChild<QLabel *>(QStringLiteral("TipLabel"))->text(), TTipForm::tipText(form.tipIndex()));
            seen.insert(form.tipIndex());
        }
        QVERIFY(seen.size() > 10); // really drawn at random
    }

    void nextAndPreviousWrapAround()
    {
        QWidget owner;
        // The form takes the owner as its parent widget, checked below together with its object
        // name.
        TTipForm form(&owner);
        QCOMPARE(form.objectName(), QStringLiteral("TipForm"));
        QCOMPARE(form.parentWidget(), &owner);
        auto *next = form.findChild<QPushButton *>(QStringLiteral("NextButton"));
        auto *previous = form.findChild<QPushButton *>(QStringLiteral("PreviuosButton"));
        auto *label = form.findChild<QLabel *>(QStringLiteral("TipLabel"));
        QVERIFY(next && previous && label);
        // Clicks Next until the index is 25, whatever random start the form drew. From there Next
        // must wrap to 1, and Previous from 1 must wrap back to 25.
        while (form.tipIndex() != 25)
            next->click();
        QCOMPARE(label->text(), TTipForm::tipText(25));
        next->click();
        QCOMPARE(form.tipIndex(), 1);
        QCOMPARE(label->text(), TTipForm::tipText(1));
        previous->click();
        QCOMPARE(form.tipIndex(), 25);
        previous->click();
        QCOMPARE(form.tipIndex(), 24);
        QCOMPARE(label->text(), TTipForm::tipText(24));
    }

    void showTipsCheckIsReadAfterClosing()
    {
        // The show-tips check box starts checked. One click clears it, and the value is still
        // readable after OK has hidden the form.
        TTipForm form(nullptr);
        QVERIFY(form.showTipsAtStartUp());
        form.show();
        form.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
        form.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        QVERIFY(!form.isVisible());
        QVERIFY(!form.showTipsAtStartUp());
    }

    // Each row gives the enabled flag and saved kilobytes passed to the constructor, plus the
    // expected position. Saved values outside 50..32000 are clamped, so 20 starts at 50 and 40000
    // at 32000, independent of the flag.
    void maxSizeStartsFromTheSettings_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("position");
        QTest::newRow("default") << false << 100 << 100;
        QTest::newRow("250 on") << true << 250 << 250;
        QTest::newRow("below range") << true << 20 << 50;
        QTest::newRow("above range") << false << 40000 << 32000;
    }
    void maxSizeStartsFromTheSettings()
    {
        QFETCH(bool, enabled);
        QFETCH(int, saved);
        QFETCH(int, position);
        TMaxSizeForm form(enabled, saved);
        QCOMPARE(form.limitEnabled(), enabled);
        QCOMPARE(form.limitKilobytes(), position);
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("SizeEdit"))->text(), QString::number(position));
    }

    void maxSizeKeyFilterLetsOnlyDigitsBackspaceAndEnterThrough()
    {
        TMaxSizeForm form(false, 100);
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("SizeEdit"));
        edit->clear();
        // The typed string mixes digits with letters, a space, a minus, a dot and a comma. Only 1,
        // 2 and 3 get through, giving "123".
        QTest::keyClicks(edit, QStringLiteral("1a2 -b.3x,"));
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        QTest::keyClicks(edit, QStringLiteral("34567890")); // no length limit
        QCOMPARE(edit->text(), QStringLiteral("1234567890"));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); // paste is a typed character too
        QCOMPARE(edit->text(), QStringLiteral("1234567890"));

        // Enter reaches the dialog: the default button closes it.
        form.show();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    // In-range rows expect their own value as the limit. Rows below 50, above 32000, empty, or too
    // long for an int expect 300, the value the form was built with.
    void maxSizeTakesOnlyTypedValuesInRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");
        QTest::newRow("250") << QStringLiteral("250") << 250;
        QTest::newRow("lower bound") << QStringLiteral("50") << 50;
        QTest::newRow("upper bound") << QStringLiteral("32000") << 32000;
        QTest::newRow("20 is below") << QStringLiteral("20") << 300;
        QTest::newRow("32001 is above") << QStringLiteral("32001") << 300;
        QTest::newRow("empty") << QString() << 300;
        QTest::newRow("huge") << QStringLiteral("99999999999999") << 300;
    }
    void maxSizeTakesOnlyTypedValuesInRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, limit);
        TMaxSizeForm form(true, 300);
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("SizeEdit"));
        // Select-all plus Backspace goes through the key filter to empty the edit, so the row's
        // text becomes its whole content.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QCOMPARE(form.limitKilobytes(), limit);
        // A rejected value stays rejected: the previous limit is still the one in force.
        QCOMPARE(form.limitKilobytes(), limit);
    }

    void maxSizeArrowsStepFromTheTypedValueWithinTheRange()
    {
        TMaxSizeForm form(false, 100);
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("SizeEdit"));
        auto *upDown = form.findChild<TUpDown *>(QStringLiteral("UpDown1"));
        QVERIFY(upDown);
        // 31999 plus one Up key gives 32000. A second Up leaves 32000 instead of wrapping to the
        // bottom of the range.
        edit->setText(QStringLiteral("31999"));
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("32000"));
        QTest::keyClick(edit, Qt::Key_Up); // no wrap
        QCOMPARE(form.limitKilobytes(), 32000);
        // 7 is below 50, so stepping down starts from the last valid position, 32000, and gives
        // 31999.
        edit->setText(QStringLiteral("7")); // out of range: steps from the previous position
        upDown->stepBy(-1);
        QCOMPARE(edit->text(), QStringLiteral("31999"));
        // A position below the range is raised to the lower bound 50.
        upDown->setPosition(10);
        QCOMPARE(form.limitKilobytes(), 50);
        // The up-down holds exactly two tool buttons: the first steps up and the last steps down.
        // So typed 250 becomes 251, and two down-clicks then give 249.
        const auto arrows = upDown->findChildren<QToolButton *>();
        QCOMPARE(arrows.size(), 2);
        edit->setText(QStringLiteral("250"));
        arrows.first()->click(); // the upper arrow steps from the typed value
        QCOMPARE(edit->text(), QStringLiteral("251"));
        arrows.last()->click();
        arrows.last()->click();
        QCOMPARE(form.limitKilobytes(), 249);
    }

    void helpItemsOpenTheDialogsTopic()
    {
        // Points ProgramDir at the build directory so the built help topics are found. The What's
        // This action and the Help button must both open the dialog's topic, and the working
        // directory must be unchanged afterwards.
        appState().ProgramDir = QStringLiteral(PELORIN_BINARY_DIR "/");
        const QString before = workingDirectory();
        TMaxSizeForm maxSize(false, 100);
        maxSize.findChild<QAction *>(QStringLiteral("WhatsThis1"))->trigger();
        QCOMPARE(shownHelpTopic(), QStringLiteral("38.html"));
        TAboutBox about(nullptr);
        about.findChild<QAction *>(QStringLiteral("WhatsThis1"))->trigger();
        QCOMPARE(shownHelpTopic(), QStringLiteral("32.html"));
        maxSize.findChild<QPushButton *>(QStringLiteral("HelpButton"))->click();
        QCOMPARE(shownHelpTopic(), QStringLiteral("38.html"));
        QCOMPARE(workingDirectory(), before);
    }

    // Fixed-size dialogs: their own title only, and a close box as the only title-bar button.
    void fixedDialogsHaveTitleAndCloseBoxOnly()
    {
        // For each fixed dialog: close and title hints must be set, and min/max and context-help
        // hints absent. Equal minimum and maximum sizes mean the window cannot be resized.
        TMaxSizeForm maxSize(false, 100);
        TAboutBox about(nullptr);
        TThumbSizeForm thumbSize;
        TTipForm tips(nullptr);
        const std::pair<QWidget *, QString> dialogs[] = {{&maxSize, QStringLiteral("Maximum Size")},
                                                         {&about, QStringLiteral("About")},
                                                         {&thumbSize, QStringLiteral("Thumb Size")},
                                                         {&tips, QStringLiteral("Tip Of The Day")}};
        for (const auto &[dialog, title] : dialogs) {
            QCOMPARE(dialog->windowTitle(), title);
            const Qt::WindowFlags flags = dialog->windowFlags();
            QVERIFY2(flags.testFlag(Qt::WindowCloseButtonHint) && flags.testFlag(Qt::WindowTitleHint),
                     qPrintable(title));
            QVERIFY2(!flags.testAnyFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint),
                     qPrintable(title));
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        }
    }

    void dialogsCarryTheirCaptionsAndNames()
    {
        // Object name, caption, size and the named children of the maximum-size form are checked
        // as given. Other tests find these children by the same names.
        TMaxSizeForm maxSize(false, 100);
        QCOMPARE(maxSize.objectName(), QStringLiteral("MaxSizeForm"));
        QCOMPARE(maxSize.windowTitle(), QStringLiteral("Maximum Size"));
        QCOMPARE(maxSize.size(), QSize(243, 183));
        for (const char *name : {"Label1", "SizeEdit", "UpDown1", "Label2", "CheckBox1", "OKButton", "HelpButton"})
            QVERIFY2(maxSize.findChild<QWidget *>(QString::fromLatin1(name)), name);
        QVERIFY(maxSize.findChild<QAction *>(QStringLiteral("WhatsThis1")));

        QWidget owner;
        TAboutBox about(&owner);
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.parentWidget(), &owner);
        QCOMPARE(about.size(), QSize(298, 216));
        QVERIFY(about.findChildren<QLabel *>().size() >= 3);
        bool hasVersion = false;
        // The version label has no name to look it up by, so every label is scanned for the exact
        // version text.
        for (auto *label : about.findChildren<QLabel *>())
            hasVersion = hasVersion || label->text() == QStringLiteral("Version 1.1C");
        QVERIFY(hasVersion);
        QVERIFY(about.findChild<QAction *>(QStringLiteral("WhatsThis1")));
        QVERIFY(about.findChild<QAction *>(QStringLiteral("Close1")));
        about.show();
        // Clicking the Close button must hide the shown about box.
        about.findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        QVERIFY(!about.isVisible());
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
