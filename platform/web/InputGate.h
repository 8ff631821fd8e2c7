#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// What a view that takes the user's keys and clicks can hold back from its engine, for a program
// that must know which of them reach what its page holds (an editor that puts one document after
// another into the same page). A web view that can do this has it beside WebView; a program finds
// it with dynamic_cast. Main thread only.
class InputGate {
  public:
    virtual ~InputGate() = default;

    // What the view holds back from the engine: the keys typed into it, or those and its mouse
    // clicks. Held events wait in the order they came, and whatever comes after a waiting event
    // waits behind it; once no longer held, they reach the engine as if they came then.
    enum class HeldInput { Nothing, Keys, KeysAndClicks };
    virtual void setHeldInput(HeldInput held) = 0;
    // The input events waiting (key presses and releases, button presses and releases).
    virtual size_t heldInputEvents() const = 0;
    // The input events ever held by this view, passed on since or not: marks in this count stay
    // put while held events are passed.
    virtual uint64_t inputEventsEverHeld() const = 0;
    // Passes on the first `count` of them as if typed now; the rest keep waiting.
    virtual void passHeldInputEvents(size_t count) = 0;
    // Key presses handed to the engine since the current page began to load. The engine may still
    // hold some of them back: it passes one on only once the page has handled the one before.
    virtual uint64_t keysPassed() const = 0;
    // Mouse button presses handed to the engine since the current page began to load. The engine
    // sends them to the page on a way of their own, beside the keys': a key typed after a click
    // may reach the page before the click does, while the page is busy.
    virtual uint64_t buttonPressesPassed() const = 0;
    // Called after each button press handed to the engine.
    void setButtonPressHandler(std::function<void()> handler) {
        m_buttonPressed = std::move(handler);
    }

  protected:
    // For the views: a button press went to the engine.
    void didPassButtonPress() {
        if (!m_buttonPressed) return;
        std::function<void()> handler = m_buttonPressed;
        handler();
    }

  private:
    std::function<void()> m_buttonPressed;
};

}  // namespace platform
