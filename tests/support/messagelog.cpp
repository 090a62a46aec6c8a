/*
 * MessageLog keeps every shown message and answers from its queue first. ScriptedMessages installs
 * itself as the user service on construction and restores the previous one when destroyed.
 */
#include "messagelog.h"

namespace pelorin::test {

QStringList MessageLog::texts() const
{
    QStringList result;
    for (const ShownMessage &m : shown)
        result << m.text;
    return result;
}

Answer MessageLog::record(MessageKind kind, const QString &text, Buttons buttons)
{
    shown.append({kind, text, buttons});
    if (!mAnswers.isEmpty())
        return mAnswers.takeFirst();
    // With no queued answer, a Yes/No box gets Yes and any other box gets Ok.
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

ScriptedMessages::ScriptedMessages()
{
    mPrevious = setUser(this);
}

ScriptedMessages::~ScriptedMessages()
{
    setUser(mPrevious);
}

QString corpusDir()
{
    return QStringLiteral(PELORIN_CORPUS_DIR);
}

} // namespace pelorin::test
