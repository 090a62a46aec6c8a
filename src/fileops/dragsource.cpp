/*
 * Maps a drag's source object to one of the three lists, and maps that list to its window as a
 * command host. dragSourceOf checks the main window's list first, including any descendant views.
 * The search and file-list windows only match their own list object exactly. A global window
 * pointer that is still null is skipped.
 */
#include "fileops/dragsource.h"

#include "browse/imagelistview.h"
#include "filelist/filelistform.h"
#include "search/hitlistview.h"
#include "search/searchform.h"
#include "shell/mainform.h"

namespace pelorin {

namespace {

// True when source is widget or lies inside it (the main list drags from its views).
bool within(const QObject *source, const QObject *widget)
{
    // Walks up the parent chain from source. A null widget ends the loop at once, so a missing
    // list never matches.
    for (const QObject *up = source; up && widget; up = up->parent()) {
        if (up == widget)
            return true;
    }
    return false;
}

} // namespace

DragSource dragSourceOf(const QObject *source)
{
    if (!source)
        return DragSource::None;
    if (MainForm && within(source, MainForm->ListView1))
        return DragSource::MainList;
    if (SearchForm && source == SearchForm->ListView1)
        return DragSource::SearchList;
    if (FileListForm && source == FileListForm->ListView1)
        return DragSource::FileList;
    return DragSource::None;
}

CommandHost *dragSourceHost(DragSource source)
{
    switch (source) {
    case DragSource::MainList:
        return MainForm;
    case DragSource::SearchList:
        return SearchForm;
    case DragSource::FileList:
        return FileListForm;
    case DragSource::None:
        break;
    }
    return nullptr;
}

} // namespace pelorin
