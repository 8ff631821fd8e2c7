#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "notes/UI/PageOperations.h"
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
    // Whether the page takes typing.
    void setEditable(bool editable, Done done);
    // The page's count of the keys or mouse presses (`what`: "keys", "presses") it has seen, once
    // it reaches `count` or none more came for `quietMilliseconds`; absent when it did not say.
    // The page answers once what it saw has been handled, so a key's text is in by then.
    void whenSeen(const std::string& what, uint64_t count, int quietMilliseconds,
                  std::function<void(std::optional<uint64_t> seen)> done);
    void editsSince(uint64_t seen, std::function<void(PageEdits)> done);
    // The page's answer to "zelvo_editor.store(...)"; absent when it is not one.
    static std::optional<PageEdits> readStored(const std::string& answer);
    void getHTML(Answer answer) { evaluate(call("getHTML"), std::move(answer)); }
    void getText(Answer answer) { evaluate(call("getText"), std::move(answer)); }
    void getSelectedNode(Answer answer) { evaluate(call("getSelectedNode"), std::move(answer)); }
    void styleHTML(const std::string& html, Answer answer);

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
    // Lets an answer that comes late see whether this page object is still there.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace zelvo
