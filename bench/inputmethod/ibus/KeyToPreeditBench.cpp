// A key press to the first update its client receives (a preedit, a commit or a candidate list),
// through IBus as an application meets it: a libibus input context on a private ibus-daemon, the
// engine a process the daemon started, the candidates on screen. Quillora and the table engine
// ibus-table-mongol-bichig (Debian's, installed by scripts/bench-setup.sh) run on daemons of their
// own, side by side, typing the same article key by key interleaved, so both meet the same moment
// of the machine. Without the peer the comparison says so and is skipped.
//
// The engines draw their candidates on an X server of the benchmark's own (Xvfb), so Quillora's
// candidate window is shown on every key; with MW_BENCH_NO_DISPLAY set both run without a display
// (and the label says so). Run with QUILLORA_LOG unset, as users do.
//
// A second benchmark types 10,000 keys into Quillora and reports its resident size after the
// first 100 and after all of them.
#include <benchmark/benchmark.h>
#include <ibus.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/InterleavedRun.h"
#include "tests/support/PrivateIBusDaemon.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTableComponent = "/usr/share/ibus/component/table.xml";
constexpr const char* kTableDatabase = "/usr/share/ibus-table/tables/mongol_bichig.db";

// A short article in romanised words as Quillora's key map spells them; the table engine reads
// the same letters through its own table. Typed over and over until each engine has had kKeys
// letters.
const std::vector<std::string> kArticle = {
    "mqngql", "bicig", "bol",   "mqngql",   "ulus",   "un",   "ertene",    "bicig",   "bolqu",
    "ba",     "ene",   "bicig", "i",        "deger",  "ece",  "dqqra",     "bicideg", "yum",
    "bide",   "edur",  "bvri",  "nom",      "ungsin", "sain", "surgaguli", "du",      "olan",
    "hvmvn",  "gazar", "sara",  "tenggeri", "ireku",  "tere"};
constexpr std::size_t kKeys = 600;

// One client input context on one private daemon, with its own connection (libibus keeps one
// bus per process, so each daemon is reached through a connection of its own).
class EngineSeat {
  public:
    EngineSeat(const std::string& componentFolder, bool withDisplay, const char* engine)
        : m_daemon(componentFolder, withDisplay) {
        if (!m_daemon.ready()) return;
        GError* error = nullptr;
        m_connection = g_dbus_connection_new_for_address_sync(
            m_daemon.address().c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!m_connection) {
            fail(error);
            return;
        }
        GVariant* reply = g_dbus_connection_call_sync(
            m_connection, IBUS_SERVICE_IBUS, IBUS_PATH_IBUS, IBUS_INTERFACE_IBUS,
            "CreateInputContext", g_variant_new("(s)", "bench"), G_VARIANT_TYPE("(o)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        if (!reply) {
            fail(error);
            return;
        }
        const gchar* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        m_context = ibus_input_context_new(path, m_connection, nullptr, &error);
        g_variant_unref(reply);
        if (!m_context) {
            fail(error);
            return;
        }
        ibus_input_context_set_capabilities(
            m_context, IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS | IBUS_CAP_LOOKUP_TABLE);
        g_signal_connect(m_context, "update-preedit-text", G_CALLBACK(onPreedit), this);
        g_signal_connect(m_context, "commit-text", G_CALLBACK(onCommit), this);
        g_signal_connect(m_context, "update-lookup-table", G_CALLBACK(onTable), this);
        ibus_input_context_focus_in(m_context);
        ibus_input_context_set_cursor_location(m_context, 200, 300, 1, 18);
        ibus_input_context_set_engine(m_context, engine);
        // The engine is started on the first key; a key sent before it answers is passed back.
        // Type until a letter is composed.
        for (int i = 0; i < 100 && !m_ready; ++i) {
            const unsigned commits = m_commits;
            m_ready = keyToUpdate('b').has_value() && (!m_preedit.empty() || m_commits != commits);
        }
        finishWord();
        if (!m_ready) m_problem = std::string("the engine ") + engine + " did not compose";
    }
    ~EngineSeat() {
        if (m_context) {
            g_signal_handlers_disconnect_by_data(m_context, this);
            ibus_proxy_destroy(IBUS_PROXY(m_context));
            g_object_unref(m_context);
        }
        if (m_connection) {
            g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
            g_object_unref(m_connection);
        }
    }

    bool ready() const { return m_ready; }
    const std::string& problem() const { return m_problem; }
    const std::string& address() const { return m_daemon.address(); }

    // Presses a letter and waits for the client's first answer to it, a preedit update, a list or
    // (from an engine that commits every letter at once) a commit; the time from the press to that
    // answer, absent when none came. The release follows, not timed.
    std::optional<double> keyToUpdate(char letter) {
        const guint keyval = ibus_unicode_to_keyval(static_cast<gunichar>(letter));
        const unsigned before = m_updates;
        const auto start = Clock::now();
        send(keyval, 0, 0);
        const bool updated = waitFor([&] { return m_updates != before; });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        waitFor([this] { return m_pending == 0; });
        send(keyval, 0, IBUS_RELEASE_MASK);
        waitFor([this] { return m_pending == 0; });
        if (!updated) return std::nullopt;
        return seconds;
    }
    // Space ends the word: Quillora commits it (the table engine has committed every letter as
    // it came, and passes Space on).
    void finishWord() {
        send(IBUS_KEY_space, 57, 0);
        send(IBUS_KEY_space, 57, IBUS_RELEASE_MASK);
        waitFor([this] { return m_pending == 0; });
    }

  private:
    void fail(GError* error) {
        m_problem = error ? error->message : "IBus refused";
        if (error) g_error_free(error);
    }
    void send(guint keyval, guint keycode, guint state) {
        ++m_pending;
        ibus_input_context_process_key_event_async(
            m_context, keyval, keycode, state, -1, nullptr,
            [](GObject* context, GAsyncResult* result, gpointer self) {
                ibus_input_context_process_key_event_async_finish(IBUS_INPUT_CONTEXT(context),
                                                                  result, nullptr);
                --static_cast<EngineSeat*>(self)->m_pending;
            },
            this);
    }
    template <typename Done>
    bool waitFor(Done done) {
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (!done() && Clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
        return done();
    }
    // As a text field does once it has drawn what it was sent: its caret stands after the text
    // committed so far and the preedit, and it reports that to the engine (Quillora shows its
    // candidate window there). The lines wrap, so the caret stays on the screen.
    void reportCaret() {
        const long characters =
            m_committedCharacters + static_cast<long>(g_utf8_strlen(m_preedit.c_str(), -1));
        ibus_input_context_set_cursor_location(m_context, 200 + 10 * int(characters % 100),
                                               300 + 24 * int(characters / 100 % 20), 1, 18);
    }
    static void onPreedit(IBusInputContext*, IBusText* text, guint, gboolean, gpointer self) {
        auto* seat = static_cast<EngineSeat*>(self);
        ++seat->m_updates;
        seat->m_preedit = text ? ibus_text_get_text(text) : "";
        seat->reportCaret();
    }
    static void onTable(IBusInputContext*, IBusLookupTable*, gboolean, gpointer self) {
        ++static_cast<EngineSeat*>(self)->m_updates;
    }
    static void onCommit(IBusInputContext*, IBusText* text, gpointer self) {
        auto* seat = static_cast<EngineSeat*>(self);
        ++seat->m_commits;
        ++seat->m_updates;
        if (text) seat->m_committedCharacters += g_utf8_strlen(ibus_text_get_text(text), -1);
        seat->reportCaret();
    }

    PrivateIBusDaemon m_daemon;
    GDBusConnection* m_connection = nullptr;  // owned
    IBusInputContext* m_context = nullptr;    // owned
    std::string m_preedit;
    long m_committedCharacters = 0;
    unsigned m_updates = 0;
    unsigned m_commits = 0;
    int m_pending = 0;
    bool m_ready = false;
    std::string m_problem;
};

// What both engines share: the X server, and one seat per engine, made on first use.
struct Stage {
    Stage() {
        ibus_init();
        if (!std::getenv("MW_BENCH_NO_DISPLAY")) {
            xserver = std::make_unique<PrivateXServer>("1600x1000x24");
            if (!xserver->ready()) xserver.reset();
        }
        if (std::filesystem::exists(kTableComponent) && std::filesystem::exists(kTableDatabase)) {
            std::filesystem::create_symlink(kTableComponent, tableComponents.path() / "table.xml");
        }
    }
    bool withDisplay() const { return xserver != nullptr; }

    std::unique_ptr<PrivateXServer> xserver;
    TemporaryFolder tableComponents{"mw-bench-table"};
    std::unique_ptr<EngineSeat> quillora;
    std::unique_ptr<EngineSeat> table;
};

Stage& stage() {
    static Stage s;
    return s;
}

double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(fraction * double(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

// Quillora's seat, started on first use; null (and the benchmark skipped) when it cannot type.
EngineSeat* quilloraSeat(benchmark::State& state) {
    Stage& s = stage();
    if (!s.quillora) {
        s.quillora =
            std::make_unique<EngineSeat>(MW_IBUS_COMPONENT_DIR, s.withDisplay(), "quillora");
    }
    if (!s.quillora->ready()) {
        state.SkipWithError(s.quillora->problem().c_str());
        return nullptr;
    }
    return s.quillora.get();
}

// The article typed into both engines at once: each letter goes to one engine and then to the
// other (which one goes first alternates), until each has taken kKeys letters; Space ends each
// word untimed (the table engine passes it on). Timed: a letter to its client's first update.
void BM_KeyToFirstUpdate_QuilloraAgainstTableEngine(benchmark::State& state) {
    Stage& s = stage();
    if (!std::filesystem::exists(s.tableComponents.path() / "table.xml")) {
        state.SkipWithError(
            "ibus-table-mongol-bichig is not installed (scripts/bench-setup.sh installs it)");
        return;
    }
    EngineSeat* quillora = quilloraSeat(state);
    if (!quillora) return;
    if (!s.table) {
        s.table = std::make_unique<EngineSeat>(s.tableComponents.path().string(), s.withDisplay(),
                                               "table:mongol_bichig");
    }
    if (!s.table->ready()) {
        state.SkipWithError(s.table->problem().c_str());
        return;
    }
    std::vector<double> ours, peers;
    double loadBefore = 0, loadAfter = 0;
    getloadavg(&loadBefore, 1);
    for (auto _ : state) {
        ours.clear();
        peers.clear();
        unsigned missing = 0;
        const auto start = Clock::now();
        for (std::size_t w = 0; ours.size() + missing < kKeys; ++w) {
            for (char letter : kArticle[w % kArticle.size()]) {
                EngineSeat* order[] = {quillora, s.table.get()};
                if (ours.size() % 2) std::swap(order[0], order[1]);
                for (EngineSeat* seat : order) {
                    if (std::optional<double> seconds = seat->keyToUpdate(letter))
                        (seat == quillora ? ours : peers).push_back(*seconds);
                    else
                        ++missing;
                }
            }
            quillora->finishWord();
            s.table->finishWord();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (ours.empty() || peers.empty() || missing > 0) {
            state.SkipWithError("keys without an update");
            return;
        }
    }
    getloadavg(&loadAfter, 1);
    const double ourMedian = percentile(ours, 0.5), peerMedian = percentile(peers, 0.5);
    const double ourP99 = percentile(ours, 0.99), peerP99 = percentile(peers, 0.99);
    state.counters["keys"] = double(ours.size());
    state.counters["quillora_median_ms"] = ourMedian * 1e3;
    state.counters["quillora_p99_ms"] = ourP99 * 1e3;
    state.counters["peer_median_ms"] = peerMedian * 1e3;
    state.counters["peer_p99_ms"] = peerP99 * 1e3;
    state.counters["median_ratio"] = ourMedian / peerMedian;
    state.counters["p99_ratio"] = ourP99 / peerP99;
    state.counters["load"] = (loadBefore + loadAfter) / 2;
    state.SetLabel(stage().withDisplay() ? "with display" : "no display");
}

// The resident size of the engine process serving the daemon at `address`, in MB; absent when no
// such process is found.
std::optional<double> engineResidentMegabytes(const std::string& address, const char* program) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string command;
        std::getline(cmdline, command, '\0');
        if (command.find(program) == std::string::npos) continue;
        std::ifstream environ(entry.path() / "environ");
        std::string variable;
        bool ours = false;
        while (std::getline(environ, variable, '\0')) {
            // The daemon hands its engines its address with the server's guid appended.
            ours = ours || variable.rfind("IBUS_ADDRESS=" + address, 0) == 0;
        }
        if (!ours) continue;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return std::nullopt;
}

void BM_Quillora_ResidentSizeOver10000Keys(benchmark::State& state) {
    EngineSeat* quillora = quilloraSeat(state);
    if (!quillora) return;
    EngineSeat& seat = *quillora;
    std::optional<double> after100, after10000;
    for (auto _ : state) {
        int keys = 0;
        auto counted = [&] {
            if (++keys == 100)
                after100 = engineResidentMegabytes(seat.address(), "ibus-engine-quillora");
        };
        for (std::size_t w = 0; keys < 10000; ++w) {
            for (char letter : kArticle[w % kArticle.size()]) {
                seat.keyToUpdate(letter);
                counted();
            }
            seat.finishWord();
            counted();
        }
        after10000 = engineResidentMegabytes(seat.address(), "ibus-engine-quillora");
    }
    if (!after100 || !after10000) {
        state.SkipWithError("the engine process was not found");
        return;
    }
    state.counters["rss_after_100_MB"] = *after100;
    state.counters["rss_after_10000_MB"] = *after10000;
    state.counters["growth_percent"] = (*after10000 / *after100 - 1) * 100;
    state.SetLabel(stage().withDisplay() ? "with display" : "no display");
}

BENCHMARK(BM_KeyToFirstUpdate_QuilloraAgainstTableEngine)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(1);
BENCHMARK(BM_Quillora_ResidentSizeOver10000Keys)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runInterleaved(argc, argv, 9);
}
