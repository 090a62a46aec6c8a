/*
 * Passes the hot key's combinations to the X11 backend and turns its grab status into an
 * Activation. The held grab object is the only record of being active.
 */
#include "acquire/syshotkey.h"

#include "acquire/syshotkey_x11.h"

namespace pelorin {

SysHotKey::SysHotKey(const QString &objectName, QObject *parent) : QObject(parent)
{
    setObjectName(objectName);
}

SysHotKey::~SysHotKey() = default;

void SysHotKey::clearKeys()
{
    mKeys.clear();
}

bool SysHotKey::available()
{
    return x11::displayAvailable();
}

SysHotKey::Activation SysHotKey::activate()
{
    // Drops any earlier grab, releasing its keys, before the new ones are taken.
    deactivate();
    switch (x11::grabKeys(
        mKeys, [this] { emit hotKey(); }, &mGrab)) {
    case x11::GrabStatus::Held:
        return Activation::Active;
    case x11::GrabStatus::Refused:
        return Activation::Refused;
    case x11::GrabStatus::NoDisplay:
        break;
    }
    return Activation::Unavailable;
}

void SysHotKey::deactivate()
{
    mGrab.reset();
}

} // namespace pelorin
