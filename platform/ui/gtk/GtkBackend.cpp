/*
 * Fills a Backends set with the GTK facilities and reads the desktop back from it. install changes
 * nothing until the window backend exists, and desktop finds that backend with a dynamic cast of
 * whichever one is current.
 */
#include "platform/ui/gtk/GtkBackend.h"

#include <memory>

#include "platform/ui/gtk/GtkPanels.h"
#include "platform/ui/gtk/GtkTableViewBackend.h"
#include "platform/ui/gtk/GtkWindowBackend.h"

namespace platform::gtk {

bool install(Backends& backends) {
    std::shared_ptr<GtkWindowBackend> windows = GtkWindowBackend::create();
    // Returning before any assignment keeps the set untouched when no display opens.
    if (!windows) return false;
    backends.windows = windows;
    backends.tables = [] { return std::make_unique<GtkTableViewBackend>(); };
    backends.preferencePanels = makePreferencePanel;
    backends.aboutPanels = makeAboutPanel;
    backends.alerts = runAlert;
    backends.alertSheets = beginAlertSheet;
    backends.savePanels = runSavePanel;
    backends.openPanels = runOpenPanel;
    backends.colorPanels = runColorPanel;
    backends.fontPanels = runFontPanel;
    return true;
}

std::optional<Desktop> desktop() {
    // Any other backend, or none, casts to null and gives no desktop.
    auto* windows = dynamic_cast<const GtkWindowBackend*>(Backends::current().windows.get());
    if (!windows) return std::nullopt;
    return Desktop{windows->mainScreenOnDesktop(), double(windows->scaleFactor())};
}

}  // namespace platform::gtk
