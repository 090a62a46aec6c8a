/*
 * ScriptedUser replaces the user service for its lifetime. It logs messages through MessageLog and
 * answers system dialogs from fields the test sets beforehand.
 */
#include "scripteduser.h"

#include <QCoreApplication>
#include <QDialog>

namespace pelorin::test {

ScriptedUser::ScriptedUser()
{
    mPrevious = setUser(this);
}

ScriptedUser::~ScriptedUser()
{
    setUser(mPrevious);
}

Answer ScriptedUser::message(MessageKind kind, const QString &text, Buttons buttons, const QString &)
{
    return record(kind, text, buttons);
}

int ScriptedUser::exec(QDialog &dialog)
{
    dialogsRun.append(dialog.objectName());
    // The result is preset to Rejected, so a script that neither accepts nor rejects still yields
    // Rejected.
    dialog.setResult(QDialog::Rejected);
    const auto script = mScripts.value(dialog.objectName());
    dialog.show();
    // Processing events lets the dialog's show and activation handlers run before the script fills
    // it.
    QCoreApplication::processEvents();
    if (script)
        script(dialog);
    else
        dialog.reject();
    dialog.hide();
    return dialog.result();
}

QString ScriptedUser::chooseDirectory(QWidget *, const QString &, const QString &)
{
    // The answer is cleared as it is returned, so each one is used once. A second call returns
    // empty, meaning the user cancelled.
    return std::exchange(nextDirectory, QString());
}

QString ScriptedUser::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return std::exchange(nextSaveFile, QString());
}

bool ScriptedUser::printDialog(QWidget *, QPrinter &printer)
{
    if (printScript)
        printScript(printer);
    return printAccepted;
}

bool ScriptedUser::printerSetup(QWidget *, QPrinter &printer)
{
    if (printScript)
        printScript(printer);
    return printAccepted;
}

bool ScriptedUser::fontDialog(QWidget *, QFont &font)
{
    return fontScript ? fontScript(font) : false;
}

} // namespace pelorin::test
