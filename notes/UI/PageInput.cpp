#include "notes/UI/PageInput.h"

#include <algorithm>

#include "notes/UI/NoteSaver.h"
#include "platform/foundation/Log.h"
#include "platform/web/InputGate.h"

namespace zelvo {

using platform::logfDebug;

PageInput::PageInput(NotePage& page) : m_page(page) {}

// ---- Which note's input -----------------------------------------------------------------------

std::shared_ptr<const PageInput::Choice> PageInput::choose() {
    hold();
    uint64_t held = heldSoFar();
    if (m_latest) m_latest->to = held;
    m_latest = std::make_shared<Choice>(Choice{held, std::nullopt});
    return m_latest;
}

std::optional<uint64_t> PageInput::inputOfChoiceTaken() {
    std::shared_ptr<const Choice> taken = std::exchange(m_taken, nullptr);
    if (!taken || !taken->hasInput()) return std::nullopt;
    return taken->to;
}

// ---- Holding ----------------------------------------------------------------------------------

platform::InputGate* PageInput::gate() const {
    return m_page.inputGate();
}

uint64_t PageInput::heldSoFar() const {
    platform::InputGate* view = gate();
    return view ? view->inputEventsEverHeld() : 0;
}

void PageInput::hold() {
    // Keys typed behind a click still on its way were typed into the page as it is.
    if (!m_held && m_waitingForPress) m_passUpTo = std::max(m_passUpTo, heldSoFar());
    m_held = true;
    updateGate();
}

void PageInput::letGo() {
    m_taken.reset();  // its input goes to the page with the rest
    m_held = false;
    updateGate();
}

void PageInput::passUpTo(uint64_t mark) {
    m_passUpTo = std::max(m_passUpTo, mark);
    // A click on its way holds the keys behind it until the page has seen it (clicksSeen).
    if (m_held && !m_waitingForPress) passHeldUpToMark();
}

void PageInput::passHeldUpToMark() {
    platform::InputGate* view = gate();
    if (!view) return;
    uint64_t passed = view->inputEventsEverHeld() - view->heldInputEvents();
    if (m_passUpTo > passed) view->passHeldInputEvents(size_t(m_passUpTo - passed));
}

void PageInput::updateGate() {
    using Held = platform::InputGate::HeldInput;
    if (platform::InputGate* view = gate())
        view->setHeldInput(m_held              ? Held::KeysAndClicks
                           : m_waitingForPress ? Held::Keys
                                               : Held::Nothing);
}

// ---- Clicks and keys on their way -------------------------------------------------------------

void PageInput::buttonPressed() {
    // A wait under way compares with the view's count at every answer: it covers this press too.
    if (m_waitingForPress) return;
    m_waitingForPress = true;
    updateGate();
    std::weak_ptr<int> alive = m_alive;
    // A click the page never sees (on its scroll bar, say) is given up soon: the page is idle.
    waitUntilSeen(
        "presses",
        [this] {
            platform::InputGate* view = gate();
            return view ? view->buttonPressesPassed() : 0;
        },
        &m_pressesUnseen, 500,
        [this, alive] {
            if (alive.lock()) clicksSeen();
        });
}

void PageInput::clicksSeen() {
    m_waitingForPress = false;
    if (m_held && gate()) {
        // Typed before a switch held keys: into the page as it is.
        passHeldUpToMark();
    } else {
        updateGate();
    }
    std::vector<Done> waiting;
    waiting.swap(m_afterClicks);
    for (Done& done : waiting) done();
}

void PageInput::afterClicksSeen(Done done) {
    if (!m_waitingForPress) return done();
    m_afterClicks.push_back(std::move(done));
}

void PageInput::afterArrived(Done done) {
    std::weak_ptr<int> alive = m_alive;
    afterClicksSeen([this, alive, done = std::move(done)] {
        if (!alive.lock()) return;
        waitForKeysInFlight(done);
    });
}

void PageInput::pageDidLoad() {
    m_keysUnseen = 0;
    m_pressesUnseen = 0;
}

void PageInput::waitForKeysInFlight(Done done) {
    waitUntilSeen(
        "keys",
        [this] {
            platform::InputGate* view = gate();
            return view ? view->keysPassed() : 0;
        },
        &m_keysUnseen, 2000, std::move(done));
}

// The page waits itself: its promise resolves once it has seen what the view passed, or once
// none more came for a while (a click on its scroll bar never reaches the script; typing into a
// large note can take seconds a key, and each key that arrives starts the while anew). What was
// given up is counted as unseen from then on, so that the next wait is for what comes after it.
void PageInput::waitUntilSeen(const std::string& what, std::function<uint64_t()> passed,
                              uint64_t* unseen, int quietMilliseconds, Done done) {
    uint64_t target = passed();
    if (target <= *unseen) return done();
    std::weak_ptr<int> alive = m_alive;
    m_page.whenSeen(
        what, target - *unseen, quietMilliseconds,
        [this, alive, what, passed, unseen, quietMilliseconds, target,
         done](std::optional<uint64_t> seenSinceUnseen) {
            if (!alive.lock()) return;
            if (!seenSinceUnseen) {
                // One a click or a save: the count follows the user's input.
                logfDebug(
                    "Editor: the page did not say which %s it saw: what is on its way goes on",
                    what.c_str());
                return done();
            }
            uint64_t seen = *seenSinceUnseen + *unseen;
            if (seen < target) {
                // A click on the page's scroll bar is one: the line follows the user's clicks.
                logfDebug("Editor: the page stays behind the %s passed to it: they are given up",
                          what.c_str());
                *unseen += target - seen;
            }
            // Passed while the page waited: those too.
            if (passed() > target)
                return waitUntilSeen(what, passed, unseen, quietMilliseconds, done);
            done();
        });
}

}  // namespace zelvo
