#pragma once
// Which of the program's three lists a drag came from, told by the drag's source widget
// (the list itself or one of its views). Drags from other programs have no source.

class QObject;

namespace pelorin {

class CommandHost;

enum class DragSource { None, MainList, SearchList, FileList };

DragSource dragSourceOf(const QObject *source);

// The window that holds that list, as a command host; null for None.
CommandHost *dragSourceHost(DragSource source);

} // namespace pelorin
