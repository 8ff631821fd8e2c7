/*
 * Runs the program's life on a GTK desktop through one GtkApplication. run builds and registers
 * it, falls back to a non-unique one when registering fails, installs handlers for three ending
 * signals and runs the main loop. The static callbacks receive this backend as their user data,
 * which is why every disconnect goes by that pointer. The first activate finishes launching and
 * holds the application, and later activations and remote command lines become reopens. Signals
 * and the session's query-end both go through endForTheSession, while terminate lets go of the
 * logout inhibit and the hold and then quits.
 */
#include "platform/ui/gtk/GtkApplicationBackend.h"

#include <glib-unix.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/gtk/DesktopApplication.h"
#include "platform/ui/gtk/GtkViewHost.h"
#include "platform/ui/gtk/ProcessEnvironment.h"

namespace platform::gtk {

GtkApplicationBackend::GtkApplicationBackend(std::string applicationId)
    : m_applicationId(std::move(applicationId)) {}

GtkApplicationBackend::~GtkApplicationBackend() {
    // Every handler carries this backend as its data, so none may fire once the backend is gone.
    if (m_app) g_signal_handlers_disconnect_by_data(m_app.get(), this);
}

GObjectRef<GtkApplication> GtkApplicationBackend::makeApplication(GApplicationFlags flags) {
    auto app =
        GObjectRef<GtkApplication>::adopt(gtk_application_new(m_applicationId.c_str(), flags));
    g_signal_connect(app.get(), "activate", G_CALLBACK(onActivate), this);
    g_signal_connect(app.get(), "command-line", G_CALLBACK(onCommandLine), this);
    g_signal_connect(app.get(), "window-removed", G_CALLBACK(onWindowRemoved), this);
    // Registering with the session manager is what lets query-end reach onQueryEnd.
    g_object_set(app.get(), "register-session", TRUE, nullptr);
    g_signal_connect(app.get(), "query-end", G_CALLBACK(onQueryEnd), this);
    return app;
}

std::unique_ptr<ApplicationBackend> makeDesktopApplication(const std::string& applicationId) {
    return std::make_unique<GtkApplicationBackend>(applicationId);
}

int GtkApplicationBackend::run(int argc, char** argv) {
    // Windows show the program's icon (installed under the program's name).
    gtk_window_set_default_icon_name(Bundle::mainBundle().programName().c_str());
    // A second start hands its command line over, environment included, so that the running
    // one can tell whether it asked for something else.
    const auto flags =
        GApplicationFlags(G_APPLICATION_HANDLES_COMMAND_LINE | G_APPLICATION_SEND_ENVIRONMENT);
    m_app = makeApplication(flags);
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(m_app.get()), nullptr, &error)) {
        platform::logf("Zelvo runs without claiming its name: %s", error ? error->message : "");
        g_clear_error(&error);
        // The old application's handlers point at this backend too, so they are cut before it is
        // replaced.
        g_signal_handlers_disconnect_by_data(m_app.get(), this);
        m_app = makeApplication(GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE));
    }
    // Each entry carries its backend pointer, so onEndingSignal needs nothing else; the sources
    // live only as long as the main loop does.
    for (EndingSignal& signal : m_signals)
        signal.source = g_unix_signal_add(signal.number, onEndingSignal, &signal);
    int status = g_application_run(G_APPLICATION(m_app.get()), argc, argv);
    for (EndingSignal& signal : m_signals)
        if (signal.source) g_source_remove(signal.source);
    // The deadline is armed only once an ending has begun.
    if (m_endingDeadline) g_source_remove(m_endingDeadline);
    return status;
}

gboolean GtkApplicationBackend::onEndingSignal(gpointer data) {
    auto* signal = static_cast<EndingSignal*>(data);
    // A second signal while ending (Ctrl-C pressed twice) skips storing; _exit runs no atexit
    // handlers.
    if (signal->backend->m_ending) {
        platform::logf("SIG%s while ending: the program ends at once",
                       sigabbrev_np(signal->number));
        _exit(EXIT_FAILURE);
    }
    platform::logf("SIG%s: the program ends once it has stored what it holds",
                   sigabbrev_np(signal->number));
    signal->backend->endForTheSession();
    // The source stays installed so that a repeat reaches the branch above.
    return G_SOURCE_CONTINUE;
}

void GtkApplicationBackend::onQueryEnd(GtkApplication* app, GtkApplicationBackend* self) {
    platform::log("The session asks to end: it waits until the program has stored what it holds");
    // GTK answers the session as soon as this returns: the hold keeps the logout waiting until
    // terminate() lets it go.
    if (!self->m_logoutHold)
        self->m_logoutHold = gtk_application_inhibit(app, gtk_application_get_active_window(app),
                                                     GTK_APPLICATION_INHIBIT_LOGOUT,
                                                     "Saving before the session ends");
    self->endForTheSession();
}

void GtkApplicationBackend::endForTheSession() {
    // A signal and the session may both ask to end, and only the first arms the deadline and asks
    // to terminate.
    if (m_ending) return;
    m_ending = true;
    // A session or a system that ends the program must see it end, even should storing hang.
    m_endingDeadline = g_timeout_add_seconds(
        endingPatienceSeconds,
        [](gpointer) -> gboolean {
            platform::log("Storing did not finish in time: the program ends without it");
            _exit(EXIT_FAILURE);
        },
        nullptr);
    Application::sharedApplication().terminate(TerminationAsker::Session);
}

void GtkApplicationBackend::onActivate(GApplication* app, GtkApplicationBackend* self) {
    // A later activation, from the desktop or from a start without a remote command line, reopens
    // instead of launching again.
    if (self->m_launched) {
        Application::sharedApplication().reopen();
        return;
    }
    self->m_launched = true;
    // Windows come and go; the application stays until it is told to quit.
    g_application_hold(app);
    // Remembered so that terminate releases the hold exactly once.
    self->m_held = true;
    Application::sharedApplication().finishLaunching();
}

int GtkApplicationBackend::onCommandLine(GApplication* app, GApplicationCommandLine* commandLine,
                                         GtkApplicationBackend* self) {
    // A local command line, or one that comes before launching has finished, is handled as the
    // launch itself; only remote ones after it become reopens.
    if (!self->m_launched || !g_application_command_line_get_is_remote(commandLine)) {
        onActivate(app, self);
        return 0;
    }
    SecondLaunch launch;
    if (const gchar* folder = g_application_command_line_get_cwd(commandLine))
        launch.workingDirectory = folder;
    if (const gchar* const* environment = g_application_command_line_get_environ(commandLine)) {
        // Entries split at the first '=', so "A=b=c" gives A the value "b=c"; entries without '='
        // are skipped, and a repeated name keeps its last value.
        for (const gchar* const* entry = environment; *entry; ++entry) {
            std::string pair = *entry;
            const size_t equals = pair.find('=');
            if (equals != std::string::npos)
                launch.environment[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
    }
    // The delegate's answer goes to the second start's standard error, which then exits with
    // status 1; no answer gives status 0.
    std::optional<std::string> message = Application::sharedApplication().reopen(launch);
    if (!message) return 0;
    g_application_command_line_printerr(commandLine, "%s\n", message->c_str());
    return 1;
}

void GtkApplicationBackend::onWindowRemoved(GtkApplication* app, GtkWindow*,
                                            GtkApplicationBackend* self) {
    // Only the removal of the last window counts, and the delegate decides whether that ends the
    // program.
    if (gtk_application_get_windows(app) != nullptr) return;
    if (Application::sharedApplication().lastWindowClosed()) self->terminate();
}

void GtkApplicationBackend::terminate() {
    // Before run there is no application to quit.
    if (!m_app) return;
    if (m_logoutHold) {
        // The logout is let go first, so the session can go on once the program has ended.
        gtk_application_uninhibit(m_app.get(), m_logoutHold);
        m_logoutHold = 0;
    }
    if (m_held) {
        g_application_release(G_APPLICATION(m_app.get()));
        m_held = false;
    }
    g_application_quit(G_APPLICATION(m_app.get()));
}

void GtkApplicationBackend::releaseProgramName() {
    GDBusConnection* bus =
        m_app ? g_application_get_dbus_connection(G_APPLICATION(m_app.get())) : nullptr;
    // Without an application or a bus connection there is no call to make.
    if (!bus) return;  // it runs on its own already
    // GApplication has no call to give its name back; the bus has. Waited for, so that a start
    // made once this returns finds the name free.
    GError* error = nullptr;
    // A timeout of -1 takes the bus's default; the reply is only checked for failure, and its
    // value is not read.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
        g_variant_new("(s)", m_applicationId.c_str()), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (reply) g_variant_unref(reply);
    if (error)
        platform::logf("The name %s stays claimed: %s", m_applicationId.c_str(), error->message);
    g_clear_error(&error);
}

void GtkApplicationBackend::mainMenuChanged() {
    // Each live host rebuilds its own bar from the application's main menu, so one call reaches
    // every window.
    for (GtkViewHost* host : GtkViewHost::hosts()) host->updateMenuBar();
}

void GtkApplicationBackend::menuBarVisibilityChanged() {
    // updateMenuBar reads whether the bar should show, so a rebuild covers a change in visibility
    // too.
    mainMenuChanged();
}

bool GtkApplicationBackend::openURL(const std::string& url) {
    return openWithDefaultApplication(url);
}

}  // namespace platform::gtk
