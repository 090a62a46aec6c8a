#pragma once
// CopyOneFile: copies or moves one file into another directory, asking before it
// replaces a file of the same name, and reports its own failures to the user. Shared by
// the copy and move commands of every list window and by the drop on the directory tree.

#include <QString>

namespace pelorin {

enum class CopyOutcome {
    Done,     // copied or moved
    Declined, // the user kept the existing target; nothing was copied, the source stays
    Failed,   // reported to the user; the source stays and an old target is intact
};

// name is a bare file name or a path; only its last component names the file in both
// directories, and the messages show name as given. A file whose target would be itself
// is refused, never emptied.
CopyOutcome CopyOneFile(const QString &name, const QString &sourceDir, const QString &targetDir, bool move);

} // namespace pelorin
