#include "shell/commandhost.h"

#include <QFileInfo>

namespace pelorin {

QString HostEntry::directory() const
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // With no slash the directory is empty; "/a/b.png" gives "/a/".
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString HostEntry::fileName() const
{
    // With no slash, lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

HostEntry CommandHost::firstSelected() const
{
    const QList<HostEntry> selected = selectedEntries();
    // An empty selection yields a default entry with row -1.
    return selected.isEmpty() ? HostEntry{} : selected.first();
}

void selectAllCommand(CommandHost &host)
{
    host.selectAllEntries();
    host.showMessage(QStringLiteral("All Files Selected"));
}

} // namespace pelorin
