#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notes/UI/PageOperations.h"
#include "platform/web/InputGate.h"
#include "platform/web/WebView.h"

namespace platform {
class Timer;
}

namespace zelvo {

// What the page answers when asked for the user's edits since a count: the note they were made
// in, their count, the note's markup as notes store it and its text.
struct PageEdits {
    bool answered = false;            // false: the page did not answer
    std::optional<int32_t> noteId;    // the note the page was given with its content
    uint64_t count = 0;               // the edits made in it since it was put in
    std::optional<std::string> html;  // absent when there were no more than asked about
    std::optional<std::string> text;  // present with the markup
};

// The editor page's script (zelvo_editor and style_html) as typed calls. Every statement is sent
// to the page and its answer taken by a callback; none waits. An answer that did not come (no
// page yet, a script error) is absent, never "".
//
// Statements that must follow one another with nothing in between go into one operation
// (perform): the page's operations run one at a time.
//
// The page runs in a process of its own, which may stop answering or end: every statement sent
// is kept until its answer comes, a statement left unanswered for answerPatienceSeconds makes the
// page count as not answering (the handler hears of it, and again once it answers), and when the
// process ends every statement still unanswered fails at once, so nothing waits for it for good.
class EditorPage {
  public:
    using Answer = std::function<void(std::optional<std::string> value)>;
    using Done = std::function<void()>;
    static constexpr double answerPatienceSeconds = 5.0;

    // The page is asked for at every statement: it may come later, or never.
    explicit EditorPage(std::function<platform::WebView*()> view);

    // Queued behind the page's other operations (see PageOperations).
    void perform(PageOperations::Operation operation) {
        m_operations.perform(std::move(operation));
    }
    bool idle() const { return m_operations.idle(); }
    // One statement queued on its own, its answer ignored.
    void command(const std::string& statement);

    // One statement now, whatever else runs; its answer (logged when it failed).
    void evaluate(const std::string& statement, Answer answer);
    // "zelvo_editor.<function>("<argument>", ...);", every argument escaped so that it reaches the
    // page exactly and can never end the statement.
    static std::string call(const std::string& function,
                            std::initializer_list<std::string> arguments = {});

    // Puts the note's HTML in (the placeholder for an empty note), telling the page whose it is;
    // whether the page took it.
    void setHTML(const std::string& html, std::optional<int32_t> noteId,
                 std::function<void(bool taken)> done);
    void setPlaceholder(const std::string& text);
    // Whether the page takes typing. Locking waits first until every key handed to the engine
    // has reached the page, so the keys typed before belong to the note the page holds.
    void setEditable(bool editable, Done done);
    // Runs `done` once every click and key handed to the engine so far has reached the page: what
    // the page reports then includes them.
    void afterInputArrived(Done done);
    void editsSince(uint64_t seen, std::function<void(PageEdits)> done);
    // The page's answer to "zelvo_editor.store(...)"; absent when it is not one.
    static std::optional<PageEdits> readStored(const std::string& answer);
    void getHTML(Answer answer) { evaluate(call("getHTML"), std::move(answer)); }
    void getText(Answer answer) { evaluate(call("getText"), std::move(answer)); }
    void getSelectedNode(Answer answer) { evaluate(call("getSelectedNode"), std::move(answer)); }
    void styleHTML(const std::string& html, Answer answer);

    // Keys typed and clicks made on the page from now on wait before the engine until let go
    // (see WebView::setHeldInput); keys typed before, still waiting for a click to reach the page,
    // go on once it has.
    void holdInput();
    void letInputGo();
    // The input events the view has held so far, a mark that stays put while they are passed on.
    uint64_t inputHeldSoFar() const;
    // While input stays held, the events held before the mark go on to the page (once a click on
    // its way has reached it); those after it keep waiting.
    void passHeldInput(uint64_t mark);
    // The view handed a mouse button press to the engine: the keys typed after it wait until the
    // page has seen it, so they go where the click put the caret (the engine passes clicks and
    // keys on separately, and a busy page may see the keys first).
    void buttonPressed();
    // A page (re)loaded: the view's counts begin again.
    void pageDidLoad();
    // The page's process ended: what was sent to it fails now, and its late answers are dropped.
    void pageEnded();
    // Told false when the page stops answering, true when it answers again.
    void setAnsweringHandler(std::function<void(bool answering)> handler) {
        m_answeringHandler = std::move(handler);
    }
    bool isAnswering() const { return m_answering; }

  private:
    using Result = std::function<void(const platform::JavaScriptResult& result)>;
    // One statement now, and the engine's whole result: a null answer is not a failure. When
    // `awaited`, the statement is a function's body whose promise is awaited.
    void evaluateResult(const std::string& statement, Result result, bool awaited = false);
    void waitForKeysInFlight(Done done);
    // Runs `done` once the page has seen the keys or presses (`what`) the view passed to it, or
    // given up on those it never saw (counted in `unseen`) after the quiet time.
    void waitUntilSeen(const std::string& what, std::function<uint64_t()> passed, uint64_t* unseen,
                       int quietMilliseconds, Done done);
    // The view's hold on keys and clicks; null for a view without one (no keys to hold).
    platform::InputGate* gate() const;
    void updateHeldKeys();
    // Runs `done` once no click is on its way to the page.
    void afterClicksSeen(Done done);
    void clicksSeen();
    void passHeldUpToMark();

    // Statements sent and not answered yet, by the order they were sent in.
    struct Unanswered {
        Result result;
        std::weak_ptr<platform::Timer> patience;
        bool overdue = false;
    };
    void setAnswering(bool answering);

    std::function<platform::WebView*()> m_view;
    PageOperations m_operations;
    std::map<uint64_t, Unanswered> m_unanswered;
    uint64_t m_statementsSent = 0;
    size_t m_overdue = 0;  // statements unanswered past their patience
    bool m_answering = true;
    std::function<void(bool)> m_answeringHandler;
    bool m_inputHeld = false;        // by the operations (a switch)
    bool m_waitingForPress = false;  // a click on its way to the page
    // Input events held before this mark (see inputHeldSoFar) go on although the operations hold
    // input: the keys typed after a click and before the operations held keys, which belong to
    // the page as it is, once the click has reached it, and those passed on by passHeldInput.
    uint64_t m_passUpTo = 0;
    std::vector<Done> m_afterClicks;
    // Keys and clicks passed to the page that it never saw (see Wait).
    uint64_t m_keysUnseen = 0;
    uint64_t m_pressesUnseen = 0;
    // Lets an answer that comes late see whether this page object is still there.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace zelvo
