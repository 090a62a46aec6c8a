/*
 * Drives the thumbnail size dialog through ScriptedUser, which runs a handler when the dialog
 * named ThumbSizeForm appears and records the message boxes shown. init stores 70 x 60 first, so
 * every slot opens the dialog with known texts. okButton types each data row into Edit1 and Edit2,
 * presses OK, then checks the stored size and the errors shown. keyFilterAndArrows checks the
 * edits' key filter and the up/down controls, and integerConversion checks strToInt on its own.
 */
#include "browse/thumbsizeform.h"
#include "platform/error.h"
#include "scripteduser.h"
#include "shell/appstate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;

namespace {

// Finds a line edit by object name; findChild gives nullptr if none has that name.
QLineEdit *edit(QDialog &d, const char *name)
{
    return d.findChild<QLineEdit *>(QString::fromLatin1(name));
}

} // namespace

class TestThumbSizeForm : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Rows that fail expect 70 x 60 to be left in place, and the dialog handlers expect "70"
        // and "60" in the edits, so both rest on these values.
        appState().ThumbWidth = 70;
        appState().ThumbHeight = 60;
    }

    void okButton_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("expectedWidth");
        QTest::addColumn<int>("expectedHeight");
        QTest::addColumn<QStringList>("messages");
        // The height-151 row expects this same width text.
        const QStringList range{QStringLiteral("Image Width Value Must Be In Range 20 To 150")};
        QTest::newRow("width 19") << "19"
                                  << "70" << 70 << 60 << range;
        QTest::newRow("height 151") << "70"
                                    << "151" << 70 << 60 << range;
        // Both bounds are inclusive: 20 and 150 are stored as typed.
        QTest::newRow("lower bounds") << "20"
                                      << "20" << 20 << 20 << QStringList();
        QTest::newRow("upper bounds") << "150"
                                      << "150" << 150 << 150 << QStringList();
        // An empty edit fails integer conversion before any range check, so strToInt's message
        // appears instead of the range text.
        QTest::newRow("empty width") << ""
                                     << "90" << 70 << 60
                                     << QStringList{QStringLiteral("'' is not a valid integer value")};
        QTest::newRow("empty height") << "90"
                                      << "" << 70 << 60
                                      << QStringList{QStringLiteral("'' is not a valid integer value")};
    }
    // Whatever OK finds, the dialog closes with OK (the caller lists again); only valid
    // sizes are stored, and a bad one is explained in an error box.
    void okButton()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, expectedWidth);
        QFETCH(int, expectedHeight);
        QFETCH(QStringList, messages);
        test::ScriptedUser user;
        TThumbSizeForm form;
        user.onDialog(QStringLiteral("ThumbSizeForm"), [&](QDialog &d) {
            QCOMPARE(edit(d, "Edit1")->text(), QStringLiteral("70"));
            QCOMPARE(edit(d, "Edit2")->text(), QStringLiteral("60"));
            // Each edit is cleared and then typed into key by key, so the text goes through the
            // same key filter as a user's typing.
            for (auto [name, text] : {std::pair{"Edit1", width}, std::pair{"Edit2", height}}) {
                edit(d, name)->clear();
                QTest::keyClicks(edit(d, name), text);
            }
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("OkButton")), Qt::LeftButton);
        });
        // The dialog returns Accepted even for rejected input; only appState shows whether the
        // size was stored.
        QCOMPARE(dialogs().exec(form), int(QDialog::Accepted));
        QCOMPARE(appState().ThumbWidth, expectedWidth);
        QCOMPARE(appState().ThumbHeight, expectedHeight);
        // texts() lists messages in the order shown, so a row with two faults would need both
        // texts in that order.
        QCOMPARE(user.texts(), messages);
        for (const test::ShownMessage &m : user.shown)
            QCOMPARE(m.kind, MessageKind::Error);
    }

    // Digits only, three at most; Backspace still works on a full edit; the arrows
    // step within 40 to 150.
    void keyFilterAndArrows()
    {
        test::ScriptedUser user;
        TThumbSizeForm form;
        user.onDialog(QStringLiteral("ThumbSizeForm"), [&](QDialog &d) {
            QLineEdit *width = edit(d, "Edit1");
            width->clear();
            // Letters, blanks, the sign and the dot are dropped; 1, 2 and 3 are accepted and 4 is
            // refused as a fourth digit, leaving "123".
            QTest::keyClicks(width, QStringLiteral("1a -2.x34"));
            QCOMPARE(width->text(), QStringLiteral("123"));
            // Backspace still works on an edit that already holds three digits.
            QTest::keyClick(width, Qt::Key_Backspace);
            QCOMPARE(width->text(), QStringLiteral("12"));
            // The first 9 makes "129"; the second would be a fourth digit and is refused.
            QTest::keyClicks(width, QStringLiteral("99"));
            QCOMPARE(width->text(), QStringLiteral("129"));
            // Up adds one: 129 becomes 130.
            QTest::keyClick(width, Qt::Key_Up);
            QCOMPARE(width->text(), QStringLiteral("130"));
            width->setText(QStringLiteral("150"));
            // At the upper limit of 150, Up leaves the value unchanged.
            QTest::keyClick(width, Qt::Key_Up);
            QCOMPARE(width->text(), QStringLiteral("150"));
            QLineEdit *height = edit(d, "Edit2");
            height->setText(QStringLiteral("41"));
            const QList<QToolButton *> arrows =
                d.findChild<QWidget *>(QStringLiteral("UpDown2"))->findChildren<QToolButton *>();
            QCOMPARE(arrows.size(), 2);
            // From 41, the first click gives 40 and the second stays at the lower limit of 40, so
            // the second arrow is the one that steps down.
            QTest::mouseClick(arrows.at(1), Qt::LeftButton);
            QTest::mouseClick(arrows.at(1), Qt::LeftButton);
            QCOMPARE(height->text(), QStringLiteral("40"));
            // Rejecting closes the dialog without storing anything, so width stays 70 despite the
            // edits above.
            d.reject();
        });
        QCOMPARE(dialogs().exec(form), int(QDialog::Rejected));
        QCOMPARE(appState().ThumbWidth, 70);
        QVERIFY(user.shown.isEmpty());
    }

    void integerConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "42" << 42 << true;
        QTest::newRow("blanks and sign") << "  -7" << -7 << true;
        // A leading $ is read as hexadecimal: $1F is 31.
        QTest::newRow("hex") << "$1F" << 31 << true;
        QTest::newRow("empty") << "" << 0 << false;
        // Leading blanks and a sign are accepted, but a trailing blank makes the whole text
        // invalid.
        QTest::newRow("trailing blank") << "4 " << 0 << false;
        // A value beyond the int range is refused rather than wrapped.
        QTest::newRow("too big") << "99999999999" << 0 << false;
    }
    void integerConversion()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, valid);
        // Valid rows must return the value without throwing; invalid rows must throw Error with
        // the quoted text, and an invalid row that returns fails at QVERIFY(valid).
        try {
            QCOMPARE(strToInt(text), value);
            QVERIFY(valid);
        } catch (const Error &e) {
            QVERIFY(!valid);
            QCOMPARE(e.text(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
};

QTEST_MAIN(TestThumbSizeForm)
#include "test_thumbsizeform.moc"
