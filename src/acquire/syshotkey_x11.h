#pragma once
// The X11 backend of SysHotKey.

#include "acquire/syshotkey.h"

#include <functional>

namespace pelorin::x11 {

// Whether the application runs on an X11 display reachable through Qt's native interface.
bool displayAvailable();

enum class GrabStatus { Held, Refused, NoDisplay };
// Grabs keys on the root window, checking each grab at once. onPress runs (queued, on
// the user-interface thread) for every press of one of them.
GrabStatus grabKeys(const QList<QKeyCombination> &keys, std::function<void()> onPress,
                    std::unique_ptr<HotKeyGrab> *grab);

} // namespace pelorin::x11
