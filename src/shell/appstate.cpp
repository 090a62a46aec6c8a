/*
 * Returns the single shared AppState, built on the first call.
 */
#include "shell/appstate.h"

namespace pelorin {

AppState &appState()
{
    static AppState state;
    return state;
}

} // namespace pelorin
