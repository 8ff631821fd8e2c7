// The zelvo program on the test's display, typed into at a person's pace around a large note:
// every key lands, in order, in the note it was typed into, on a busy machine too. What the
// system keeps of the typing: nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notes/store/SQLite/DBUtil.h"
#include "tests/notes/UI/shell_gui/ZelvoProgramFixture.h"
#include "tests/support/CaughtSystemLog.h"
#include "tests/support/ChildProcess.h"

namespace {

// The letters of `wanted` in the text, in order, everything else left out.
std::string lettersOf(const std::string& text, const std::string& wanted) {
    std::string letters;
    for (char c : text)
        if (wanted.find(c) != std::string::npos) letters += c;
    return letters;
}

// How many times `typed` went in whole: each typing is taken out in turn, where it lies within
// or between the others; absent when anything else is left (a letter lost, moved or doubled).
std::optional<int> typings(std::string letters, const std::string& typed) {
    int count = 0;
    for (size_t at = letters.find(typed); at != std::string::npos; at = letters.find(typed)) {
        letters.erase(at, typed.size());
        ++count;
    }
    if (!letters.empty()) return std::nullopt;
    return count;
}

// Zelvo started on notes of its own data folder (group "work"); a person clicks and types.
class ZelvoTypingTest : public ZelvoProgramFixture {
  protected:
    ZelvoTypingTest() : ZelvoProgramFixture("zelvo-typing") {}
    static void resetNotes() {
        DBUtil::initDBDirectory();
        for (const DBUtil::NoteRow& row : DBUtil::getNotesWithFlag(std::string("group_work")))
            DBUtil::deleteNoteWithID(int32_t(row.at("n_id").longLongValue()));
    }

    // Notes small, 5 MB, small. Row 1, row 2, once the editor has its choice the editor and twenty
    // letters typed, then at once row 3, the editor and three letters, stored once typing pauses.
    // A round each time on a fresh start, the list in its first order.
    void typeAroundALargeNote(int rounds) {
        const std::string small = "<p>\u182E\u1823\u1829\u182D\u1823\u182F</p>";
        std::string paragraph = "<p>";
        for (int i = 0; i < 100; ++i) paragraph += "\u182E\u1823\u1829\u182D\u1823\u182F ";
        paragraph += "</p>\n";
        std::string large;
        while (large.size() < 5'000'000) large += paragraph;
        const std::string typed = "QWERTYUIOPASDFGHJKLZ";
        for (int round = 1; round <= rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            resetNotes();
            int32_t third = addNote(small, 20);
            int32_t big = addNote(large, 10);
            int32_t first = addNote(small, 0);
            ASSERT_NO_FATAL_FAILURE(start());
            ASSERT_TRUE(clickNote(0));
            ASSERT_TRUE(waitForLogLine(shown(first)));
            ASSERT_TRUE(clickNote(1));
            ASSERT_TRUE(waitForLogLine(chosen(big)));
            // One xdotool each: "type" takes the rest of its words as the text.
            ASSERT_TRUE(clickEditor());
            ASSERT_TRUE(type(typed, 30));
            ASSERT_TRUE(act(noteClick(2) + editorClick()));
            ASSERT_TRUE(type("zyx", 30));
            ASSERT_TRUE(waitForLogLine(shown(third)));
            // Not a click on another note: on a busy machine the pause may store the third first,
            // which then heads the list and takes the click.
            ASSERT_TRUE(waitUntilStored(third, "zyx")) << storedText(third);
            stop();
            EXPECT_EQ(storedText(first), small);
            EXPECT_EQ(typings(lettersOf(storedText(big), typed), typed), 1)
                << lettersOf(storedText(big), typed);
            EXPECT_EQ(lettersOf(storedText(big), "zyx"), "");
            EXPECT_EQ(lettersOf(storedText(third), typed + "zyx"), "zyx") << storedText(third);
        }
    }
};

TEST_F(ZelvoTypingTest, KeysTypedAroundALargeNoteLandInOrderInTheNoteTheyWereTypedInto) {
    SKIP_WHERE_TOO_SLOW_FOR_A_PERSONS_PACE();
    typeAroundALargeNote(5);
}

TEST_F(ZelvoTypingTest, KeysTypedAroundALargeNoteLandInOrderBesideEightBusyProcesses) {
    SKIP_WHERE_TOO_SLOW_FOR_A_PERSONS_PACE();
    std::vector<std::unique_ptr<ChildProcess>> busy;
    for (int i = 0; i < 8; ++i)
        busy.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{"sh", "-c", "while :; do :; done"}));
    typeAroundALargeNote(5);
}

// With no log variable set, what Zelvo sends to the system log is its start and the user's own
// commands: typing into a note and having it stored adds no record, and no record ever shows
// what the note holds.
TEST_F(ZelvoTypingTest, TypingLeavesNoRecordInTheSystemLog) {
    CaughtSystemLog systemLog;
    ScopedEnvironment quiet("ZELVO_LOG", std::nullopt);
    const std::string word = "\u182E\u1823\u1829\u182D\u1823\u182F";
    const int32_t id = addNote("<p>" + word + "</p>", 0);
    auto storedHolds = [id](const std::string& typed) {
        return waitUntil([&] { return storedText(id).find(typed) != std::string::npos; },
                         kPatience);
    };
    zelvo = std::make_unique<ZelvoProgram>(&logCopy);
    ASSERT_TRUE(
        waitUntil([&] { return systemLog.holds("webView:didFinishLoadForFrame"); }, kPatience))
        << "no editor page, or no record of its start";
    ASSERT_NO_FATAL_FAILURE(findWindow());
    // The note chosen and typed into once: what choosing it records is not the typing's.
    ASSERT_TRUE(act(noteClick(0) + editorClick()));
    ASSERT_TRUE(type("zelvo"));
    ASSERT_TRUE(storedHolds("zelvo"));
    const size_t chosen = systemLog.lines().size();

    const std::string typed = "privatewordsonly";
    ASSERT_TRUE(type(typed));
    ASSERT_TRUE(storedHolds(typed));
    EXPECT_EQ(systemLog.linesAfter(chosen), std::vector<std::string>{});
    for (const std::string& line : systemLog.lines())
        for (const std::string& text : {word, std::string("zelvo") + typed, typed})
            EXPECT_EQ(line.find(text), std::string::npos) << line;
}

}  // namespace
