#pragma once
// The one-file commands of every list window: properties and launching the associated
// application.

#include <QString>

#include <functional>

namespace pelorin {

class CommandHost;

// Properties of the first selected file: shows the properties dialog and writes the
// attribute word back only when it changed.
void propertiesCommand(CommandHost &host);

// Opens the first selected file in the application the desktop associates with its type.
void launchCommand(CommandHost &host);

// Hands a file or folder to the desktop (xdg-open); the outcome is not checked. Tests
// replace the opener; an empty function puts the desktop's back.
void openWithDesktop(const QString &path);
void setDesktopOpener(std::function<void(const QString &)> opener);

} // namespace pelorin
