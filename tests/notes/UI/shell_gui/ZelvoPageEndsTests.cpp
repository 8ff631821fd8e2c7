// The zelvo program on the test's display, its editor page's process killed or stopped while a
// person types, and clicks at one spot of the editor in two notes: nothing typed is lost without
// a word, no operation waits for the page for good, and no click selects what the next key would
// replace.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/notes/UI/shell_gui/ZelvoProgramFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"

namespace {

// The processes below `parent`, at any depth (the web process may run inside a sandbox's).
std::vector<pid_t> descendants(pid_t parent) {
    std::vector<pid_t> found;
    std::string tree = ChildProcess({"ps", "-e", "-o", "pid=,ppid="}, true).readToEnd(kPatience);
    std::vector<pid_t> frontier{parent};
    while (!frontier.empty()) {
        pid_t of = frontier.back();
        frontier.pop_back();
        size_t at = 0;
        while (at < tree.size()) {
            size_t end = tree.find('\n', at);
            if (end == std::string::npos) end = tree.size();
            int pid = 0, ppid = 0;
            if (std::sscanf(tree.c_str() + at, "%d %d", &pid, &ppid) == 2 && ppid == of) {
                found.push_back(pid);
                frontier.push_back(pid);
            }
            at = end + 1;
        }
    }
    return found;
}

std::string commandOf(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

class ZelvoPageEndsTest : public ZelvoProgramFixture {
  protected:
    ZelvoPageEndsTest() : ZelvoProgramFixture("zelvo-page-ends") {}
    // The process that runs this Zelvo's editor page.
    pid_t webProcess() const {
        for (pid_t pid : descendants(zelvo->pid()))
            if (commandOf(pid).starts_with("WebKitWebProces")) return pid;
        return 0;
    }
    // Zelvo's windows on the display: the main window, and any dialog over it.
    int visibleWindows() const {
        ChildProcess search(
            {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(zelvo->pid())}, true);
        std::string ids = search.readToEnd(kPatience);
        return int(std::count(ids.begin(), ids.end(), '\n'));
    }
    bool waitForDialog() {
        return waitUntil([&] {
            zelvo->readWhatCame();
            return visibleWindows() >= 2;
        });
    }
    // Types into the note shown and waits until the pause stored it.
    void typeAndStore(int32_t note, const std::string& keys) {
        ASSERT_TRUE(clickEditor());
        ASSERT_TRUE(waitForLogLine("webViewDidChangeSelection"));
        ASSERT_TRUE(type(keys));
        ASSERT_TRUE(waitUntilStored(note, keys)) << storedText(note);
    }
    // Zelvo started on one note, "typed" typed into it and stored; the note's number.
    void startWithAStoredEdit(int32_t& note) {
        note = addNote("<p>\u182E\u1823</p>", 0);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(clickNote(0));
        ASSERT_TRUE(waitForLogLine(shown(note)));
        ASSERT_NO_FATAL_FAILURE(typeAndStore(note, "typed"));
    }
};

// Killed after more typing: the user is told, a new page shows the note as stored, and typing
// goes on into it and is stored.
TEST_F(ZelvoPageEndsTest, APageKilledMidTypingIsToldReplacedAndTypedIntoAgain) {
    int32_t note = 0;
    ASSERT_NO_FATAL_FAILURE(startWithAStoredEdit(note));
    ASSERT_TRUE(type("later"));
    pid_t page = webProcess();
    ASSERT_GT(page, 0);
    ASSERT_EQ(kill(page, SIGKILL), 0);
    ASSERT_TRUE(waitForLogLine("the page's process ended"));
    ASSERT_TRUE(waitForDialog()) << "the user was not told";
    ASSERT_TRUE(act(" key Return"));
    ASSERT_TRUE(waitForLogLine(shown(note)));
    ASSERT_NO_FATAL_FAILURE(typeAndStore(note, "again"));
    EXPECT_NE(storedText(note).find("typed"), std::string::npos) << storedText(note);
    EXPECT_TRUE(zelvo->running());
}

// Stopped: Quit asks within a few seconds, and quitting without the page ends Zelvo with what
// was stored before.
TEST_F(ZelvoPageEndsTest, QuitAsksWhetherToWaitForAStoppedPage) {
    int32_t note = 0;
    ASSERT_NO_FATAL_FAILURE(startWithAStoredEdit(note));
    pid_t page = webProcess();
    ASSERT_GT(page, 0);
    ASSERT_EQ(kill(page, SIGSTOP), 0);
    ASSERT_TRUE(type("later"));
    ASSERT_TRUE(act(" key ctrl+q"));
    ASSERT_TRUE(waitForLogLine("the page has not answered"));
    ASSERT_TRUE(waitForDialog()) << "Quit did not ask";
    // The second button: quit without what the page holds.
    ASSERT_TRUE(act(" key Right Return"));
    bool ended = zelvo->waitForEnd();
    kill(page, SIGKILL);  // stopped, if Zelvo did not end it
    ASSERT_TRUE(ended);
    EXPECT_NE(storedText(note).find("typed"), std::string::npos) << storedText(note);
}

// A click into the editor, a click on another note and a click into the editor at the same spot,
// within the double-click time: the second click only places the caret, so the letters typed
// then replace nothing.
TEST_F(ZelvoPageEndsTest, ClicksAtOneSpotInTwoNotesSelectNothing) {
    SKIP_WHERE_TOO_SLOW_FOR_A_PERSONS_PACE();
    std::string words = "<p>";
    for (int i = 0; i < 300; ++i) words += "\u182E\u1823\u1829\u182D\u1823\u182F ";
    words += "</p>";
    int32_t second = addNote(words, 10);
    int32_t first = addNote(words, 0);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(clickNote(0));
    ASSERT_TRUE(waitForLogLine(shown(first)));
    ASSERT_TRUE(act(editorClick() + " type abc"));
    ASSERT_TRUE(act(noteClick(1) + editorClick() + " type def"));
    ASSERT_TRUE(waitForLogLine(shown(second)));
    ASSERT_TRUE(clickNote(1));  // back to the first note, now second in the list: the other stored
    ASSERT_TRUE(waitUntil([&] {
        zelvo->readWhatCame();
        return storedText(second).find("def") != std::string::npos &&
               storedText(first).find("abc") != std::string::npos;
    })) << storedText(second);
    // Every word's first and last letters are still there, wherever the caret split a word.
    for (int32_t note : {first, second})
        for (const char* letter : {"\u182E", "\u182F"}) {
            std::string stored = storedText(note);
            size_t kept = 0;
            for (size_t at = stored.find(letter); at != std::string::npos;
                 at = stored.find(letter, at + 1))
                ++kept;
            EXPECT_EQ(kept, 300u) << "a word was replaced in note " << note;
        }
}

}  // namespace
