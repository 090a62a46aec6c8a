#pragma once
// A window as the shared commands see it, for tests: a list of files by absolute path,
// a selection, a message panel and a progress bar that record what they were given.

#include "shell/appstate.h"
#include "shell/commandhost.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace pelorin::test {

class FakeHost final : public CommandHost
{
public:
    explicit FakeHost(HostKind kind = HostKind::Main) : mKind(kind) {}

    // Files by absolute path; the main window's captions are bare names, the others' full paths.
    void setFiles(const QStringList &paths, QList<int> selected = {})
    {
        mPaths = paths;
        mSelected = selected;
    }

    HostKind kind() const override { return mKind; }
    QWidget *ownerWidget() override { return &mOwner; }
    QList<HostEntry> selectedEntries() const override
    {
        QList<HostEntry> entries;
        for (int row : mSelected)
            entries.append(entry(row));
        return entries;
    }
    QList<HostEntry> allEntries() const override
    {
        QList<HostEntry> entries;
        for (int row = 0; row < mPaths.size(); ++row)
            entries.append(entry(row));
        return entries;
    }
    void selectAllEntries() override {}
    void setEntryCaption(int, const QString &) override {}
    void DeleteSelected() override {}
    void showMessage(const QString &text) override { messages.append(text); }
    QString message() const override { return messages.value(messages.size() - 1); }
    void setProgress(int percent) override
    {
        progress.append(percent);
        if (onProgress)
            onProgress();
    }
    void enterBusy() override
    {
        ++busyEntered;
        stopLockedWhenBusy = appState().StopLocked;
    }
    void leaveBusy() override { ++busyLeft; }
    bool canStop() const override { return mKind == HostKind::Main; }
    bool takeStopRequest() override { return false; }

    QStringList messages;
    QList<int> progress;
    std::function<void()> onProgress; // called at each progress step
    int busyEntered = 0;
    int busyLeft = 0;
    bool stopLockedWhenBusy = false; // StopLocked as it stood when the busy form was entered

private:
    HostEntry entry(int row) const
    {
        const QString path = mPaths.at(row);
        const QString caption = mKind == HostKind::Main ? QFileInfo(path).fileName() : path;
        return {row, caption, path};
    }

    HostKind mKind;
    QStringList mPaths;
    QList<int> mSelected;
    QWidget mOwner;
};

} // namespace pelorin::test
