#include "notes/UI/EditorPage.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UnicodeString.h"
#include "platform/web/JavaScriptString.h"

namespace zelvo {

using platform::logf;
using platform::logfDebug;

EditorPage::EditorPage(std::function<platform::WebView*()> view) : m_view(std::move(view)) {}

std::string EditorPage::call(const std::string& function,
                             std::initializer_list<std::string> arguments) {
    std::string statement = "zelvo_editor." + function + "(";
    bool first = true;
    for (const std::string& argument : arguments) {
        if (!first) statement += ", ";
        statement += platform::quoteJavaScriptString(argument);
        first = false;
    }
    return statement + ");";
}

void EditorPage::evaluate(const std::string& statement, Answer answer) {
    if (!answer) return evaluateResult(statement, nullptr);
    evaluateResult(statement,
                   [answer = std::move(answer)](const platform::JavaScriptResult& result) {
                       answer(result.succeeded() ? result.value : std::nullopt);
                   });
}

void EditorPage::evaluateResult(const std::string& statement, Result result, bool awaited) {
    platform::WebView* page = m_view();
    if (!page) {
        // A page still to come has nothing to run a statement on; it shows the note once loaded.
        if (result) result(platform::JavaScriptResult{});
        return;
    }
    // The statement's name only: its arguments are the user's notes.
    std::string name = statement.substr(0, std::min(statement.find('('), size_t(40)));
    uint64_t id = ++m_statementsSent;
    std::weak_ptr<int> alive = m_alive;
    // Left unanswered this long, the statement makes the page count as not answering.
    std::weak_ptr<platform::Timer> patience = platform::Timer::scheduledTimerWithTimeInterval(
        answerPatienceSeconds, [this, alive, id](platform::Timer&) {
            if (!alive.lock()) return;
            auto waiting = m_unanswered.find(id);
            if (waiting == m_unanswered.end()) return;
            waiting->second.overdue = true;
            ++m_overdue;
            setAnswering(false);
        });
    m_unanswered.emplace(id, Unanswered{std::move(result), patience, false});
    auto answered = [this, name, alive, id](const platform::JavaScriptResult& answer) {
        if (!answer.succeeded())
            logf("-[EditorViewController stringByEvaluatingJavaScriptFromString:] %s: %s",
                 name.c_str(), answer.error.c_str());
        if (!alive.lock()) return;
        auto waiting = m_unanswered.find(id);
        if (waiting == m_unanswered.end()) return;  // failed already: the page ended
        Unanswered waited = std::move(waiting->second);
        m_unanswered.erase(waiting);
        if (auto timer = waited.patience.lock()) timer->invalidate();
        if (waited.overdue && --m_overdue == 0) setAnswering(true);
        if (waited.result) waited.result(answer);
    };
    if (awaited)
        page->callAsyncJavaScript(statement, std::move(answered));
    else
        page->evaluateJavaScript(statement, std::move(answered));
}

void EditorPage::setAnswering(bool answering) {
    if (answering == m_answering) return;
    m_answering = answering;
    // A large note keeps a busy page silent for a while: whether it does follows what the user
    // opens and types. The user's choice not to wait is what the system log hears of.
    if (answering)
        logfDebug("Editor: the page answers again");
    else
        logfDebug("Editor: the page has not answered for %.0f seconds", answerPatienceSeconds);
    if (m_answeringHandler) {
        std::function<void(bool)> handler = m_answeringHandler;
        handler(answering);
    }
}

void EditorPage::pageEnded() {
    std::map<uint64_t, Unanswered> gone;
    gone.swap(m_unanswered);
    for (auto& [id, waiting] : gone)
        if (auto timer = waiting.patience.lock()) timer->invalidate();
    m_overdue = 0;
    m_answering = true;  // the page that did not answer is gone; the next one starts afresh
    platform::JavaScriptResult ended;
    ended.error = "the page's process ended";
    std::weak_ptr<int> alive = m_alive;
    for (auto& [id, waiting] : gone) {
        if (!alive.lock()) return;
        if (waiting.result) waiting.result(ended);
    }
}

void EditorPage::command(const std::string& statement) {
    perform([this, statement](PageOperations::Finished finished) {
        evaluate(statement, [finished](std::optional<std::string>) { finished(); });
    });
}

void EditorPage::setHTML(const std::string& html, std::optional<int32_t> noteId,
                         std::function<void(bool)> done) {
    std::string id = noteId ? std::to_string(*noteId) : "null";
    // A stored note may hold bytes that are no UTF-8: the page shows each as U+FFFD and keeps
    // every readable character, while the row stays as it is until the user edits.
    std::string statement = "zelvo_editor.setHTML(" +
                            platform::quoteJavaScriptString(platform::validUtf8(html)) + ", " + id +
                            ");";
    evaluate(statement, [done = std::move(done)](std::optional<std::string> answer) {
        done(answer.has_value());
    });
}

void EditorPage::setPlaceholder(const std::string& text) {
    evaluate(call("setPlaceholder", {text}), nullptr);
}

void EditorPage::setEditable(bool editable, Done done) {
    evaluate(editable ? "zelvo_editor.setEditable(true);" : "zelvo_editor.setEditable(false);",
             [done = std::move(done)](std::optional<std::string>) { done(); });
}

void EditorPage::whenSeen(const std::string& what, uint64_t count, int quietMilliseconds,
                          std::function<void(std::optional<uint64_t>)> done) {
    std::string body = "return zelvo_editor.whenSeen(\"" + what + "\", " + std::to_string(count) +
                       ", " + std::to_string(quietMilliseconds) + ");";
    evaluateResult(
        body,
        [done = std::move(done)](const platform::JavaScriptResult& result) {
            if (!result.succeeded() || !result.value) return done(std::nullopt);
            done(std::strtoull(result.value->c_str(), nullptr, 10));
        },
        true);
}

void EditorPage::editsSince(uint64_t seen, std::function<void(PageEdits)> done) {
    evaluateResult(
        "zelvo_editor.store(" + std::to_string(seen) + ");",
        [done = std::move(done)](const platform::JavaScriptResult& result) {
            PageEdits edits{result.succeeded(), std::nullopt, 0, std::nullopt, std::nullopt};
            // Null (no value) when there were no more edits.
            if (!result.value) return done(std::move(edits));
            std::optional<PageEdits> read = readStored(*result.value);
            done(read ? std::move(*read) : PageEdits{});  // else not the page's own
        });
}

std::optional<PageEdits> EditorPage::readStored(const std::string& answer) {
    // "<note id> <count> <markup bytes> <markup><text>", the id "null" for a page given no note.
    std::istringstream fields(answer);
    std::string id;
    uint64_t count = 0;
    size_t bytes = 0;
    if (!(fields >> id >> count >> bytes) || fields.get() != ' ') return std::nullopt;
    size_t markup = size_t(fields.tellg());
    if (answer.size() - markup < bytes) return std::nullopt;
    PageEdits edits{true, std::nullopt, count, answer.substr(markup, bytes),
                    answer.substr(markup + bytes)};
    if (id != "null") edits.noteId = int32_t(std::strtol(id.c_str(), nullptr, 10));
    return edits;
}

void EditorPage::styleHTML(const std::string& html, Answer answer) {
    evaluate("style_html(" + platform::quoteJavaScriptString(html) + ");", std::move(answer));
}

}  // namespace zelvo
