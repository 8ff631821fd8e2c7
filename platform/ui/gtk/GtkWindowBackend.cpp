/*
 * Implements the GTK 3 window backend: it opens the display, reports the monitors as screens
 * converted from desktop coordinates against the main monitor, reads the pointer, makes a
 * GtkViewHost for each window and turns the GLib main loop when asked. create connects
 * screen-change signals whose handler drops the cached screen list, and the destructor disconnects
 * them by this pointer. screens() rereads the list when it was dropped or has aged past
 * kWorkAreaLifetime. waitUntilDrawn and snapshot let a caller wait for a window's first complete
 * draw and then read the desktop's pixels back.
 */
#include "platform/ui/gtk/GtkWindowBackend.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cmath>

#include "platform/graphics/cairo/CairoHandles.h"
#include "platform/ui/Window.h"
#include "platform/ui/gtk/GObjectRef.h"
#include "platform/ui/gtk/GtkViewHost.h"
#include "platform/ui/gtk/ProcessEnvironment.h"

namespace platform::gtk {

namespace {

// Copies GDK's integer rectangle unchanged; the result is still in desktop coordinates.
Rect rectOf(const GdkRectangle& r) {
    return Rect(r.x, r.y, r.width, r.height);
}

// The primary monitor is the main screen; a display that names none has its first as main.
GdkMonitor* mainMonitor(GdkDisplay* display) {
    if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
    // Null only when the display has no monitor; callers then give an empty rectangle, a scale of
    // 1 or an empty list.
    return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

}  // namespace

std::shared_ptr<GtkWindowBackend> GtkWindowBackend::create() {
    // The backend is owned through a shared_ptr, built with new because the constructor is
    // private, so that createHost can use shared_from_this.
    if (!openDisplay()) return nullptr;
    auto backend = std::shared_ptr<GtkWindowBackend>(new GtkWindowBackend());
    GdkScreen* screen = gdk_screen_get_default();
    for (const char* change : {"monitors-changed", "size-changed"}) {
        // The signals carry a raw pointer, which the destructor's disconnect keeps from dangling.
        // Work-area changes are not signalled and age out instead.
        g_signal_connect(screen, change, G_CALLBACK(onScreensChanged), backend.get());
    }
    return backend;
}

GtkWindowBackend::~GtkWindowBackend() {
    if (GdkScreen* screen = gdk_screen_get_default()) {
        // Removes every handler on the default screen whose data is this backend.
        g_signal_handlers_disconnect_by_data(screen, this);
    }
}

void GtkWindowBackend::onScreensChanged(GdkScreen*, gpointer self) {
    // Only drops the cache; the next screens() call reads the monitors again.
    static_cast<GtkWindowBackend*>(self)->m_screens.reset();
}

Rect GtkWindowBackend::mainScreenOnDesktop() const {
    GdkMonitor* main = mainMonitor(gdk_display_get_default());
    if (!main) return Rect();
    GdkRectangle geometry;
    gdk_monitor_get_geometry(main, &geometry);
    return rectOf(geometry);
}

int GtkWindowBackend::scaleFactor() const {
    GdkMonitor* main = mainMonitor(gdk_display_get_default());
    return main ? gdk_monitor_get_scale_factor(main) : 1;
}

std::vector<Screen> GtkWindowBackend::screens() const {
    // Each monitor's work area is a property of the root window that GDK reads from the X server
    // on every call, two round trips per monitor; the candidate window asks for the screens on
    // every key. Monitors announce their changes; the work area (a panel that comes or goes) is
    // trusted for a moment.
    const auto now = std::chrono::steady_clock::now();
    // A list read at t=0 serves calls up to t=2000 ms; a call at t=2001 ms rereads it.
    if (!m_screens || now - m_screensRead > kWorkAreaLifetime) {
        m_screens = readScreens();
        m_screensRead = now;
    }
    return *m_screens;
}

std::vector<Screen> GtkWindowBackend::readScreens() const {
    GdkDisplay* display = gdk_display_get_default();
    std::vector<Screen> list;
    GdkMonitor* main = mainMonitor(display);
    if (!main) return list;
    // Every rectangle is converted against the main monitor's geometry, the reference for screen
    // coordinates.
    Rect mainRect = mainScreenOnDesktop();
    auto add = [&](GdkMonitor* monitor) {
        GdkRectangle geometry, workarea;
        gdk_monitor_get_geometry(monitor, &geometry);
        gdk_monitor_get_workarea(monitor, &workarea);
        list.emplace_back(screenRectFromDesktop(rectOf(geometry), mainRect),
                          screenRectFromDesktop(rectOf(workarea), mainRect));
    };
    // The main monitor comes first, then the others in GDK's order. It is skipped by pointer in
    // the loop so it appears once.
    add(main);
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
        if (GdkMonitor* m = gdk_display_get_monitor(display, i); m != main) add(m);
    return list;
}

std::optional<Point> GtkWindowBackend::mouseLocation() const {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    // Absent when the display has no seat or the seat has no pointer.
    if (!pointer) return std::nullopt;
    gint x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return screenPointFromDesktop(Point{double(x), double(y)}, mainScreenOnDesktop());
}

double GtkWindowBackend::resolution() const {
    const double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
    // Any non-positive resolution falls back to 96 dots per inch.
    return dpi > 0 ? dpi : 96;
}

std::unique_ptr<WindowHost> GtkWindowBackend::createHost(Window& window) {
    return std::make_unique<GtkViewHost>(window, shared_from_this());
}

void GtkWindowBackend::processPendingEvents() {
    // The sync makes the X server answer outstanding requests, so the events they cause are queued
    // first. Non-blocking iterations then run until one dispatches nothing.
    gdk_display_sync(gdk_display_get_default());
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

bool GtkWindowBackend::waitUntilDrawn(Window& window, double seconds) {
    auto* host = dynamic_cast<GtkViewHost*>(window.host());
    if (!host) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // drawCount() > 0 keeps a host that has never drawn from passing just because nothing is
    // marked.
    while (!(host->isMapped() && !host->hasPendingDisplay() && host->drawCount() > 0)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        gdk_display_sync(gdk_display_get_default());
        // Sleeps 2 ms when nothing was dispatched, so the wait does not spin. The deadline is
        // checked only between iterations.
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
    }
    // Flushes and drains once more, so that events caused by the draw are handled before
    // returning.
    gdk_display_flush(gdk_display_get_default());
    processPendingEvents();
    return true;
}

std::optional<Image> GtkWindowBackend::snapshot(const Rect& screenRect) const {
    Rect r = desktopRectFromScreen(screenRect, mainScreenOnDesktop());
    GdkWindow* root = gdk_get_default_root_window();
    // Sizes are rounded to whole pixels: a width of 0.4 rounds to 0 and gives absent, as does a
    // missing root window.
    int width = int(std::lround(r.width())), height = int(std::lround(r.height()));
    if (!root || width <= 0 || height <= 0) return std::nullopt;
    // adopt takes the new pixbuf's reference; the pixbuf is null when the area cannot be read.
    GObjectRef<GdkPixbuf> pixels = GObjectRef<GdkPixbuf>::adopt(gdk_pixbuf_get_from_window(
        root, int(std::lround(r.minX())), int(std::lround(r.minY())), width, height));
    if (!pixels) return std::nullopt;
    // Painting the pixbuf at the origin of a fresh ARGB32 surface converts GDK's pixel layout to
    // cairo's.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    gdk_cairo_set_source_pixbuf(cr, pixels.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return Image(native(surface));
}

}  // namespace platform::gtk
