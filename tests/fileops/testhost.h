#pragma once
// A list window for the command tests: entries, selection and what the command showed
// (status texts, progress values, busy state), for any of the three window kinds.

#include "platform/workdir.h"
#include "shell/commandhost.h"

#include <QStringList>
#include <QWidget>

namespace pelorin::test {

class TestHost final : public CommandHost
{
public:
    struct Item
    {
        QString caption;
        QString path;
        bool selected = false;
    };

    explicit TestHost(HostKind kind) : mKind(kind) {}

    // Adds the file dir/name: captioned by its bare name in the main window, else by its path.
    void add(const QString &dir, const QString &name, bool selected)
    {
        const QString path = includeBackslash(dir) + name;
        items.append({mKind == HostKind::Main ? name : path, path, selected});
    }
    QStringList captions() const
    {
        QStringList result;
        for (const Item &item : items)
            result << item.caption;
        return result;
    }

    QList<Item> items;
    QStringList messages;
    QList<int> progress;
    int busyEntered = 0;
    int busyLeft = 0;
    int stopOnRequest = -1; // the Stop request that is answered true (1 = the first)
    int stopRequests = 0;
    QWidget owner;

    HostKind kind() const override { return mKind; }
    QWidget *ownerWidget() override { return &owner; }
    QList<HostEntry> selectedEntries() const override { return entries(true); }
    QList<HostEntry> allEntries() const override { return entries(false); }
    void selectAllEntries() override
    {
        for (Item &item : items)
            item.selected = true;
    }
    void setEntryCaption(int row, const QString &caption) override { items[row].caption = caption; }
    void DeleteSelected() override
    {
        items.removeIf([](const Item &item) { return item.selected; });
    }
    void showMessage(const QString &text) override { messages << text; }
    QString message() const override { return messages.value(messages.size() - 1); }
    void setProgress(int percent) override { progress << percent; }
    void enterBusy() override { ++busyEntered; }
    void leaveBusy() override { ++busyLeft; }
    bool canStop() const override { return mKind == HostKind::Main; }
    bool takeStopRequest() override { return canStop() && ++stopRequests == stopOnRequest; }

private:
    QList<HostEntry> entries(bool selectedOnly) const
    {
        QList<HostEntry> result;
        for (int row = 0; row < items.size(); ++row)
            if (!selectedOnly || items[row].selected)
                result.append({row, items[row].caption, items[row].path});
        return result;
    }

    HostKind mKind;
};

} // namespace pelorin::test
