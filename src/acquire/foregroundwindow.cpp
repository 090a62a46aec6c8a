#include "acquire/foregroundwindow.h"

#include "platform/error.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace pelorin {

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Up to count 32-bit values of a window property; empty when it is not set.
std::vector<uint32_t> cardinals(xcb_connection_t *c, xcb_window_t window, const char *name, xcb_atom_t type,
                                uint32_t count)
{
    const xcb_atom_t property = atom(c, name);
    if (property == XCB_ATOM_NONE)
        return {};
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, count), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<uint32_t>(values, values + n);
}

// The child of the root window that holds window (the window itself when it is one).
xcb_window_t topLevelOf(xcb_connection_t *c, xcb_window_t root, xcb_window_t window)
{
    for (int depth = 0; depth < 64; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
    return window;
}

// Whether window exists, is shown and is an ordinary window (window managers may leave
// _NET_ACTIVE_WINDOW naming a window hidden or destroyed since, and park the focus on a
// tiny window of their own when nothing has it).
bool viewable(xcb_connection_t *c, xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect;
}

} // namespace

std::optional<ForegroundWindow> foregroundWindow()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display())
        return std::nullopt;
    xcb_connection_t *c = x11->connection();
    const auto root = xcb_window_t(DefaultRootWindow(x11->display()));

    xcb_window_t window = XCB_WINDOW_NONE;
    bool managed = false;
    if (const auto active = cardinals(c, root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 1); !active.empty()) {
        window = active.front();
        if (window != XCB_WINDOW_NONE && !viewable(c, window))
            window = XCB_WINDOW_NONE;
        managed = window != XCB_WINDOW_NONE;
    }
    if (window == XCB_WINDOW_NONE) {
        Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // None and PointerRoot (1) name no window.
        if (focus && focus->focus != XCB_WINDOW_NONE && focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT &&
            focus->focus != root)
            window = topLevelOf(c, root, focus->focus);
        if (window != XCB_WINDOW_NONE && !viewable(c, window))
            window = XCB_WINDOW_NONE;
    }
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;

    const QString gone = QStringLiteral("The window to capture was closed before it could be copied.");
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        throw Error(gone);
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!origin)
        throw Error(gone);

    ForegroundWindow result;
    result.client = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    result.frame = result.client;
    if (managed) {
        // left, right, top, bottom: the frame the window manager draws around the client.
        const auto extents = cardinals(c, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
        if (extents.size() == 4)
            result.frame.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    }
    return result;
}

} // namespace pelorin
