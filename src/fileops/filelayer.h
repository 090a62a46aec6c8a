#pragma once
// The file layer of the file commands: copying, moving, renaming and removing files and
// directory trees so that nothing the user owns is lost under any fault.
//
// - A copy goes into a temporary file beside the target and is renamed onto the target
//   name only when it is complete, so a failed copy leaves the old target as it was and
//   no partial file under the target's name.
// - Data moves through the kernel (copy_file_range) in bounded pieces, falling back to a
//   bounded buffer; holes of sparse files stay holes. No file is read whole.
// - A move within one file system is a rename; across file systems it is a copy that is
//   flushed to disk before the source is removed.
// - Nothing replaces an existing file unless the caller says so (Replace::Allowed).
//
// Every function returns the errno of the step that failed (0 on success). Paths may be
// relative to the working directory.

#include <QString>

#include <functional>

namespace pelorin::files {

// The steps at which the fault seam can make an operation fail.
enum class FaultPoint { OpenSource, CreateTarget, Write, Sync, Publish, Remove, Trash };

// A fault seam for tests: called before each step with the path it concerns; a nonzero
// result makes that step fail with that errno. Write is asked before every piece of data.
using FaultHook = std::function<int(FaultPoint point, const QString &path)>;
void setFaultHook(FaultHook hook);
// What the seam says for this step (0: go ahead); for steps taken outside this file.
int injectedFault(FaultPoint point, const QString &path);

struct Result
{
    int error = 0;
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
};

enum class Replace { Never, Allowed };

// Copies the content of the regular file source to target. With durable, the data and
// the directory entry are flushed before returning (needed when something is about to
// depend on the copy: a replaced target, a source that a move deletes).
Result copyFile(const QString &source, const QString &target, Replace replace, bool durable);

// Moves source to target: a rename within one file system, else a durable copy followed
// by the removal of the source (whose failure is not an error of the move: the file is
// then in both places).
Result moveFile(const QString &source, const QString &target, Replace replace);

// Renames from to to, never replacing an existing to.
Result renameFile(const QString &from, const QString &to);

// Removes one file (a symbolic link itself, never what it points at).
Result removeFile(const QString &path);

// True when a directory entry of that name exists (a dangling link counts).
bool entryExists(const QString &path);
// True when both names exist and are the same file (same device and inode).
bool sameFile(const QString &a, const QString &b);
// True when path is a directory the process can make its working directory.
bool canEnterDirectory(const QString &path);

// Creates one directory (its parent must exist).
Result makeDirectory(const QString &path);

// Why a directory tree may not be removed: the root, the home directory and mount points
// are never removed by the program. Empty when it may be.
QString protectedDirectoryReason(const QString &path);
// Removes a directory with everything below it, without following symbolic links and
// without entering another file system. Stops at the first failure.
Result removeTree(const QString &path);

// The text of an errno, for messages.
QString errorText(int error);

} // namespace pelorin::files
