#pragma once
// Rename of one file of a list window: through the rename dialog (Rename1Click) or by
// editing the item's caption in place (ListView1Edited). An existing name is never
// replaced.

#include <QString>

namespace pelorin {

class CommandHost;

void renameCommand(CommandHost &host);

// The caption of the item in row was edited to text; on success the item shows text,
// otherwise it keeps its caption.
void renameInPlaceCommand(CommandHost &host, int row, const QString &text);

} // namespace pelorin
