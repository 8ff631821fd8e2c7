#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class InputGate;
}

namespace zelvo {

class NotePage;

// The user's keys and clicks on their way to the editor page, and which note each belongs to.
//
// One page shows one note after another, and the engine hands input to it in its own time: a
// key typed just before a switch must land in the note left, one typed just after it in the note
// chosen, and a key typed after a click where the click put the caret. So input waits in the
// view (its InputGate) while a switch runs, and keys wait behind a click until the page has seen
// it. Each choice of a note owns the input held from it until the next choice, counted in the
// view's count of every event it ever held.
class PageInput {
  public:
    using Done = std::function<void()>;
    // The input held from a choice on: from one mark to the next choice's (absent while the
    // choice is the latest).
    struct Choice {
        uint64_t from = 0;
        std::optional<uint64_t> to;
        bool hasInput() const { return to && *to > from; }
    };

    explicit PageInput(NotePage& page);

    // A note was chosen: keys and clicks from now on wait, and belong to this choice.
    std::shared_ptr<const Choice> choose();
    // The choice's note goes into the page: its input goes on once that note is in.
    void take(std::shared_ptr<const Choice> choice) { m_taken = std::move(choice); }
    // The mark up to which the choice taken owns input, when it owns any; forgotten once asked.
    std::optional<uint64_t> inputOfChoiceTaken();

    // Keys and clicks from now on wait (a switch's lock).
    void hold();
    // What is held goes on to the page in the order it came, and what comes later too.
    void letGo();
    // While input stays held, the events held before the mark go on to the page (once a click on
    // its way has reached it); those after it keep waiting.
    void passUpTo(uint64_t mark);
    // The view handed a mouse button press to the engine: the keys typed after it wait until the
    // page has seen it, so they go where the click put the caret (the engine passes clicks and
    // keys on separately, and a busy page may see the keys first).
    void buttonPressed();
    // Runs `done` once every click and key handed to the engine so far has reached the page: what
    // the page reports then includes them.
    void afterArrived(Done done);
    // A page (re)loaded: the view counts afresh.
    void pageDidLoad();

  private:
    platform::InputGate* gate() const;
    // The input events the view has held so far, a mark that stays put while they are passed on.
    uint64_t heldSoFar() const;
    void updateGate();
    void passHeldUpToMark();
    void afterClicksSeen(Done done);
    void clicksSeen();
    void waitForKeysInFlight(Done done);
    // Runs `done` once the page has seen the keys or presses (`what`) the view passed to it, or
    // given up on those it never saw (counted in `unseen`) after the quiet time.
    void waitUntilSeen(const std::string& what, std::function<uint64_t()> passed, uint64_t* unseen,
                       int quietMilliseconds, Done done);

    NotePage& m_page;
    std::shared_ptr<Choice> m_latest;       // the latest choice's input; ends at the next one
    std::shared_ptr<const Choice> m_taken;  // the choice whose note goes into the page
    bool m_held = false;                    // by a switch
    bool m_waitingForPress = false;         // a click on its way to the page
    // Input events held before this mark go on although a switch holds input: the keys typed
    // after a click and before the switch held keys, which belong to the page as it is, once the
    // click has reached it, and those passed on by passUpTo.
    uint64_t m_passUpTo = 0;
    std::vector<Done> m_afterClicks;
    // Keys and clicks passed to the page that it never saw (see waitUntilSeen).
    uint64_t m_keysUnseen = 0;
    uint64_t m_pressesUnseen = 0;
    // Lets an answer that comes late see whether this object is still there.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace zelvo
