#include <gtest/gtest.h>

#include <algorithm>

#include "FakeEditorPage.h"
#include "notes/UI/NoteSaver.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/RecordedAlerts.h"

namespace {

using zelvo::NoteSaver;

void turnTheLoop() {
    while (platform::RunLoop::mainRunLoop().iterate(false)) {
    }
}

// A large note takes the page seconds to take in, while the user goes on clicking and typing:
// the keys typed before a click reach the note shown then, those typed after it the note clicked,
// in order, whenever the engine hands them to the page.
TEST(NoteSaverTyping, KeysTypedWhileALargeNoteLoadsGoIntoNoOtherNote) {
    EditorHarness h;
    auto small = EditorHarness::note(1, "<p>small</p>", "small");
    auto large = EditorHarness::note(2, "<p>" + std::string(500, 'L') + "</p>");
    auto next = EditorHarness::note(3, "<p>next</p>", "next");
    h.editor->noteSelectionChanged(small);
    h.web->holdAnswers = true;  // the page is busy: it answers when the test says
    h.editor->noteSelectionChanged(large);
    h.typeKeys("QWE");  // into the editor before the large note is in
    h.web->answerNext();
    h.typeKeys("RTY");
    h.web->answerAll();
    h.typeKeys("UIOPASDFGHJKLZ");  // the engine hands them over one per statement
    h.editor->noteSelectionChanged(next);
    h.typeKeys("zyx");
    h.web->answerAll();
    h.settleKeys();
    h.editor->noteSelectionChanged(small);
    h.web->answerAll();

    ASSERT_EQ(h.updates.size(), 2u);
    EXPECT_EQ(h.updates[0].n_id(), 2);
    EXPECT_EQ(h.updates[0].n_text(), "<p>" + std::string(500, 'L') + "</p>QWERTYUIOPASDFGHJKLZ");
    EXPECT_EQ(h.updates[1].n_id(), 3);
    EXPECT_EQ(h.updates[1].n_text(), "<p>next</p>zyx");
    EXPECT_EQ(small->n_text(), "<p>small</p>");
    EXPECT_EQ(h.page.keysDropped, 0);
}

// A large note is still going in when the user, who typed for it, chooses another: the keys are
// stored in the note they were typed for. A note merely clicked through on the way is not shown.
TEST(NoteSaverTyping, KeysTypedForANoteChosenAwayBeforeItIsInAreStoredInIt) {
    EditorHarness h;
    auto first = EditorHarness::note(1, "<p>first</p>", "first");
    auto large = EditorHarness::note(2, "<p>" + std::string(500, 'L') + "</p>");
    auto passed = EditorHarness::note(3, "<p>passed</p>", "passed");
    auto next = EditorHarness::note(4, "<p>next</p>", "next");
    h.editor->noteSelectionChanged(first);
    h.web->holdAnswers = true;  // the page is busy: it answers when the test says
    h.editor->noteSelectionChanged(large);
    h.typeKeys("abc");
    h.editor->noteSelectionChanged(passed);
    h.editor->noteSelectionChanged(next);
    h.web->holdAnswers = false;
    h.web->answerAll();
    h.settleKeys();
    h.editor->noteSelectionChanged(first);

    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.updates[0].n_id(), 2);
    EXPECT_EQ(h.updates[0].n_text(), "<p>" + std::string(500, 'L') + "</p>abc");
    EXPECT_EQ(next->n_text(), "<p>next</p>");
    EXPECT_EQ(h.page.keysDropped, 0);
    EXPECT_TRUE(std::none_of(h.web->scripts.begin(), h.web->scripts.end(), [](const auto& script) {
        return script.starts_with("zelvo_editor.setHTML(") &&
               script.find("passed") != std::string::npos;
    }));
}

// Another note is chosen just as the page unlocks for the one put in (its answer still to come):
// the keys typed after that choice wait for the note chosen, and none lands in the one left.
TEST(NoteSaverTyping, KeysTypedAfterAChoiceMadeWhileThePageUnlocksWaitForTheNoteChosen) {
    EditorHarness h;
    auto first = EditorHarness::note(1, "<p>first</p>", "first");
    auto large = EditorHarness::note(2, "<p>" + std::string(500, 'L') + "</p>");
    auto next = EditorHarness::note(3, "<p>next</p>", "next");
    h.editor->noteSelectionChanged(first);
    h.web->holdAnswers = true;  // the page is busy: it answers when the test says
    h.editor->noteSelectionChanged(large);
    while (h.web->scripts.back() != "zelvo_editor.setEditable(true);")
        ASSERT_TRUE(h.web->answerNext());
    h.editor->noteSelectionChanged(next);
    h.typeKeys("zyx");
    h.web->holdAnswers = false;
    h.web->answerAll();
    h.settleKeys();
    h.editor->noteSelectionChanged(first);

    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.updates[0].n_id(), 3);
    EXPECT_EQ(h.updates[0].n_text(), "<p>next</p>zyx");
    EXPECT_EQ(h.page.keysDropped, 0);
}

// Typing that reached the page before a switch belongs to the note being left; keys typed from
// the click on wait while it is read and the next note goes in.
TEST(NoteSaverTyping, ThePageIsLockedFromBeforeTheLastReadUntilTheNextNoteIsIn) {
    EditorHarness h;
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
    h.typeKeys("xy");
    h.settleKeys();
    std::vector<std::pair<std::string, bool>> seen;  // statement, whether keys reach the page
    h.web->setResponder([&](const std::string& script) {
        // A statement, or the body of a function the page awaits.
        std::string name = script.substr(script.starts_with("(function") ? 22 : 0);
        seen.emplace_back(name.substr(0, name.find('(')), !h.web->holdsInput);
        return h.page.respond(script);
    });
    h.editor->noteSelectionChanged(EditorHarness::note(2, "<p>b</p>", "b"));
    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.updates[0].n_text(), "<p>a</p>xy");
    std::vector<std::pair<std::string, bool>> expected = {{"zelvo_editor.whenSeen", false},
                                                          {"zelvo_editor.setEditable", false},
                                                          {"zelvo_editor.store", false},
                                                          {"zelvo_editor.setHTML", false},
                                                          {"zelvo_editor.setEditable", false}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(h.page.editable);
    EXPECT_FALSE(h.web->holdsInput);
}

// Back to a note while it is still being stored: the list's row for it is older than the save,
// but the note comes back as stored, and what is typed now goes on from there.
TEST(NoteSaverTyping, ANoteChosenAgainWhileItIsStoredComesBackAsStored) {
    EditorHarness h;
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
    h.typeKeys("ABC");
    h.settleKeys();
    h.web->holdAnswers = true;  // the page is busy: it answers when the test says
    h.editor->noteSelectionChanged(EditorHarness::note(2, "<p>b</p>", "b"));
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
    h.typeKeys("DEF");
    h.web->holdAnswers = false;
    h.web->answerAll();
    h.settleKeys();
    h.editor->noteSelectionChanged(EditorHarness::note(2, "<p>b</p>", "b"));

    ASSERT_EQ(h.updates.size(), 2u);
    EXPECT_EQ(h.updates[1].n_id(), 1);
    EXPECT_EQ(h.updates[1].n_text(), "<p>a</p>ABCDEF");
}

// Quit chosen right after typing: the keys still on their way to the page are stored with the
// rest, not left behind in an engine about to close.
TEST(NoteSaverTyping, KeysOnTheirWayToThePageWhenQuitIsChosenAreStored) {
    EditorHarness h;
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
    h.typeKeys("zyx");
    EXPECT_TRUE(h.letsQuit());
    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.updates[0].n_text(), "<p>a</p>zyx");
}

// The page's first statements turn the main loop, where the list's first choice arrives: it is
// shown once, never replaced afterwards by the page's own showing of what was held before.
TEST(NoteSaverTyping, ANoteChosenWhileThePageFinishesLoadingIsNotReplacedLater) {
    EditorHarness h(/*load=*/false);
    auto note = EditorHarness::note(1, "<p>one</p>", "one");
    bool chosen = false;
    h.web->setResponder([&](const std::string& script) {
        if (!chosen) {
            chosen = true;
            h.editor->noteSelectionChanged(note);
        }
        return h.page.respond(script);
    });
    h.web->finishLoad();
    const std::vector<std::string>& sent = h.web->scripts;
    auto unlocked = std::find(sent.begin(), sent.end(), "zelvo_editor.setEditable(true);");
    ASSERT_NE(unlocked, sent.end());
    EXPECT_TRUE(std::none_of(unlocked, sent.end(), [](const std::string& script) {
        return script.starts_with("zelvo_editor.setHTML");
    }));
    EXPECT_EQ(h.page.html, "<p>one</p>");
    EXPECT_EQ(h.editor->note(), note);
}

TEST(NoteSaverPause, APausedEditIsStoredOnceAndAnUnchangedNoteNever) {
    platform::ManualClock clock;
    EditorHarness h;
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
    clock.advance(60);
    h.reportEdit();  // reported, yet nothing changed
    clock.advance(60);
    EXPECT_TRUE(h.updates.empty());

    h.type("<p>ab</p>");
    clock.advance(NoteSaver::pauseSeconds - 0.1);
    h.type("<p>abc</p>");
    clock.advance(NoteSaver::pauseSeconds - 0.1);
    EXPECT_TRUE(h.updates.empty()) << "saved while typing went on";
    clock.advance(0.2);
    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.updates[0].n_text(), "<p>abc</p>");
    EXPECT_EQ(h.updatedNotices, 1);
    clock.advance(60);
    EXPECT_EQ(h.updates.size(), 1u);

    // Typing that never pauses is stored all the same.
    const double step = NoteSaver::pauseSeconds / 2;
    for (int typed = 1; typed <= int(NoteSaver::longestWaitSeconds / step); ++typed) {
        h.type("<p>abc" + std::to_string(typed) + "</p>");
        clock.advance(step);
    }
    ASSERT_EQ(h.updates.size(), 2u);
    // A switch stores what is left and no pause save follows for the note left.
    h.type("<p>final</p>");
    h.editor->noteSelectionChanged(EditorHarness::note(2, "<p>b</p>", "b"));
    clock.advance(60);
    ASSERT_EQ(h.updates.size(), 3u);
    EXPECT_EQ(h.updates[2].n_text(), "<p>final</p>");
}

// Storing a large note takes seconds, in which the user types on and pauses again: that edit
// is stored at the next pause, not left for a switch.
TEST(NoteSaverPause, AnEditMadeWhileASaveReadsThePageIsStoredAtTheNextPause) {
    platform::ManualClock clock;
    EditorHarness h;
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
    h.type("<p>ab</p>");
    bool typedOn = false;
    h.web->setResponder([&](const std::string& script) {
        platform::JavaScriptResult answer = h.page.respond(script);
        if (!typedOn && script.starts_with("zelvo_editor.store(")) {
            typedOn = true;
            h.type("<p>abc</p>");
        }
        return answer;
    });
    clock.advance(NoteSaver::pauseSeconds);
    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.updates[0].n_text(), "<p>ab</p>");
    clock.advance(NoteSaver::pauseSeconds);
    ASSERT_EQ(h.updates.size(), 2u);
    EXPECT_EQ(h.updates[1].n_text(), "<p>abc</p>");
}

// Leaving the window stores a changed note through the same path; a store that keeps failing
// is told once for the saves Zelvo makes by itself, every time for those the user asks for.
TEST(NoteSaverFocus, LosingTheFocusStoresAChangedNoteAndTellsAFailureOnce) {
    EditorHarness h;
    RecordedAlerts alerts;
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
    h.editor->windowDidResignKey();
    turnTheLoop();
    EXPECT_EQ(h.web->scripts.back(), "zelvo_editor.setEditable(true);") << "read an unedited page";

    h.type("<p>away</p>");
    h.web->holdAnswers = true;
    h.editor->windowDidResignKey();
    EXPECT_TRUE(h.updates.empty()) << "saved inside the focus notice";
    h.web->holdAnswers = false;
    h.web->answerAll();
    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.updates[0].n_text(), "<p>away</p>");

    h.updateSucceeds = false;
    for (const char* edit : {"<p>x</p>", "<p>xy</p>"}) {
        h.type(edit);
        h.editor->windowDidResignKey();
        turnTheLoop();
    }
    EXPECT_EQ(h.updates.size(), 3u);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].messageText(), "The note could not be saved.");
    h.editor->saveDocument();
    EXPECT_EQ(alerts.shown.size(), 2u);
    // Still changed: the next occasion tries again.
    h.updateSucceeds = true;
    h.editor->windowDidResignKey();
    turnTheLoop();
    ASSERT_EQ(h.updates.size(), 5u);
    EXPECT_EQ(h.updates.back().n_text(), "<p>xy</p>");
    h.editor->windowDidResignKey();
    turnTheLoop();
    EXPECT_EQ(h.updates.size(), 5u);

    // The alert of a failed Save takes the focus from the window: the save that follows is tried,
    // but what the user was just told is not told again.
    h.updateSucceeds = false;
    h.type("<p>xyz</p>");
    h.editor->saveDocument();
    ASSERT_EQ(alerts.shown.size(), 3u);
    h.editor->windowDidResignKey();
    turnTheLoop();
    EXPECT_EQ(h.updates.size(), 7u);
    EXPECT_EQ(alerts.shown.size(), 3u);
}

// Where input waits, row by row of the editor's table: a click on its way holds the keys typed
// after it; a switch holds keys and clicks; the keys typed behind the click, before the choice, go
// to the note left once the page has seen the click, and those typed after the choice to the next.
TEST(NoteSaverTyping, KeysTypedBehindAClickBeforeASwitchStayInTheNoteLeft) {
    using Held = platform::InputGate::HeldInput;
    EditorHarness h;
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
    EXPECT_EQ(h.web->held, Held::Nothing);
    h.web->holdAnswers = true;  // the page is busy: it answers when the test says
    h.web->press();
    EXPECT_EQ(h.web->held, Held::Keys);
    h.typeKeys("xy");
    h.editor->noteSelectionChanged(EditorHarness::note(2, "<p>b</p>", "b"));
    EXPECT_EQ(h.web->held, Held::KeysAndClicks);
    h.typeKeys("zw");
    ASSERT_TRUE(h.web->answerNext());  // the page saw the click
    EXPECT_EQ(h.heldKeys, "zw");
    EXPECT_EQ(h.web->held, Held::KeysAndClicks);
    h.web->holdAnswers = false;
    h.web->answerAll();
    EXPECT_EQ(h.web->held, Held::Nothing);
    h.settleKeys();
    h.editor->noteSelectionChanged(EditorHarness::note(3, "<p>c</p>", "c"));

    ASSERT_EQ(h.updates.size(), 2u);
    EXPECT_EQ(h.updates[0].n_text(), "<p>a</p>xy");
    EXPECT_EQ(h.updates[1].n_text(), "<p>b</p>zw");
}

}  // namespace

namespace {

using Life = NoteSaver::PageLife;

// The page's life as the saver sees it, step by step: each step is what happens to the page, and
// the life that follows.
TEST(NoteSaverPageLife, ThePageLoadsStopsAnsweringAnswersAgainAndEnds) {
    platform::ManualClock clock;
    RecordedAlerts alerts;
    EditorHarness h(false);
    auto note = EditorHarness::note(1, "<p>a</p>", "a");
    struct Step {
        const char* what;
        std::function<void()> happen;
        Life life;
    };
    std::vector<Step> steps = {
        {"made", [] {}, Life::Loading},
        {"loaded", [&] { h.web->finishLoad(), h.editor->noteSelectionChanged(note); }, Life::Ready},
        {"storing",
         [&] {
             h.type("<p>ab</p>");
             h.web->holdAnswers = true;
             h.editor->windowDidResignKey();
         },
         Life::Ready},
        {"silent", [&] { clock.advance(zelvo::EditorPage::answerPatienceSeconds); },
         Life::NotAnswering},
        {"answers", [&] { h.web->holdAnswers = false, h.web->answerAll(); }, Life::Ready},
        {"ended", [&] { h.web->endProcess(); }, Life::Ended},
        {"loaded again", [&] { h.web->finishLoad(); }, Life::Ready},
    };
    for (const Step& step : steps) {
        step.happen();
        EXPECT_EQ(h.editor->pageLife(), step.life) << step.what;
    }
    EXPECT_TRUE(alerts.shown.empty()) << "nothing typed was lost, nobody waited";
    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.page.html, "<p>ab</p>") << "the new page shows the note as stored";
}

// The page's process dies after the user typed: they are told what could not be kept, the note is
// shown as stored in a new page, and typing goes on into it and is stored.
TEST(NoteSaverPageLife, APageThatDiesIsToldReplacedAndTypedIntoAgain) {
    RecordedAlerts alerts;
    EditorHarness h;
    auto note = EditorHarness::note(1, "<p>stored</p>", "stored");
    h.editor->noteSelectionChanged(note);
    h.type("<p>stored later words</p>");
    size_t loads = h.web->loadedURLs.size();
    h.web->endProcess();

    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].messageText(), "The editor stopped working.");
    EXPECT_EQ(h.web->loadedURLs.size(), loads + 1) << "no new page";
    h.page.html.clear();  // the new page starts empty
    h.web->finishLoad();
    EXPECT_EQ(h.page.html, "<p>stored</p>");
    EXPECT_TRUE(h.page.editable);
    h.type("<p>stored again</p>");
    h.editor->saveDocument();
    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.updates[0].n_text(), "<p>stored again</p>");
}

// A page that stops answering never keeps Quit waiting for good: the user is asked, told what
// would be lost, and may wait for it (the note is then stored) or quit without it.
TEST(NoteSaverPageLife, QuitAsksWhetherToWaitForAPageThatDoesNotAnswer) {
    for (bool wait : {true, false}) {
        platform::ManualClock clock;
        RecordedAlerts alerts(wait ? 0 : 1);
        EditorHarness h;
        h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
        h.type("<p>ab</p>");
        h.web->holdAnswers = true;
        std::optional<bool> quit;
        h.editor->applicationShouldTerminate([&](bool answer) { quit = answer; });
        EXPECT_TRUE(alerts.shown.empty()) << "asked before the page had a while to answer";
        clock.advance(zelvo::EditorPage::answerPatienceSeconds);
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0].messageText(), "The editor is not answering.");
        EXPECT_NE(alerts.shown[0].informativeText().find("is lost"), std::string::npos);
        EXPECT_EQ(alerts.shown[0].buttons().back(), "Quit Without Saving");
        if (wait) {
            EXPECT_FALSE(quit.has_value());
            h.web->holdAnswers = false;
            h.web->answerAll();
            ASSERT_EQ(h.updates.size(), 1u);
            EXPECT_EQ(h.updates[0].n_text(), "<p>ab</p>");
        } else {
            EXPECT_EQ(h.web->terminations, 1);
            EXPECT_TRUE(h.updates.empty());
            EXPECT_EQ(alerts.shown.size(), 1u) << "told of an end the user chose";
        }
        EXPECT_EQ(quit, std::optional(true));
    }
}

// A large note may keep a busy page from answering a switch for a while: the user is asked only
// after a long silence (the question would take the keys typed meanwhile), and the question goes
// by itself once the page answers.
TEST(NoteSaverPageLife, ASwitchAsksOnlyAfterALongSilenceAndTheQuestionGoesWhenThePageAnswers) {
    platform::ManualClock clock;
    std::vector<platform::Alert> asked;
    bool withdrawn = false;
    platform::ScopedBackends sheets;
    sheets->alertSheets = [&](const platform::Alert& alert, std::function<void(int)>) {
        asked.push_back(alert);
        return [&withdrawn] { withdrawn = true; };
    };
    EditorHarness h;
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>a</p>", "a"));
    h.web->holdAnswers = true;
    auto next = EditorHarness::note(2, "<p>b</p>", "b");
    h.editor->noteSelectionChanged(next);
    clock.advance(zelvo::EditorPage::answerPatienceSeconds);
    EXPECT_EQ(h.editor->pageLife(), Life::NotAnswering);
    EXPECT_TRUE(asked.empty());
    clock.advance(NoteSaver::longSilenceSeconds - zelvo::EditorPage::answerPatienceSeconds);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].buttons().back(), "Leave the Note");
    h.web->holdAnswers = false;
    h.web->answerAll();
    EXPECT_TRUE(withdrawn);
    EXPECT_EQ(h.editor->note(), next);
    EXPECT_EQ(h.page.html, "<p>b</p>");
}

}  // namespace
