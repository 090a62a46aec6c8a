#pragma once
// The program's private scratch directory, where temporary image files live for the span
// of one operation: made on first use (mode 0700, under $XDG_RUNTIME_DIR or the temporary
// directory) and removed at exit. Never a shared fixed path.

#include <QString>

namespace pelorin {

// The directory with a trailing '/'; empty when none could be made.
QString scratchDirectory();
// Points the scratch directory elsewhere (tests); an empty path goes back to the default.
void setScratchDirectory(const QString &directory);

} // namespace pelorin
