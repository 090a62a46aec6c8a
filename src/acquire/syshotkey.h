#pragma once
// A system-wide hot key: while active, the key combinations added to it are taken from
// the whole display, whichever program is in front, and each press emits hotKey() on
// the user-interface thread. Inactive, the combinations belong to the other programs
// again. On X11 this is a passive key grab on the root window, with the NumLock and
// CapsLock variants of each combination grabbed too, checked at once so that a grab
// another program holds is reported rather than lost.

#include <QKeyCombination>
#include <QList>
#include <QObject>

#include <memory>

namespace pelorin {

class HotKeyGrab;

class SysHotKey : public QObject
{
    Q_OBJECT
public:
    enum class Activation { Active, Refused, Unavailable };

    explicit SysHotKey(const QString &objectName, QObject *parent = nullptr);
    ~SysHotKey() override; // releases the keys

    void addKey(QKeyCombination key) { mKeys.append(key); }
    void clearKeys();
    // Active: every key is held. Refused: another program holds one of them (nothing is
    // held then). Unavailable: there is no X11 display to take keys from.
    Activation activate();
    void deactivate();
    bool isActive() const { return mGrab != nullptr; }

    // Whether keys can be taken from this display at all.
    static bool available();

signals:
    void hotKey();

private:
    QList<QKeyCombination> mKeys;
    std::unique_ptr<HotKeyGrab> mGrab;
};

// What a backend holds while a hot key is active; dropping it releases the keys.
class HotKeyGrab
{
public:
    virtual ~HotKeyGrab() = default;
};

} // namespace pelorin
