/*
 * Implements SysHotKey's X11 backend on Qt's own xcb connection. grabKeys finds the display,
 * builds an X11Grab and asks it to grab every key in each Lock and NumLock variant, checking each
 * request before sending the next. On any failure the object is destroyed, and its destructor
 * ungrabs whatever it took. On success the grab installs itself as a native event filter that
 * matches root-window key presses against the wanted combinations and queues the callback.
 * Destroying the grab removes the filter before it releases the keys.
 */
#include "acquire/syshotkey_x11.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace pelorin::x11 {

namespace {

// The X connection handles and root window a grab needs; each X11Grab keeps its own copy.
struct Display
{
    xcb_connection_t *connection = nullptr;
    ::Display *display = nullptr;
    xcb_window_t root = 0;
};

bool findDisplay(Display *out)
{
    auto *app = qGuiApp;
    if (!app)
        return false;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !x11->display())
        return false;
    out->connection = x11->connection();
    out->display = x11->display();
    // The default screen's root window; grabs are made on it, and the filter accepts only presses
    // reported for it.
    out->root = xcb_window_t(DefaultRootWindow(out->display));
    return true;
}

// Only F keys, letters and digits map to a keysym; any other key gives NoSymbol, which makes
// grab() refuse. Qt::Key_C is two past Key_A, so it gives XK_a + 2, the keysym c.
KeySym keySymFor(Qt::Key key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + (key - Qt::Key_0);
    return NoSymbol;
}

// Alt and Meta map to the fixed bits Mod1 and Mod4; the display's modifier map is not read for
// them.
uint16_t modifierMask(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The modifier bit NumLock sets on this display (Mod2 on most), 0 when none does.
uint16_t numLockMask(::Display *display)
{
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap *map = XGetModifierMapping(display);
    if (!map)
        return 0;
    uint16_t mask = 0;
    // Scans the eight modifier rows of the map; with NumLock in row 4 (Mod2) the mask is 1 << 4 =
    // 0x10. A keycode of 0 skips the scan and leaves 0.
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                mask = uint16_t(1u << modifier);
    XFreeModifiermap(map);
    return mask;
}

class X11Grab final : public HotKeyGrab, public QAbstractNativeEventFilter
{
public:
    X11Grab(const Display &display, std::function<void()> onPress) : mDisplay(display), mOnPress(std::move(onPress))
    {
        // Caps Lock plus the NumLock bit: the states a press may carry without changing which
        // combination it is.
        mIgnored = XCB_MOD_MASK_LOCK | numLockMask(display.display);
    }

    ~X11Grab() override
    {
        // The filter goes first, so no press is matched while keys are being released.
        if (auto *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->removeNativeEventFilter(this);
        // Only the variants recorded in mHeld are ungrabbed, so a grab that stopped halfway is
        // undone too.
        for (const auto &[code, mods] : mHeld)
            xcb_ungrab_key(mDisplay.connection, code, mDisplay.root, mods);
        xcb_flush(mDisplay.connection);
    }

    // Takes every variant of every key; false (with nothing held) when one is refused.
    bool grab(const QList<QKeyCombination> &keys)
    {
        // With NumLock on Mod2 the variants are 0, 0x02, 0x10 and 0x12, so Ctrl+C (0x04) is
        // grabbed as 0x04, 0x06, 0x14 and 0x16.
        std::vector<uint16_t> locks{0, XCB_MOD_MASK_LOCK};
        if (const auto numLock = uint16_t(mIgnored & ~XCB_MOD_MASK_LOCK); numLock != 0)
            locks.insert(locks.end(), {numLock, uint16_t(numLock | XCB_MOD_MASK_LOCK)});
        for (const QKeyCombination &key : keys) {
            const KeySym sym = keySymFor(key.key());
            const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(mDisplay.display, sym);
            // A key with no keycode on this keyboard refuses the whole set; the caller then
            // discards the object.
            if (code == 0)
                return false;
            const uint16_t mods = modifierMask(key.keyboardModifiers());
            // mWanted keeps the bare combination for matching presses, while mHeld gets every
            // variant actually grabbed.
            mWanted.push_back({xcb_keycode_t(code), mods});
            for (uint16_t lock : locks) {
                const uint16_t variant = mods | lock;
                const xcb_void_cookie_t cookie = xcb_grab_key_checked(mDisplay.connection, 1, mDisplay.root, variant,
                                                                      code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
                // Checked at once: another client's grab of the same key fails with BadAccess.
                if (xcb_generic_error_t *error = xcb_request_check(mDisplay.connection, cookie)) {
                    std::free(error);
                    return false;
                }
                mHeld.push_back({xcb_keycode_t(code), variant});
            }
        }
        // Installed only once every grab has succeeded, so a refused set never sees events.
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        return true;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The high bit marks events sent by another client; masking it lets those presses count as
        // well.
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto *press = static_cast<const xcb_key_press_event_t *>(message);
        if (press->event != mDisplay.root)
            return false;
        // Removes the lock bits and keeps the eight modifier bits, discarding mouse-button bits.
        // State 0x14 with mIgnored 0x12 leaves 0x04, plain Ctrl.
        const uint16_t mods = press->state & uint16_t(~mIgnored) & 0xff;
        for (const auto &[code, wanted] : mWanted) {
            if (press->detail == code && mods == wanted) {
                // Run after the event has been handled, outside the event filter.
                QMetaObject::invokeMethod(&mContext, mOnPress, Qt::QueuedConnection);
                return true;
            }
        }
        return false;
    }

private:
    Display mDisplay;
    std::function<void()> mOnPress;
    uint16_t mIgnored = XCB_MOD_MASK_LOCK;
    std::vector<std::pair<xcb_keycode_t, uint16_t>> mWanted;
    std::vector<std::pair<xcb_keycode_t, uint16_t>> mHeld;
    QObject mContext; // a press queued for a grab that is gone is dropped with it
};

} // namespace

bool displayAvailable()
{
    Display display;
    return findDisplay(&display);
}

GrabStatus grabKeys(const QList<QKeyCombination> &keys, std::function<void()> onPress,
                    std::unique_ptr<HotKeyGrab> *grab)
{
    // Any earlier grab is released first, so on NoDisplay or Refused the caller holds nothing.
    grab->reset();
    Display display;
    if (!findDisplay(&display))
        return GrabStatus::NoDisplay;
    auto held = std::make_unique<X11Grab>(display, std::move(onPress));
    // Returning destroys held, whose destructor ungrabs the variants taken before the refusal.
    if (!held->grab(keys))
        return GrabStatus::Refused; // the grabs made so far go with it
    *grab = std::move(held);
    return GrabStatus::Held;
}

} // namespace pelorin::x11
