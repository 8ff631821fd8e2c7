#include <gio/gio.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/notify/libnotify/DesktopNotifier.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/StandInDBusService.h"

namespace {

const char* kInterface =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
    "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/></method>"
    "</interface></node>";

struct Received {
    std::string application, icon, summary, body;
    int urgency = -1;  // the "urgency" hint, -1 without one
    unsigned replacesId = 0;
    bool transient = false;
};

// A notification server of the test's own on the private bus (libnotify waits for its answer).
class FakeNotificationServer {
  public:
    explicit FakeNotificationServer(const std::string& address)
        : m_service(address, "org.freedesktop.Notifications", kInterface,
                    {{"/org/freedesktop/Notifications", "org.freedesktop.Notifications"}},
                    [this](const std::string&, const std::string& method, GVariant* parameters) {
                        return answer(method, parameters);
                    }) {}

    std::vector<Received> received() {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // The ids of the notices closed, in order.
    std::vector<unsigned> closed() {
        std::lock_guard lock(m_mutex);
        return m_closed;
    }

  private:
    GVariant* answer(const std::string& method, GVariant* parameters) {
        if (method == "Notify") {
            const gchar *app, *icon, *summary, *body;
            guint32 replacesId = 0;
            GVariant* hints = nullptr;
            g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replacesId, &icon, &summary,
                          &body, nullptr, &hints, nullptr);
            guchar urgency = 0;
            const bool hasUrgency = g_variant_lookup(hints, "urgency", "y", &urgency);
            gboolean transient = FALSE;
            g_variant_lookup(hints, "transient", "b", &transient);
            g_variant_unref(hints);
            std::lock_guard lock(m_mutex);
            m_received.push_back({app, icon, summary, body, hasUrgency ? urgency : -1, replacesId,
                                  transient != FALSE});
            return g_variant_new("(u)", 7u);
        }
        if (method == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            std::lock_guard lock(m_mutex);
            m_closed.push_back(id);
            return nullptr;
        }
        if (method == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            return g_variant_new("(^as)", caps);
        }
        return g_variant_new("(ssss)", "fake", "test", "1", "1.2");
    }

    std::mutex m_mutex;
    std::vector<Received> m_received;
    std::vector<unsigned> m_closed;
    // Last: it answers from its thread until it goes, before what it answers from.
    StandInDBusService m_service;
};

// One bus for the whole program: GLib keeps the first session bus it connects to.
PrivateSessionBus& bus() {
    static PrivateSessionBus instance;
    return instance;
}

// No notification server on the bus: the notice is reported as not shown, with a debugging line
// (a notice follows the keys), and the caller goes on; a second notice fails the same way rather
// than crashing on a half-made connection.
TEST(DesktopNotifier, MissingServerIsOnlyLogged) {
    bus();
    ScopedEnvironment debugging("QUILLORA_LOG", std::string("syslog"));
    platform::LogCapture capture;
    platform::DesktopNotifier notifier("Quillora");
    platform::Notice notice{"Quillora", "Switched to English mode", "Quillora", std::nullopt};
    EXPECT_FALSE(notifier.notify(notice));
    EXPECT_FALSE(notifier.notify(notice));
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains("Notice \"Quillora\" not shown"));
}

TEST(DesktopNotifier, NoticeCarriesTitleTextApplicationAndIcon) {
    FakeNotificationServer server(bus().address());
    platform::DesktopNotifier notifier("Quillora");
    platform::LogCapture capture;
    EXPECT_TRUE(notifier.notify(
        {"Quillora", "Switched to English mode", "Quillora", std::string("/x/quillora.png")}));
    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].application, "Quillora");
    EXPECT_EQ(received[0].summary, "Quillora");
    EXPECT_EQ(received[0].body, "Switched to English mode");
    EXPECT_EQ(received[0].icon, "/x/quillora.png");
    EXPECT_EQ(received[0].urgency, 1);  // normal: some desktops never show a low one
    EXPECT_TRUE(capture.lines().empty());
}

// Switching to English mode again and again: each notice takes the place of the one before (the
// id the server gave it) and is transient, so the desktop's message list keeps none of them.
TEST(DesktopNotifier, ANoticeReplacesTheOneOfTheSameNameAndLeavesNoTrace) {
    FakeNotificationServer server(bus().address());
    platform::DesktopNotifier notifier("Quillora");
    const platform::Notice notice{"Quillora", "Switched to English mode", "Quillora", {}};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(notifier.notify(notice));
    EXPECT_TRUE(notifier.notify({"Other", "text", "Other", {}}));
    auto received = server.received();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].replacesId, 0u);
    EXPECT_EQ(received[1].replacesId, 7u);  // the fake server's id
    EXPECT_EQ(received[2].replacesId, 7u);
    EXPECT_EQ(received[2].body, "Switched to English mode");
    EXPECT_EQ(received[3].replacesId, 0u);  // a notice of another name is a notice of its own
    for (const Received& one : received) EXPECT_TRUE(one.transient);
}

// English mode ends: its notice is closed on the desktop at once, not left to the server's timeout;
// another name's notice, or one never shown, closes nothing.
TEST(DesktopNotifier, AWithdrawnNoticeIsClosedOnTheDesktop) {
    FakeNotificationServer server(bus().address());
    platform::DesktopNotifier notifier("Quillora");
    const platform::Notice notice{"Quillora", "Switched to English mode", "Quillora", {}};
    notifier.removeDeliveredNotice("Quillora");
    EXPECT_TRUE(notifier.notify(notice));
    notifier.removeDeliveredNotice("Other");
    notifier.removeDeliveredNotice("Quillora");
    EXPECT_EQ(server.closed(), std::vector<unsigned>{7u});
    // The next switch shows a notice of its own rather than updating the closed one.
    EXPECT_TRUE(notifier.notify(notice));
    EXPECT_EQ(server.received().back().replacesId, 0u);
}

TEST(Notifier, WithoutAnInstalledNotifierNoticesAreLogged) {
    ScopedEnvironment debugging("QUILLORA_LOG", std::string("syslog"));
    platform::LogCapture capture;
    EXPECT_FALSE(platform::Notifier::shared().notify({"Quillora", "text", "Quillora", {}}));
    EXPECT_TRUE(capture.contains("not shown"));
}

}  // namespace
