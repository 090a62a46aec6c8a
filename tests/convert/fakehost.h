#pragma once
// A window for the conversion command that is only a list: entries with a selection,
// and a record of what the command did to the window (messages, progress, busy state).

#include "shell/commandhost.h"

#include <QSet>
#include <QStringList>

#include <functional>

namespace pelorin::test {

class FakeHost final : public CommandHost
{
public:
    explicit FakeHost(HostKind kind) : mKind(kind) {}

    // Adds a list item; the main window's caption is the bare name, the others' the path.
    void add(const QString &path, bool selected = true)
    {
        const int row = int(mEntries.size());
        const QString caption = mKind == HostKind::Main ? path.section(QLatin1Char('/'), -1) : path;
        mEntries.append({row, caption, path});
        if (selected)
            mSelected.insert(row);
    }

    QStringList messages; // every text the message panel showed
    QList<int> progress;  // every value the progress bar took
    int busyEntered = 0, busyLeft = 0;
    int stopAfterItems = -1;                     // Stop is pressed once this many items were visited
    std::function<void(int percent)> onProgress; // runs after each progress update

    HostKind kind() const override { return mKind; }
    QWidget *ownerWidget() override { return nullptr; }
    QList<HostEntry> selectedEntries() const override
    {
        QList<HostEntry> entries;
        for (const HostEntry &entry : mEntries)
            if (mSelected.contains(entry.row))
                entries.append(entry);
        return entries;
    }
    QList<HostEntry> allEntries() const override { return mEntries; }
    void selectAllEntries() override
    {
        for (const HostEntry &entry : std::as_const(mEntries))
            mSelected.insert(entry.row);
    }
    void setEntryCaption(int row, const QString &caption) override { mEntries[row].caption = caption; }
    void DeleteSelected() override {}
    void showMessage(const QString &text) override { messages.append(text); }
    QString message() const override { return messages.value(messages.size() - 1); }
    void setProgress(int percent) override
    {
        progress.append(percent);
        if (onProgress)
            onProgress(percent);
    }
    void enterBusy() override { ++busyEntered; }
    void leaveBusy() override { ++busyLeft; }
    bool canStop() const override { return mKind == HostKind::Main; }
    bool takeStopRequest() override
    {
        ++mStopChecks;
        if (!canStop() || mStopChecks != stopAfterItems)
            return false;
        return true;
    }
    int stopChecks() const { return mStopChecks; }

private:
    HostKind mKind;
    QList<HostEntry> mEntries;
    QSet<int> mSelected;
    int mStopChecks = 0;
};

} // namespace pelorin::test
