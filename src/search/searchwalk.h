#pragma once
// The image file search that needs no window: the entries of the search type box, the
// extensions each entry searches, and the walk that finds the files under a directory.

#include <QString>
#include <QStringList>

namespace pelorin {

// The eleven entries of FileTypeComboBox in index (sorted) order: "All Files" first,
// then one entry per type.
QStringList searchTypeEntries();

// The extensions (lower case, no dot) searched for the entry at index, in the order the
// hits come out: bmp, dib, emf, gif, ico, jpg, pcx, png, tif, wmf for "All Files", one
// of them for every other entry; empty for an index outside the box.
QStringList searchExtensions(int typeIndex);

// Finds every file at any depth under root whose extension is one of extensions,
// compared without regard to case; ".tiff" counts as "tif". The hits come in the order
// one walk per extension would give them: all hits of the first extension, then those of
// the second, and so on; within one extension depth first, a directory's own files
// (in the order the directory yields them) before those of its sub-directories, and a
// sub-directory's whole subtree before the next sub-directory. The tree is read once.
//
// Files: regular files, also through a symbolic link, hidden ones included; never
// directories, sockets, pipes or devices. Sub-directories are skipped when their name
// contains a period (so every dot name too), when they carry the hidden or system
// attribute, or when they are symbolic links (a link back up the tree would never end).
// A directory that cannot be read, or that vanishes during the walk, is passed over and
// the walk goes on. Raises InOutError when root itself cannot be read.
//
// The walk reads names and types only; a file's size and date are read when its hit is
// shown, where they cost nothing beside loading its thumbnail.
//
// root must be an absolute directory path; the hits are full paths as they are on disk,
// starting with root (with a '/' added when it has none).
QStringList findImageFiles(const QString &root, const QStringList &extensions);

} // namespace pelorin
