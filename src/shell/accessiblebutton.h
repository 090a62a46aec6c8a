#pragma once
// What assistive technology sees of the program's buttons. The toolkit's own interface
// turns a checkable button's "Toggle" action (the type and view-style buttons, the
// dialogs' check boxes) into a bare change of state that runs no command; here "Press"
// and "Toggle" both click the button, as the mouse does, so its command runs.

namespace pelorin {

// Installs the interface for every button of the program; safe to call again.
void installAccessibleButtons();

} // namespace pelorin
