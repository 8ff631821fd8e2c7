// Switching between two notes through the real editor page: the edited note is read back,
// formatted and stored, then the next note is pushed in; opening notes of 100 KB and 5 MB
// without an edit; and storing an edited note of 5 MB where it is. Beside each, the same page
// statements sent straight to the engine, without the controller, as the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/notes/UI/EditorOnPage.h"
#include "notes/UI/EditorViewController.h"
#include "platform/web/JavaScriptString.h"
#include "platform/web/webkit/WebKitBackend.h"
#include "tests/support/WebViewWaits.h"

namespace {

std::string noteOf(int paragraphs) {
    std::string html;
    for (int i = 0; i < paragraphs; ++i) {
        if (i) html += "\n";
        html +=
            "<p>\u182E\u1823\u1829\u182D\u1823\u182F \u182A\u1822\u1834\u1822\u182D "
            "<b>\u1833\u1821\u1837\u1821</b> \u1830\u1822\u1828\u1821 "
            "\u1833\u1823\u182F\u1823\u182D\u1820\u1828 C:\\dir \"q\" " +
            std::to_string(i) + "</p>";
    }
    return html;
}

std::shared_ptr<NoteObject> note(int32_t id, const std::string& text) {
    auto made = std::make_shared<NoteObject>();
    made->setN_id(id);
    made->setN_text(text);
    made->setN_summary(std::string());
    return made;
}

// The editor over the page, counting what it stores, showing note 1 (of the benchmark's size).
std::unique_ptr<zelvo::EditorViewController> editorShowingNote(benchmark::State& state,
                                                               int64_t& stored) {
    auto editor = benchsupport::editorOnPage(state, [&stored](const NoteObject&) {
        ++stored;
        return true;
    });
    if (!editor) return editor;
    editor->noteSelectionChanged(note(1, noteOf(int(state.range(0)))));
    benchsupport::settle(*editor);
    return editor;
}

const char* typeScript =
    "(function () { var p = document.querySelector('#zelvo_content p'); var r = "
    "document.createRange(); r.selectNodeContents(p); r.collapse(false); var s = getSelection(); "
    "s.removeAllRanges(); s.addRange(r); document.execCommand('insertText', false, ' \u1820'); "
    "return 1; })();";

using Clock = std::chrono::steady_clock;

// Milliseconds `work` takes.
double timed(const std::function<void()>& work) {
    Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The editor and its floor by turns, the one that goes first alternating, so both meet the
// machine as it is at that moment; each step returns the milliseconds it timed. The iteration's
// time is the editor's; the medians, their ratio and the load average are counters.
void byTurns(benchmark::State& state, const std::function<double()>& editor,
             const std::function<double()>& floor) {
    std::vector<double> ours, floors;
    double loadBefore = 0, loadAfter = 0;
    getloadavg(&loadBefore, 1);
    for (auto _ : state) {
        const bool oursFirst = ours.size() % 2 == 0;
        double floorTime = oursFirst ? 0 : floor();
        ours.push_back(editor());
        floors.push_back(oursFirst ? floor() : floorTime);
        state.SetIterationTime(ours.back() / 1000);
    }
    getloadavg(&loadAfter, 1);
    state.counters["editor_median_ms"] = median(ours);
    state.counters["floor_median_ms"] = median(floors);
    state.counters["median_ratio"] = median(ours) / median(floors);
    state.counters["load"] = (loadBefore + loadAfter) / 2;
}

// Switching with a save: a letter typed (not timed), then the edited note read back and stored
// and the next one put in, through the controller; the floor sends the same page statements
// straight to the engine.
void BM_SwitchWithSave(benchmark::State& state) {
    int64_t stored = 0;
    auto editor = editorShowingNote(state, stored);
    auto web = benchsupport::bareEditorPage(state);
    if (!editor || !web) return;
    std::string a = noteOf(int(state.range(0))), b = noteOf(int(state.range(0)) + 1);
    evaluateNow(*web, "zelvo_editor.setHTML(" + platform::quoteJavaScriptString(a) + ");");
    evaluateNow(*web, "zelvo_editor.setEditable(true);");
    int32_t next = 2, nextBare = 2;
    byTurns(
        state,
        [&] {
            evaluateNow(*editor->webview(), typeScript);
            const std::string& html = next % 2 ? a : b;
            return timed([&] {
                editor->noteSelectionChanged(note(next++, html));
                benchsupport::settle(*editor);
            });
        },
        [&] {
            evaluateNow(*web, typeScript);
            const std::string& html = nextBare++ % 2 ? a : b;
            return timed([&] {
                evaluateNow(*web, "zelvo_editor.setEditable(false);");
                // The note as notes store it and its text, in one answer.
                benchmark::DoNotOptimize(evaluateNow(*web, "zelvo_editor.store(0);"));
                evaluateNow(*web,
                            "zelvo_editor.setHTML(" + platform::quoteJavaScriptString(html) + ");");
                evaluateNow(*web, "zelvo_editor.setEditable(true);");
            });
        });
    if (stored != next - 2) state.SkipWithError("not every edit was stored");
    state.SetLabel(std::to_string(a.size()) + " bytes");
}

// What the page shows, laid out: a note counts as open once the engine could draw it.
const char* layoutScript = "document.body.scrollWidth;";

// Opening a note: a switch from one note to another of the same size, neither edited, through
// the controller (the note left is asked for edits, the next one pushed in), until the page has
// laid out what it shows; the floor gives the bare page the same note and lays it out.
void BM_OpenNote(benchmark::State& state) {
    int64_t stored = 0;
    auto editor = editorShowingNote(state, stored);
    auto web = benchsupport::bareEditorPage(state);
    if (!editor || !web) return;
    std::string a = noteOf(int(state.range(0))), b = noteOf(int(state.range(0)) + 1);
    int32_t next = 2, nextBare = 1;
    byTurns(
        state,
        [&] {
            const std::string& html = next % 2 ? a : b;
            return timed([&] {
                editor->noteSelectionChanged(note(next++, html));
                benchsupport::settle(*editor);
                evaluateNow(*editor->webview(), layoutScript);
            });
        },
        [&] {
            const std::string& html = nextBare++ % 2 ? a : b;
            return timed([&] {
                evaluateNow(*web,
                            "zelvo_editor.setHTML(" + platform::quoteJavaScriptString(html) + ");");
                evaluateNow(*web, layoutScript);
            });
        });
    if (stored) state.SkipWithError("a note not edited was stored");
    state.SetLabel(std::to_string(a.size()) + " bytes");
}

// Storing an edited note where it is (a pause, Save): through the controller, from the typed key
// until the row is written.
void BM_EditorStoresEditedNote(benchmark::State& state) {
    int64_t stored = 0;
    auto editor = editorShowingNote(state, stored);
    if (!editor) return;
    for (auto _ : state) {
        state.PauseTiming();
        evaluateNow(*editor->webview(), typeScript);
        state.ResumeTiming();
        editor->saveNote();
        benchsupport::settle(*editor);
    }
    if (stored != int64_t(state.iterations())) state.SkipWithError("not every edit was stored");
    state.counters["saves"] = double(stored);
}

// A letter typed into the bare page showing a note of the benchmark's size (not timed), then
// what `read` does with the page (timed), at each iteration.
void timeReadsAfterTyping(benchmark::State& state,
                          const std::function<void(platform::WebView& page)>& read) {
    auto web = benchsupport::bareEditorPage(state);
    if (!web) return;
    evaluateNow(*web, "zelvo_editor.setHTML(" +
                          platform::quoteJavaScriptString(noteOf(int(state.range(0)))) + ");");
    evaluateNow(*web, "zelvo_editor.setEditable(true);");
    for (auto _ : state) {
        state.PauseTiming();
        evaluateNow(*web, typeScript);
        state.ResumeTiming();
        read(*web);
    }
}

// The floor under it: the page's markup read out once, with nothing done to it.
void BM_RawPageReadsEditedNote(benchmark::State& state) {
    timeReadsAfterTyping(state, [](platform::WebView& page) {
        benchmark::DoNotOptimize(evaluateNow(page, "zelvo_editor.getHTML();"));
    });
}

// The way notes were read before, as a peer: the markup out, formatted by the page's formatter
// (passes until it stands still) and the text from the laid-out page.
void BM_FormatterAndLaidOutText(benchmark::State& state) {
    timeReadsAfterTyping(state, [](platform::WebView& page) {
        auto html = evaluateNow(page, "zelvo_editor.getHTML();");
        benchmark::DoNotOptimize(evaluateNow(
            page, "style_html(" + platform::quoteJavaScriptString(html.value.value_or("")) + ");"));
        benchmark::DoNotOptimize(evaluateNow(page, "zelvo_editor.getText();"));
    });
}

}  // namespace

BENCHMARK(BM_SwitchWithSave)
    ->Arg(10)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNote)->Arg(900)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNote)->Arg(45000)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);
// The store and its floor and peer, one after another: each stores the same edit of a 5 MB note.
BENCHMARK(BM_EditorStoresEditedNote)->Arg(45000)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_RawPageReadsEditedNote)->Arg(45000)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_FormatterAndLaidOutText)->Arg(45000)->Unit(benchmark::kMillisecond)->Iterations(4);
