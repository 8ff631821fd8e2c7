/*
 * Asks the installed window backend for the pointer and the resolution, and gives absent and 72
 * while no backend is installed.
 */
#include "platform/ui/WindowBackend.h"

#include "platform/ui/Backends.h"

namespace platform {

std::optional<Point> mouseLocation() {
    WindowBackend* backend = Backends::current().windows.get();
    return backend ? backend->mouseLocation() : std::nullopt;
}

double screenResolution() {
    WindowBackend* backend = Backends::current().windows.get();
    return backend ? backend->resolution() : 72;
}

}  // namespace platform
