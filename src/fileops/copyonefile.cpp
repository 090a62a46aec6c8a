#include "fileops/copyonefile.h"

#include "browse/thumbnailcache.h"
#include "fileops/filelayer.h"
#include "platform/user.h"
#include "platform/workdir.h"

namespace pelorin {

CopyOutcome CopyOneFile(const QString &name, const QString &sourceDir, const QString &targetDir, bool move)
{
    const QString file = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const QString source = includeBackslash(sourceDir) + file;
    const QString target = includeBackslash(targetDir) + file;

    if (files::sameFile(source, target)) {
        showError(QStringLiteral("Cannot copy a file onto itself ") + name);
        return CopyOutcome::Failed;
    }
    files::Replace replace = files::Replace::Never;
    if (files::entryExists(target)) {
        if (askConfirmation(QStringLiteral("File already exists ") + name + QStringLiteral(" Overwrite ?"),
                            Buttons::NoOk) != Answer::Ok)
            return CopyOutcome::Declined;
        replace = files::Replace::Allowed;
    }
    // A copy that replaces a file is flushed before it takes the old file's place; a new
    // copy leaves its source untouched, so it needs no flush to be safe.
    // The source's stamp before a move lets its cached thumbnail follow it to another file
    // system, where the file gets a new time.
    const FileStamp before = move ? fileStamp(source) : FileStamp{};
    const files::Result result = move ? files::moveFile(source, target, replace)
                                      : files::copyFile(source, target, replace, replace == files::Replace::Allowed);
    if (!result) {
        showError(QStringLiteral("Error Copying File ") + name);
        return CopyOutcome::Failed;
    }
    if (move)
        thumbnailCacheFileMoved(source, target, before);
    else
        thumbnailCacheFileCopied(source, target);
    return CopyOutcome::Done;
}

} // namespace pelorin
