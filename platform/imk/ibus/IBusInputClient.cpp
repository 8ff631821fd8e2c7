#include "platform/imk/ibus/IBusInputClient.h"

#include <ibus.h>

#include <algorithm>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/foundation/UnicodeString.h"
#include "platform/ui/Screen.h"

namespace platform::imk::ibus {
namespace {

// GDBus writes what the engine emits from a thread of its own, which the scheduler often keeps
// waiting until the main thread sleeps: the preedit or commit a key brings would reach the client
// only after the key's remaining work (the dictionary search, the candidate window). The client
// waits for that text, so it leaves before the work: the main thread waits until it is written.
void sendNow(IBusEngine* engine) {
    if (GDBusConnection* connection = ibus_service_get_connection(IBUS_SERVICE(engine)))
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
}

}  // namespace

void IBusInputClient::insertText(const std::u16string& text, Range) {
    // The controller expects an insertion to replace the marked text: take the preedit away
    // first, so the committed text lands where it stood and not inside it.
    const bool hide = std::exchange(m_hasMarkedText, false) && !m_detached;
    if (hide) ibus_engine_hide_preedit_text(m_engine);
    const bool commit = !text.empty() && !m_detached;
    if (commit) {
        ibus_engine_commit_text(m_engine, ibus_text_new_from_string(utf8FromUtf16(text).c_str()));
    }
    if (hide || commit) sendNow(m_engine);
}

void IBusInputClient::setMarkedText(const std::u16string& text, const MarkAttributes& attributes,
                                    Range selectionRange, Range) {
    if (m_detached) {
        m_hasMarkedText = false;
        return;
    }
    const std::string utf8 = utf8FromUtf16(text);
    IBusText* preedit = ibus_text_new_from_string(utf8.c_str());
    const guint characters = g_utf8_strlen(utf8.c_str(), -1);
    if (characters > 0 && attributes.underline != UnderlineStyle::None) {
        const guint underline = attributes.underline == UnderlineStyle::Thick
                                    ? IBUS_ATTR_UNDERLINE_DOUBLE
                                    : IBUS_ATTR_UNDERLINE_SINGLE;
        ibus_text_append_attribute(preedit, IBUS_ATTR_TYPE_UNDERLINE, underline, 0, characters);
    }
    // IBus counts the cursor in characters; the controller counts UTF-16 units.
    std::u16string before =
        text.substr(0, std::min<std::uint64_t>(selectionRange.location, text.size()));
    const guint cursor = g_utf8_strlen(utf8FromUtf16(before).c_str(), -1);
    m_hasMarkedText = characters > 0;
    // Commit mode: when the context loses focus, is reset or changes engine, IBus (or the client)
    // commits what the preedit shows, which is what the controller's deactivation would commit
    // (see setDetached).
    ibus_engine_update_preedit_text_with_mode(m_engine, preedit, cursor, m_hasMarkedText,
                                              IBUS_ENGINE_PREEDIT_COMMIT);
    sendNow(m_engine);
}

TextAttributes IBusInputClient::attributesForCharacterIndex(std::uint64_t,
                                                            Rect* lineHeightRectangle) {
    if (lineHeightRectangle) *lineHeightRectangle = m_caret;
    return {};
}

void IBusInputClient::overrideKeyboardWithKeyboardNamed(const std::string& keyboardUniqueName) {
    // IBus engines type through the layout the user chose; there is nothing to override.
    logf("Keyboard layout %s not applied: the desktop's layout stays", keyboardUniqueName.c_str());
}

bool IBusInputClient::setCaretLocation(int x, int y, int width, int height) {
    logfDebug("Caret reported at %d %d %d %d", x, y, width, height);
    if (x == 0 && y == 0 && width == 0 && height == 0) return false;  // IBus's "nowhere yet"
    const bool first = !std::exchange(m_caretKnown, true);
    std::optional<Desktop> desktop = m_desktop ? m_desktop() : std::nullopt;
    // Windows are placed in logical pixels, which GTK makes device pixels by its scale factor.
    const double scale = desktop && desktop->scale > 0 ? desktop->scale : 1;
    const Rect logical(x / scale, y / scale, width / scale, height / scale);
    const Rect caret = desktop ? screenRectFromDesktop(logical, desktop->mainScreen) : logical;
    if (caret == m_caret && !first) return false;
    m_caret = caret;
    return true;
}

}  // namespace platform::imk::ibus
