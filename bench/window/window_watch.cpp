/*
 * Follows one process's window over an X connection: the root window reports new top-level
 * windows, each one watched gets a damage object, and the first that the process maps becomes
 * `shown`. `next_frame` passes the queued events to `handle`, which notes when that window was
 * drawn into, then copies its pixels; with nothing drawn it sleeps until more events come or the
 * deadline passes. The window table and `shown` last from call to call, so one watch serves one
 * process.
 */
#include "bench/window/window_watch.hpp"

#include <algorithm>
#include <cstring>
#include <map>

#include <poll.h>

#include "tests/support/expect.hpp"

// Last: Xlib defines macros, such as None and Status, that other headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

namespace vendarilo::bench {
namespace {

struct Watched {
    Damage damage = 0;
    bool mapped = false;
};

std::optional<pid_t> process_of(::Display* display, Window window) {
    const auto property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const auto read =
        XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left, &data);
    std::optional<pid_t> process;
    if (read == Success && data && format == 32 && count == 1) {
        // Xlib hands out 32-bit items as an array of long, eight bytes each on 64-bit Linux, so
        // the value is read as a long and then narrowed.
        process = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return process;
}

Picture picture_of(::Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) test::abandon("the window has gone");
    auto* const image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) test::abandon("the window's picture could not be read");
    if (image->bits_per_pixel != 32) test::abandon("the display has no 32-bit pixels");
    Picture picture{.width = attributes.width, .height = attributes.height, .pixels = {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        // Rows in the image may be padded, so each starts at a multiple of `bytes_per_line`; the
        // copy is packed, `width` pixels a row.
        const auto* const row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
        auto* const into = picture.pixels.data() + static_cast<std::ptrdiff_t>(y) * picture.width;
        std::memcpy(into, row, static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t));
        // Clears the byte above the colour, so that 0xff102030 and 0x00102030 compare as the same
        // pixel.
        std::for_each(into, into + picture.width, [](std::uint32_t& pixel) { pixel &= 0xffffff; });
    }
    XDestroyImage(image);
    return picture;
}

}  // namespace

std::size_t Picture::pixels_unlike(const Picture& other) const {
    // This also keeps the loop below inside both vectors. Pictures of 20 by 10 and 10 by 20 hold
    // 200 pixels each, and count as 200 unlike.
    if (width != other.width || height != other.height) return std::max(pixels.size(), other.pixels.size());
    std::size_t unlike = 0;
    for (std::size_t place = 0; place < pixels.size(); ++place) unlike += pixels[place] != other.pixels[place];
    return unlike;
}

struct WindowWatch::Connection {
    ::Display* display = nullptr;
    int damage_event = 0;
    std::map<Window, Watched> windows;
    std::optional<Window> shown;

    /// Damage is recorded from the window's creation on, so that its first drawing cannot come too early to be seen.
    void watch(Window window, pid_t process) {
        if (windows.contains(window)) return;
        // Asks the window itself for its map: once a window manager has put it into a frame, it is
        // no longer a child of the root, whose events would then miss it.
        XSelectInput(display, window, StructureNotifyMask);
        windows[window].damage = XDamageCreate(display, window, XDamageReportNonEmpty);
        XWindowAttributes attributes{};
        // Another program's, such as the window manager's frame around the process's window. The process's own can
        // have been mapped since it was created; its map comes after its creation in what is read, and counts then.
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped &&
            process_of(display, window) != process) {
            windows[window].mapped = true;
        }
    }

    void handle(const XEvent& event, pid_t process, std::optional<Instant>& drawn) {
        if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
            watch(event.xcreatewindow.window, process);
        } else if (event.type == MapNotify) {
            const auto window = event.xmap.window;
            const auto found = windows.find(window);
            // One map can be reported twice, through the root and through the window itself; the
            // second report is dropped here.
            if (found == windows.end() || found->second.mapped) return;
            found->second.mapped = true;
            if (!shown && process_of(display, window) == process) shown = window;
        } else if (event.type == damage_event + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (shown && damage.drawable == *shown) {
                if (!drawn) drawn = std::chrono::steady_clock::now();
                // Damage is reported only when it goes from empty to non-empty, so it has to be
                // emptied for the next drawing to be seen. This comes before the picture is read,
                // so a drawing in between brings another frame and is not lost.
                XDamageSubtract(display, damage.damage, 0, 0);
            }
        }
    }

    /// Waits for the connection to have something to read, until the deadline.
    bool await_input(Instant deadline) const {
        // Rounded up, so that 0.4 ms left waits 1 ms and does not count as over.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= 0ms) return false;
        pollfd waiting{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0};
        return ::poll(&waiting, 1, static_cast<int>(left.count())) > 0;
    }
};

WindowWatch::WindowWatch(const std::string& display) : connection_(std::make_unique<Connection>()) {
    auto& connection = *connection_;
    connection.display = XOpenDisplay(display.c_str());
    if (!connection.display) test::abandon("could not connect to the display " + display);
    int damage_error = 0;
    if (!XDamageQueryExtension(connection.display, &connection.damage_event, &damage_error)) {
        test::abandon("the X server does not report damage");
    }
    XSelectInput(connection.display, DefaultRootWindow(connection.display), SubstructureNotifyMask);
    // Waits until the server has processed the selection, so a process started after this cannot
    // create its window unseen.
    XSync(connection.display, False);
}

WindowWatch::~WindowWatch() { XCloseDisplay(connection_->display); }

std::optional<Frame> WindowWatch::next_frame(pid_t process, Duration wait) {
    auto& connection = *connection_;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::optional<Instant> drawn;
    while (true) {
        // What has come is taken in whole, so that drawings that came together make one frame.
        while (XPending(connection.display) > 0) {
            XEvent event{};
            XNextEvent(connection.display, &event);
            connection.handle(event, process, drawn);
        }
        if (drawn) return Frame{*drawn, picture_of(connection.display, *connection.shown)};
        // `XPending` has by now sent the waiting requests and found no event queued, so sleeping
        // on the socket overlooks nothing that was already read.
        if (!connection.await_input(deadline)) return std::nullopt;
    }
}

}  // namespace vendarilo::bench
