#pragma once

#include <optional>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Backends.h"
#include "platform/ui/Screen.h"

namespace platform::gtk {

// The one way a program (or a display-bound test) puts platform/ui on the GTK desktop: opens the
// display and fills the set with the GTK backend of every facility that shows something: windows,
// tables, panels and alerts. False, with the set untouched, when no display can be opened. Main
// thread.
bool install(Backends& backends);

// The desktop of the GTK window backend; absent while the Backends in use have none.
std::optional<Desktop> desktop();

}  // namespace platform::gtk
