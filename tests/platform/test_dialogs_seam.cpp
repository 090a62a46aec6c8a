/*
 * Tests the seam through which code asks the user questions and runs modal dialogs. While alive, a
 * ScriptedUser is installed as both the User and the Dialogs service. It runs a registered script
 * for each dialog matched by object name, rejects dialogs it has no script for, and answers
 * confirmations from a queue, falling back to Yes when the queue is empty. setUser swaps the
 * installed service and returns the one it replaced, so tests can install none and then restore
 * the previous one.
 */
#include "platform/dialogs.h"
#include "scripteduser.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

using namespace pelorin;

class TestDialogsSeam : public QObject
{
    Q_OBJECT
private slots:
    void scriptFillsTheDialogAndAnswers()
    {
        test::ScriptedUser user;
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("SomeForm"));
        auto *edit = new QLineEdit(&dialog);
        user.onDialog(QStringLiteral("SomeForm"), [](QDialog &d) {
            d.findChild<QLineEdit *>()->setText(QStringLiteral("typed"));
            d.accept();
        });
        // exec runs the matching script, which types into the edit and accepts. dialogsRun records
        // each dialog name that was run.
        QCOMPARE(dialogs().exec(dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        QCOMPARE(user.dialogsRun, QStringList{QStringLiteral("SomeForm")});
    }

    void unscriptedDialogIsCancelledAndQueuedAnswersAreUsed()
    {
        test::ScriptedUser user;
        QDialog dialog;
        // This dialog has no object name and no script, so it is rejected.
        QCOMPARE(dialogs().exec(dialog), int(QDialog::Rejected));
        // A queued answer is used by the next question only; the one after gets the default Yes.
        user.answerNext(Answer::No);
        QCOMPARE(askConfirmation(QStringLiteral("Sure?"), Buttons::YesNo), Answer::No);
        QCOMPARE(askConfirmation(QStringLiteral("Again?"), Buttons::YesNo), Answer::Yes);
        QCOMPARE(user.texts(), (QStringList{QStringLiteral("Sure?"), QStringLiteral("Again?")}));
    }

    // Without an installed service nothing is ever confirmed: every question gets the
    // answer that changes nothing, and every dialog is cancelled.
    void withoutAServiceQuestionsGetTheSafeAnswer()
    {
        // Keeps the previous service so it can be put back at the end of the test.
        User *before = setUser(nullptr);
        QCOMPARE(askConfirmation(QStringLiteral("Delete?"), Buttons::YesNo), Answer::No);
        QCOMPARE(askConfirmation(QStringLiteral("Overwrite?"), Buttons::NoOk), Answer::No);
        // For each button set, the answer with no effect is returned: No for YesNo and NoOk,
        // Cancel for OkCancel, and Ok for a plain message.
        QCOMPARE(askConfirmation(QStringLiteral("Create?"), Buttons::OkCancel), Answer::Cancel);
        QCOMPARE(user().message(MessageKind::Error, QStringLiteral("Broken"), Buttons::Ok, {}), Answer::Ok);
        QDialog dialog;
        QCOMPARE(dialogs().exec(dialog), int(QDialog::Rejected));
        // Choosing a directory with no service returns an empty path.
        QVERIFY(dialogs().chooseDirectory(nullptr, {}, {}).isEmpty());
        setUser(before);
    }

    // Stand-ins nest: each puts back exactly the service it replaced, and the dialog half
    // follows the message half.
    void standInsPutBackWhatWasThere()
    {
        User *before = &user();
        {
            test::ScriptedUser outer;
            QCOMPARE(&user(), static_cast<User *>(&outer));
            QCOMPARE(&dialogs(), static_cast<Dialogs *>(&outer));
            {
                test::ScriptedMessages inner;
                showError(QStringLiteral("inner"));
                QCOMPARE(inner.texts(), QStringList{QStringLiteral("inner")});
                // A service that shows only messages cancels dialogs rather than reaching
                // for the outer script.
                QDialog dialog;
                dialog.setObjectName(QStringLiteral("SomeForm"));
                outer.onDialog(QStringLiteral("SomeForm"), [](QDialog &d) { d.accept(); });
                // Although outer has a script for SomeForm, inner is the installed service, so the
                // dialog is rejected.
                QCOMPARE(dialogs().exec(dialog), int(QDialog::Rejected));
            }
            QCOMPARE(&user(), static_cast<User *>(&outer));
            // The message went to inner, so outer recorded no texts.
            QVERIFY(outer.texts().isEmpty());
        }
        QCOMPARE(&user(), before);
    }
};

QTEST_MAIN(TestDialogsSeam)
#include "test_dialogs_seam.moc"
