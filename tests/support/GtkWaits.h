#pragma once

#include <gtk/gtk.h>

#include <chrono>

#include "tests/support/Patience.h"

// Whether the widget's window painted once more in time: what the widget shows now has then
// reached the X server, so a picture of the screen holds it. False for a widget not on screen.
inline bool waitForPaint(GtkWidget* widget, std::chrono::milliseconds patience = kPatience) {
    GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
    if (!clock) return false;
    bool painted = false;
    const gulong handler = g_signal_connect_swapped(
        clock, "after-paint", G_CALLBACK(+[](bool* done) { *done = true; }), &painted);
    gtk_widget_queue_draw(widget);
    waitUntil([&] { return painted; }, patience);
    g_signal_handler_disconnect(clock, handler);
    if (painted) gdk_display_sync(gtk_widget_get_display(widget));
    return painted;
}
