// The zelvo program itself on the test's display, over a data folder of its own: a person clicks
// a note, types, stops, and the program is then ended: killed outright, by a signal, or by the
// desktop session.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "notes/UI/NoteSaver.h"
#include "notes/store/SQLite/DBUtil.h"
#include "sqdb/SQDatabase.h"
#include "tests/notes/UI/shell_gui/ZelvoProgramFixture.h"
#include "tests/support/Patience.h"
#include "tests/support/StandInDBusService.h"

namespace {

using Clock = ZelvoProgram::Clock;

// Zelvo started on its own data folder over the given notes (group "work", newest first), its
// window found, its log read.
class ZelvoProgramTest : public ZelvoProgramFixture {
  protected:
    ZelvoProgramTest() : ZelvoProgramFixture("zelvo-program") {}
    // Kills Zelvo outright, with the web processes it started (they are in its process group).
    void kill9() {
        ASSERT_EQ(kill(-zelvo->pid(), SIGKILL), 0);
        waitUntil([&] { return !zelvo->running(); });
    }
    // Shows the note in the editor and places the caret there: what is typed now goes into it.
    void openForTyping(int32_t id, int row) {
        ASSERT_TRUE(clickNote(row));
        ASSERT_TRUE(waitForLogLine(shown(id)));
        ASSERT_TRUE(clickEditor());
        ASSERT_TRUE(waitForLogLine(caretPlaced));
    }
    // The page has put its caret where the editor was clicked. The click and the keys reach the
    // page by different ways, and a key that comes before the caret is lost.
    static constexpr const char* caretPlaced = "webViewDidChangeSelection";
    static constexpr const char* saving = "saving... ...";
};

TEST_F(ZelvoProgramTest, WhatIsTypedIsStoredOnceTypingPausesAndSurvivesKill9) {
    int32_t note = addNote("<p>\u182E\u1823</p>", 0);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openForTyping(note, 0));
    Clock::time_point typing = Clock::now();
    ASSERT_TRUE(type("typed"));

    // Stored once typing pauses: not before the pause, and before the longest wait would have
    // stored it (a loaded machine may well hand the keys to the page late).
    ASSERT_TRUE(waitForLogLine(saving));
    EXPECT_GE(zelvo->lastLineAt() - typing,
              std::chrono::duration<double>(zelvo::NoteSaver::pauseSeconds));
    ASSERT_TRUE(waitUntilStored(note, "typed")) << storedText(note);
    EXPECT_LT(zelvo->lastLineAt() - typing,
              std::chrono::duration<double>(zelvo::NoteSaver::longestWaitSeconds));
    // With nothing else done, Zelvo is killed.
    kill9();
    EXPECT_NE(storedText(note).find("typed"), std::string::npos) << storedText(note);
    EXPECT_NE(storedText(note).find("\u182E\u1823"), std::string::npos) << storedText(note);
    ASSERT_TRUE(DBUtil::databasePath());
    auto db = SQDatabase::databaseWithPath(*DBUtil::databasePath());
    ASSERT_TRUE(db->open());
    EXPECT_EQ(db->stringForQuery("PRAGMA integrity_check").value_or(""), "ok");
}

// A note clicked, a large one clicked, the editor clicked and typed into while the large one goes
// into the page, the next note clicked: the keys go into the large note or nowhere, and the next
// note takes typing.
TEST_F(ZelvoProgramTest, KeysTypedWhileALargeNoteLoadsGoIntoNoOtherNote) {
    std::string paragraph = "<p>";
    for (int i = 0; i < 100; ++i) paragraph += "\u182E\u1823\u1829\u182D\u1823\u182F ";
    paragraph += "</p>\n";
    std::string largeText;
    while (largeText.size() < 2'000'000) largeText += paragraph;
    int32_t next = addNote("<p>next</p>", 20);
    int32_t large = addNote(largeText, 10);
    int32_t first = addNote("<p>first</p>", 0);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(clickNote(0));
    ASSERT_TRUE(waitForLogLine(shown(first)));
    ASSERT_TRUE(clickNote(1));
    ASSERT_TRUE(waitForLogLine(chosen(large)));
    ASSERT_TRUE(clickEditor());
    ASSERT_TRUE(type("qqqqqqqqqqqqqqqqqqqq"));
    ASSERT_NO_FATAL_FAILURE(openForTyping(next, 2));
    ASSERT_TRUE(type("zyx"));
    ASSERT_TRUE(waitUntilStored(next, "zyx")) << storedText(next);
    kill9();
    EXPECT_EQ(storedText(first), "<p>first</p>");
    EXPECT_EQ(storedText(next).find('q'), std::string::npos) << storedText(next);
    // The next note takes every key typed into it, the first one too.
    EXPECT_NE(storedText(next).find("zyx"), std::string::npos) << storedText(next);
}

// Typed while Save reads a large note, and the next note clicked at once: the keys are stored in
// the large note, none in the next one.
TEST_F(ZelvoProgramTest, KeysTypedWhileALargeNoteIsSavedStayInIt) {
    std::string large;
    while (large.size() < 2'000'000) large += "<p>\u182E\u1823\u1829\u182D\u1823\u182F</p>\n";
    int32_t next = addNote("<p>next</p>", 10);
    int32_t big = addNote(large, 0);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(clickNote(0));
    ASSERT_TRUE(waitForLogLine(shown(big)));
    ASSERT_TRUE(clickEditor());
    ASSERT_TRUE(waitForLogLine(caretPlaced));
    ASSERT_TRUE(type("v"));
    ASSERT_EQ(std::system("xdotool key ctrl+s >/dev/null 2>&1"), 0);
    ASSERT_TRUE(type("www"));
    ASSERT_TRUE(clickNote(1));
    ASSERT_TRUE(waitForLogLine(shown(next)));
    kill9();
    std::string stored = storedText(big);
    EXPECT_NE(stored.find("www"), std::string::npos) << stored.substr(0, 200);
    EXPECT_EQ(storedText(next), "<p>next</p>");
}

// Half a second after typing, before a save falls due, the system ends Zelvo with a signal (a
// shutdown, the terminal closed, Ctrl+C): what was typed is stored before it ends.
class ZelvoSignalTest : public ZelvoProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZelvoSignalTest, WhatWasTypedIsStoredBeforeZelvoEnds) {
    int32_t note = addNote("<p>\u182E\u1823</p>", 0);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openForTyping(note, 0));
    ASSERT_TRUE(type("typed"));
    zelvo->readFor(std::chrono::milliseconds(500));
    ASSERT_EQ(storedText(note).find("typed"), std::string::npos) << "stored before the signal";
    ASSERT_EQ(kill(zelvo->pid(), GetParam()), 0);
    ASSERT_TRUE(zelvo->waitForEnd());
    EXPECT_NE(storedText(note).find("typed"), std::string::npos) << storedText(note);
}

INSTANTIATE_TEST_SUITE_P(Signals, ZelvoSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// The desktop's session manager, as GTK speaks to it: a program registers as a client, is asked
// whether the session may end (QueryEndSession), answers (EndSessionResponse), and may hold the
// logout meanwhile (Inhibit) until it lets it go (Uninhibit).
class StandInSessionManager {
  public:
    static constexpr const char* clientPath = "/org/gnome/SessionManager/Client1";
    static constexpr const char* clientInterface = "org.gnome.SessionManager.ClientPrivate";

    // `stored` tells what the store holds at the moment the logout is let go.
    explicit StandInSessionManager(std::function<std::string()> stored)
        : m_stored(std::move(stored)),
          m_service(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "org.gnome.SessionManager",
                    kInterfaces,
                    {{"/org/gnome/SessionManager", "org.gnome.SessionManager"},
                     {clientPath, clientInterface}},
                    [this](const std::string&, const std::string& method, GVariant* parameters) {
                        return answer(method, parameters);
                    }) {}

    void askToEnd() {
        m_service.emitSignal(clientPath, clientInterface, "QueryEndSession",
                             g_variant_new("(u)", 0u));
    }
    // What the client said and did, in order.
    std::vector<std::string> heard() {
        std::lock_guard lock(m_mutex);
        return m_heard;
    }
    // What the store held when the logout was let go.
    std::string storedWhenLetGo() {
        std::lock_guard lock(m_mutex);
        return m_storedWhenLetGo;
    }

  private:
    static constexpr const char* kInterfaces =
        "<node><interface name='org.gnome.SessionManager'>"
        "<method name='RegisterClient'><arg type='s' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='o' direction='out'/></method>"
        "<method name='Inhibit'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='u' direction='out'/></method>"
        "<method name='Uninhibit'><arg type='u' direction='in'/></method>"
        "</interface><interface name='org.gnome.SessionManager.ClientPrivate'>"
        "<method name='EndSessionResponse'><arg type='b' direction='in'/>"
        "<arg type='s' direction='in'/></method>"
        "</interface></node>";
    static constexpr guint32 kLogout = 1;  // GTK_APPLICATION_INHIBIT_LOGOUT
    static constexpr guint32 kCookie = 7;

    GVariant* answer(const std::string& method, GVariant* parameters) {
        std::lock_guard lock(m_mutex);
        if (method == "RegisterClient") {
            const gchar* application = nullptr;
            g_variant_get(parameters, "(&s&s)", &application, nullptr);
            m_heard.push_back("RegisterClient " + std::string(application));
            return g_variant_new("(o)", clientPath);
        }
        if (method == "Inhibit") {
            guint32 flags = 0;
            g_variant_get(parameters, "(&su&su)", nullptr, nullptr, nullptr, &flags);
            m_heard.push_back((flags & kLogout) ? "Inhibit logout" : "Inhibit");
            return g_variant_new("(u)", kCookie);
        }
        if (method == "Uninhibit") {
            guint32 cookie = 0;
            g_variant_get(parameters, "(u)", &cookie);
            if (cookie == kCookie) m_storedWhenLetGo = m_stored();
            m_heard.push_back("Uninhibit");
            return nullptr;
        }
        gboolean ok = FALSE;
        g_variant_get(parameters, "(b&s)", &ok, nullptr);
        m_heard.push_back(ok ? "EndSessionResponse ok" : "EndSessionResponse not ok");
        return nullptr;
    }

    std::function<std::string()> m_stored;
    std::mutex m_mutex;
    std::vector<std::string> m_heard;
    std::string m_storedWhenLetGo;
    // Last: it answers from its thread until it goes, before what it answers from.
    StandInDBusService m_service;
};

// A logout half a second after typing: Zelvo, registered with the session, holds the logout
// before it answers and lets it go only once what was typed is stored; then it ends.
TEST_F(ZelvoProgramTest, ALogoutWaitsUntilWhatWasTypedIsStored) {
    int32_t note = addNote("<p>\u182E\u1823</p>", 0);
    StandInSessionManager session([note] { return storedText(note); });
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(session.heard(), std::vector<std::string>{"RegisterClient org.zelvo.Zelvo"});
    ASSERT_NO_FATAL_FAILURE(openForTyping(note, 0));
    ASSERT_TRUE(type("typed"));
    zelvo->readFor(std::chrono::milliseconds(500));
    session.askToEnd();
    ASSERT_TRUE(zelvo->waitForEnd());
    EXPECT_EQ(session.heard(),
              (std::vector<std::string>{"RegisterClient org.zelvo.Zelvo", "Inhibit logout",
                                        "EndSessionResponse ok", "Uninhibit"}));
    EXPECT_NE(session.storedWhenLetGo().find("typed"), std::string::npos)
        << session.storedWhenLetGo();
}

}  // namespace
