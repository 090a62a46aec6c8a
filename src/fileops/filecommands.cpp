/*
 * Runs the properties and launch commands for whichever list window is the host. fileCommandRow
 * picks per-kind behaviour: whether to enter the current directory first, and which status texts
 * to show. propertiesCommand reads the first selected entry's attribute word, fills and runs the
 * shared property form, and writes the word back only if it changed. launchCommand passes the
 * entry's path to the desktop opener, which setDesktopOpener can replace.
 */
#include "fileops/filecommands.h"

#include "fileops/attributes.h"
#include "fileops/propertyform.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/commandhost.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>

namespace pelorin {

namespace {

struct FileCommandRow
{
    // True only for the main window, whose entries are resolved against the application's current
    // directory.
    bool entersCurrentDir;
    QString attributesDone;
    QString launching; // empty: no status text
};

const FileCommandRow &fileCommandRow(HostKind kind)
{
    static const FileCommandRow main{true, QStringLiteral("File Attributes Set"),
                                     QStringLiteral("Checking File Association")};
    static const FileCommandRow search{false, QStringLiteral("File Attributes Changed"), QString()};
    static const FileCommandRow fileList{false, QStringLiteral("File Attributes Changed"),
                                         QStringLiteral("Checking File Association")};
    // The FileList kind, or any value not listed, falls through to the file-list row.
    switch (kind) {
    case HostKind::Main:
        return main;
    case HostKind::Search:
        return search;
    case HostKind::FileList:
        break;
    }
    return fileList;
}

std::function<void(const QString &)> &desktopOpener()
{
    // Function-local static, so it starts empty and lives as long as the program; while it is
    // empty, QDesktopServices is used.
    static std::function<void(const QString &)> opener;
    return opener;
}

} // namespace

void openWithDesktop(const QString &path)
{
    if (desktopOpener())
        desktopOpener()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setDesktopOpener(std::function<void(const QString &)> opener)
{
    desktopOpener() = std::move(opener);
}

void propertiesCommand(CommandHost &host)
{
    const FileCommandRow &row = fileCommandRow(host.kind());
    if (row.entersCurrentDir)
        setWorkingDirectory(appState().CurrentDir);
    const HostEntry entry = host.firstSelected();
    // A negative row means nothing is selected, and the command does nothing.
    if (entry.row < 0)
        return;
    const QFileInfo info(entry.path);
    const std::optional<quint16> old = readFileAttributes(entry.path);
    // Unreadable attributes are raised as a no-such-file error on the entry's path, and the form
    // is never shown.
    if (!old)
        throw InOutError(ENOENT, entry.path);
    TPropertyForm &form = *PropertyForm;
    form.fill(entry.fileName(), info.size(), entry.directory(), *old);
    if (dialogs().exec(form) != QDialog::Accepted)
        return;
    const quint16 word = form.attributes(*old);
    if (word != *old)
        writeFileAttributes(entry.path, word);
    // The status text appears after any accepted form, even when the word was unchanged and
    // nothing was written.
    host.showMessage(row.attributesDone);
}

void launchCommand(CommandHost &host)
{
    const FileCommandRow &row = fileCommandRow(host.kind());
    const HostEntry entry = host.firstSelected();
    if (entry.row < 0)
        return;
    // The search window's row has an empty text, so it launches without a status message.
    if (!row.launching.isEmpty())
        host.showMessage(row.launching);
    openWithDesktop(entry.path);
}

} // namespace pelorin
