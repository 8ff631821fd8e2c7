// Quillora end to end, what the user sees of single keys and what the machine keeps of them: the
// built engine under a private ibus-daemon, typed into through a libibus input context, with no
// display (the candidates come through IBus's own lookup table).
#include <gtest/gtest.h>
#include <ibus.h>

#include <memory>
#include <set>

#include "tests/inputmethod/app/EngineUnderDaemon.h"
#include "tests/support/CaughtSystemLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr guint kBackSpace = 14, kTab = 15, kEscape = 1, kSpace = 57, kReturn = 28;

class QuilloraKeyPath : public EngineUnderDaemon {
  protected:
    void start() {
        ASSERT_NO_FATAL_FAILURE(startDaemon());
        ASSERT_NO_FATAL_FAILURE(connectClient());
    }

    // A key typed with Shift held, the way a keyboard sends it: Shift down, the key, Shift up.
    bool shifted(guint keyval, guint keycode) {
        ibus_input_context_process_key_event(m_client->context(), IBUS_KEY_Shift_L, 42, 0);
        const bool handled = m_client->press(keyval, keycode, IBUS_SHIFT_MASK);
        ibus_input_context_process_key_event(m_client->context(), IBUS_KEY_Shift_L, 42,
                                             IBUS_SHIFT_MASK | IBUS_RELEASE_MASK);
        return handled;
    }
};

// ":" starts the command prefix: shown as the composition, and BackSpace takes it back without
// reaching the application. Tab finishes a word and is the application's (its focus moves).
TEST_F(QuilloraKeyPath, ColonIsShownAndTakenBackAndTabCommitsThenPassesOn) {
    ASSERT_NO_FATAL_FAILURE(start());
    IBusTestClient& client = *m_client;
    EXPECT_TRUE(shifted(IBUS_KEY_colon, 39));
    EXPECT_EQ(client.preedit, ":");
    EXPECT_TRUE(client.preeditVisible);
    EXPECT_TRUE(client.press(IBUS_KEY_BackSpace, kBackSpace));
    EXPECT_TRUE(client.preedit.empty());
    EXPECT_FALSE(client.press(IBUS_KEY_BackSpace, kBackSpace));
    EXPECT_TRUE(client.commits.empty());

    client.type("bar");
    EXPECT_FALSE(client.press(IBUS_KEY_Tab, kTab));
    EXPECT_EQ(client.commits, std::vector<std::string>{"bar"});
    EXPECT_FALSE(client.tableVisible);
    EXPECT_FALSE(client.preeditVisible);
}

// A key the application acts on, pressed while a word is composed: the letters land first, once
// and as typed, and the key is the application's (Ctrl+S saves them). The modifier pressed on its
// own commits nothing.
TEST_F(QuilloraKeyPath, KeysPassedOnMidWordCommitTheLettersFirst) {
    ASSERT_NO_FATAL_FAILURE(start());
    IBusTestClient& client = *m_client;
    struct Key {
        const char* name;
        guint modifier, modifierCode, keyval, keycode, state;
    };
    const Key keys[] = {
        {"Ctrl+S", IBUS_KEY_Control_L, 29, IBUS_KEY_s, 31, IBUS_CONTROL_MASK},
        {"Alt+A", IBUS_KEY_Alt_L, 56, IBUS_KEY_a, 30, IBUS_MOD1_MASK},
        {"Super+V", IBUS_KEY_Super_L, 125, IBUS_KEY_v, 47, IBUS_SUPER_MASK | IBUS_MOD4_MASK},
        {"Left", 0, 0, IBUS_KEY_Left, 105, 0},
        {"Delete", 0, 0, IBUS_KEY_Delete, 111, 0},
        {"keypad 5", 0, 0, IBUS_KEY_KP_5, 76, IBUS_MOD2_MASK},
    };
    std::vector<std::string> expected;
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        client.type("ta");
        if (key.modifier) client.sendKey(key.modifier, key.modifierCode, 0);
        ASSERT_TRUE(client.preeditVisible);
        ASSERT_EQ(client.commits, expected);
        EXPECT_FALSE(client.press(key.keyval, key.keycode, key.state));
        if (key.modifier) {
            client.sendKey(key.modifier, key.modifierCode, key.state | IBUS_RELEASE_MASK);
        }
        expected.push_back("ta");
        EXPECT_EQ(client.commits, expected);
        EXPECT_FALSE(client.preeditVisible);
    }
}

// Shift+A is the vowel separator: the transliteration spells the word as typed, and since the
// dictionary's keys leave the separator out, the dictionary word is found and comes first.
TEST_F(QuilloraKeyPath, ShiftAPutsTheVowelSeparatorIntoTheWord) {
    ASSERT_NO_FATAL_FAILURE(start());
    IBusTestClient& client = *m_client;
    client.type("ner");
    EXPECT_TRUE(shifted(IBUS_KEY_A, 30));
    client.type("e");
    EXPECT_EQ(client.preedit, "nerAe");
    const std::string nere = "\u1828\u1821\u1837\u180E\u1821";
    ASSERT_FALSE(client.candidates.empty());
    EXPECT_EQ(client.candidates[0], nere);
    EXPECT_GT(client.candidates.size(), 1u);  // the search found words of that key
    EXPECT_TRUE(client.press(IBUS_KEY_space, kSpace));
    EXPECT_EQ(client.commits, std::vector<std::string>{" " + nere});
}

// The transliteration can equal a word further down the dictionary's list ("bur", "nere",
// "sara"); no list, at any prefix, holds a word twice.
TEST_F(QuilloraKeyPath, NoListHoldsAWordTwice) {
    ASSERT_NO_FATAL_FAILURE(start());
    IBusTestClient& client = *m_client;
    for (const std::string word : {"bur", "nere", "sara", "mqngql", "ehe", "tere", "bagsi", "yin",
                                   "qrqn", "gal", "iregedui"}) {
        std::string typed;
        for (char letter : word) {
            typed += letter;
            client.type(std::string(1, letter));
            ASSERT_EQ(client.preedit, typed);
            EXPECT_LE(client.candidates.size(), 9u) << typed;
            std::set<std::string> distinct(client.candidates.begin(), client.candidates.end());
            EXPECT_EQ(distinct.size(), client.candidates.size()) << typed;
        }
        // The list is full wherever the dictionary has enough words.
        if (word == "bur") {
            EXPECT_EQ(client.candidates.size(), 9u);
        }
        client.press(IBUS_KEY_Escape, kEscape);
    }
}

// Every line of a file: the engine's standard error.
std::vector<std::string> linesOf(const std::string& file) {
    return CaughtSystemLog::linesOf(file);
}

bool anyLineHolds(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& line : lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// The system log of the daemon and the engine it starts caught, and their standard error in a
// file.
class QuilloraLogTarget : public QuilloraKeyPath {
  protected:
    QuilloraLogTarget() : m_folder("mw-stderr"), m_stderr(m_folder.file("stderr")) {}

    void startLogged() {
        ASSERT_NO_FATAL_FAILURE(startDaemon(m_stderr));
        ASSERT_NO_FATAL_FAILURE(connectClient());
    }

    // Keys of every kind: letters, BackSpace, Space, digits, punctuation, Return, the command
    // prefix, Escape, Shift+A, Tab, both switches of English mode, an arrow.
    void typeEveryKindOfKey() {
        IBusTestClient& client = *m_client;
        client.type("bar");
        client.press(IBUS_KEY_BackSpace, kBackSpace);
        client.press(IBUS_KEY_space, kSpace);
        client.type("ba2ab,7");
        client.press(IBUS_KEY_Return, kReturn);
        shifted(IBUS_KEY_colon, 39);
        client.type("!x");
        client.press(IBUS_KEY_Escape, kEscape);
        client.type("ner");
        shifted(IBUS_KEY_A, 30);
        client.type("e");
        client.press(IBUS_KEY_Tab, kTab);
        client.type("qr");
        client.press(IBUS_KEY_Shift_L, 42);  // English mode, the letters committed
        client.type("english");
        client.press(IBUS_KEY_Shift_L, 42);
        client.type("m");
        client.press(IBUS_KEY_Left, 105);
        ASSERT_FALSE(m_client->commits.empty());
    }

    CaughtSystemLog m_systemLog;
    TemporaryFolder m_folder;
    const std::string m_stderr;
};

// Nothing of the typing reaches the system log by default: after start-up no record comes while
// keys of every kind are typed.
TEST_F(QuilloraLogTarget, TypingLeavesNoRecordInTheSystemLog) {
    ScopedEnvironment quiet("QUILLORA_LOG", std::nullopt);
    ASSERT_NO_FATAL_FAILURE(startLogged());
    IBusTestClient& client = *m_client;
    // Start-up is logged, which shows the records are caught.
    ASSERT_TRUE(client.pumpUntil([&] { return m_systemLog.holds("OK! Create IMKServer success!"); },
                                 kPatience));
    client.settle();
    const size_t startUp = m_systemLog.lines().size();

    ASSERT_NO_FATAL_FAILURE(typeEveryKindOfKey());
    EXPECT_EQ(m_systemLog.linesAfter(startUp), std::vector<std::string>{});
}

// Debugging on the terminal is debugging there only: the keys show on standard error, and the
// system log gets no record at all, start-up included.
TEST_F(QuilloraLogTarget, DebuggingOnStderrLeavesNoRecordInTheSystemLog) {
    ScopedEnvironment debugging("QUILLORA_LOG", std::string("stderr"));
    ASSERT_NO_FATAL_FAILURE(startLogged());
    IBusTestClient& client = *m_client;
    ASSERT_NO_FATAL_FAILURE(typeEveryKindOfKey());
    EXPECT_TRUE(client.pumpUntil(
        [&] { return anyLineHolds(linesOf(m_stderr), "current String is q"); }, kPatience));
    EXPECT_TRUE(anyLineHolds(linesOf(m_stderr), "quillora: OK! Create IMKServer success!"))
        << linesOf(m_stderr).size() << " lines on stderr";
    EXPECT_EQ(m_systemLog.lines(), std::vector<std::string>{});
}

// The daemon reads (and caches) our component without a complaint: no field it reads is missing.
TEST_F(QuilloraLogTarget, TheDaemonReadsTheComponentWithoutComplaint) {
    ASSERT_NO_FATAL_FAILURE(startLogged());
    ASSERT_TRUE(m_client->type("b"));  // the engine started from the component
    m_client->settle();
    for (const std::string& line : linesOf(m_stderr)) {
        EXPECT_EQ(line.find("CRITICAL"), std::string::npos) << line;
    }
}

// Asked for its usage, the program says how to run it and ends at once, whether or not an IBus
// daemon is there to wait for.
TEST(QuilloraProgram, HelpPrintsTheUsageAndEnds) {
    FILE* program = popen("timeout 20 " MW_QUILLORA_ENGINE " --help", "r");
    ASSERT_NE(program, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, program)) output += buffer;
    EXPECT_EQ(pclose(program), 0);
    EXPECT_EQ(output.rfind("Usage: ibus-engine-quillora", 0), 0u) << output;
}

// Started by hand where no IBus daemon answers, the program says so and ends with a failure
// instead of waiting silently for ever.
TEST(QuilloraProgram, WithoutIBusItSaysSoAndEnds) {
    TemporaryFolder folder("mw-no-ibus");
    ScopedEnvironment address("IBUS_ADDRESS", "unix:path=" + folder.file("no-daemon"));
    ScopedEnvironment display("DISPLAY", std::nullopt);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    const std::string errors = folder.file("stderr");
    ChildProcess engine({MW_QUILLORA_ENGINE}, false, errors);
    ASSERT_TRUE(waitUntil([&engine] { return !engine.running(); }, kPatience));
    EXPECT_EQ(engine.exitStatus(), 1);
    EXPECT_TRUE(anyLineHolds(linesOf(errors), "IBus is not reachable")) << linesOf(errors).size();
}

TEST(QuilloraProgram, AnUnknownOptionPrintsTheUsageAndExitsWith2) {
    TemporaryFolder folder("mw-engine-usage");
    const std::string errors = folder.file("stderr");
    ChildProcess engine({MW_QUILLORA_ENGINE, "--ibsu"}, false, errors);
    ASSERT_TRUE(waitUntil([&engine] { return !engine.running(); }, kPatience));
    EXPECT_EQ(engine.exitStatus(), 2);
    EXPECT_TRUE(anyLineHolds(linesOf(errors), "unknown option --ibsu"));
    EXPECT_TRUE(anyLineHolds(linesOf(errors), "Usage: ibus-engine-quillora"));
}

}  // namespace
