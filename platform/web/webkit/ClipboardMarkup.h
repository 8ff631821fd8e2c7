#pragma once

#include <webkit2/webkit2.h>

namespace platform::webkit {

// The page's way to the markup on the desktop's clipboard as the program that copied it wrote
// it. The engine hands a paste's markup to the page only as its sanitiser rewrote it, and that
// drops, without a trace, a blank it laid out at a line's end between two elements of a block.
// Opens the channel "clipboardMarkup" on the manager:
// window.webkit.messageHandlers.clipboardMarkup.postMessage(null) answers a promise of that
// markup, or of null when the clipboard holds none.
void openClipboardMarkupChannel(WebKitUserContentManager* manager);

}  // namespace platform::webkit
