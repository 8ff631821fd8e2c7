#pragma once

#include <functional>
#include <optional>

#include "platform/imk/InputClient.h"
#include "platform/ui/Screen.h"

typedef struct _IBusEngine IBusEngine;

namespace platform::imk::ibus {

// A client input context as the controller sees it, over the IBus engine object that serves it:
// marked text becomes the underlined preedit, inserted text a commit, and the caret rectangle the
// last one the client reported (turned to a lower-left origin, in the desktop's logical pixels).
//
// A client reports its caret only after it has drawn the preedit it was sent, and repeats none
// that stays put (a field scrolled to its end keeps it at its edge key after key). Nothing waits
// for a report: the list goes up at the caret last reported and moves when a newer one comes.
class IBusInputClient final : public InputClient {
  public:
    using DesktopProvider = std::function<std::optional<Desktop>()>;

    IBusInputClient(IBusEngine* engine, DesktopProvider desktop)
        : m_engine(engine), m_desktop(std::move(desktop)) {}
    IBusInputClient(const IBusInputClient&) = delete;
    IBusInputClient& operator=(const IBusInputClient&) = delete;

    void insertText(const std::u16string& text, Range replacementRange) override;
    void setMarkedText(const std::u16string& text, const MarkAttributes& attributes,
                       Range selectionRange, Range replacementRange) override;
    TextAttributes attributesForCharacterIndex(std::uint64_t index,
                                               Rect* lineHeightRectangle) override;
    void overrideKeyboardWithKeyboardNamed(const std::string& keyboardUniqueName) override;

    // From the engine's set_cursor_location: the desktop's device pixels, as X11 clients report
    // them, origin at the top left. Whether the controller must hear of it: the rectangle differs
    // from the one before (clients repeat it on every redraw).
    bool setCaretLocation(int x, int y, int width, int height);
    // Whether marked text is showing.
    bool hasMarkedText() const { return m_hasMarkedText; }
    // Until the context's first report the caret is nowhere (IBus says 0, 0, 0, 0).
    bool caretKnown() const override { return m_caretKnown; }
    // While IBus has taken the preedit away from the context (focus out, reset, a switch of
    // engine): the preedit is sent in commit mode, so IBus, or the client itself, has committed
    // what it showed, once. What the controller then sends to finish its composition (marked
    // text, an insertion, a hide) must not reach any context: not this one, which has its
    // letters already, nor the next one, to which the daemon hands this engine as soon as the
    // focus moves. While detached the client only forgets its marked text.
    void setDetached(bool detached) { m_detached = detached; }

  private:
    IBusEngine* m_engine;       // borrowed: the engine owns this client
    DesktopProvider m_desktop;  // absent without a display
    Rect m_caret;
    bool m_caretKnown = false;
    bool m_hasMarkedText = false;
    bool m_detached = false;
};

}  // namespace platform::imk::ibus
