#pragma once
// File attributes as one 16-bit word with the classic bits read-only (1), hidden (2),
// system (4) and archive (32). On this platform:
// - read-only is the owner's write permission (set means the owner may not write);
// - hidden, system, archive and every other bit live in the user.DOSATTRIB extended
//   attribute in the form file servers share (a "0x.." text, or the binary record whose
//   attribute field is patched in place so its other fields survive);
// - a name starting with a dot also reads as hidden.
// Where extended attributes are not supported those bits read as clear and writing them
// fails quietly.

#include <QString>

#include <optional>

namespace pelorin {

namespace attr {
constexpr quint16 ReadOnly = 1;
constexpr quint16 Hidden = 2;
constexpr quint16 System = 4;
constexpr quint16 Archive = 32;
} // namespace attr

// The attribute word of the file (relative to the working directory or absolute), or
// nothing when the file cannot be examined (it no longer exists).
std::optional<quint16> readFileAttributes(const QString &path);

// Writes the word: the permission where read-only changed, the extended attribute where
// the other bits changed. False when a part could not be written.
bool writeFileAttributes(const QString &path, quint16 word);

// Clears read-only, hidden and system and sets archive, writing only when that changes
// the word. Fails only when the attributes cannot be read; the write's outcome is not
// checked.
bool ResetFileAttributes(const QString &name);

} // namespace pelorin
