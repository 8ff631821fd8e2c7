#pragma once

#include <gtk/gtk.h>

#include <csignal>
#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/gtk/GObjectRef.h"

namespace platform::gtk {

// The application on a GTK desktop: a GtkApplication under the program's identifier. The first
// start finishes launching; starting the program again (or activating it from the desktop)
// reaches the running one as a reopen, with that start's environment and working folder. What
// the delegate answers for it goes to that start's standard error, which then ends with status 1.
// The application holds itself, so closing the last window
// leaves it running unless the delegate says otherwise. Where no session bus lets the program
// claim its name, it runs on its own.
//
// The desktop session and the system end the program as Quit does, with nobody to ask
// (TerminationAsker::Session): SIGTERM, SIGHUP and SIGINT, and a session that asks whether it may
// end. The program registers with the desktop's session manager and holds the logout until it has
// ended. An ending that takes longer than endingPatienceSeconds, or is asked for again, ends the
// process at once.
class GtkApplicationBackend : public ApplicationBackend {
  public:
    static constexpr unsigned endingPatienceSeconds = 5;

    explicit GtkApplicationBackend(std::string applicationId);
    ~GtkApplicationBackend() override;

    int run(int argc, char** argv) override;
    void terminate() override;
    void mainMenuChanged() override;
    void menuBarVisibilityChanged() override;
    bool openURL(const std::string& url) override;
    void releaseProgramName() override;

  private:
    static void onActivate(GApplication* app, GtkApplicationBackend* self);
    static int onCommandLine(GApplication* app, GApplicationCommandLine* commandLine,
                             GtkApplicationBackend* self);
    static void onWindowRemoved(GtkApplication* app, GtkWindow* window,
                                GtkApplicationBackend* self);
    static void onQueryEnd(GtkApplication* app, GtkApplicationBackend* self);
    static gboolean onEndingSignal(gpointer signal);
    GObjectRef<GtkApplication> makeApplication(GApplicationFlags flags);
    void endForTheSession();

    struct EndingSignal {
        GtkApplicationBackend* backend;
        int number;
        guint source = 0;
    };

    std::string m_applicationId;
    GObjectRef<GtkApplication> m_app;
    bool m_launched = false;
    bool m_held = false;
    EndingSignal m_signals[3] = {{this, SIGTERM}, {this, SIGHUP}, {this, SIGINT}};
    bool m_ending = false;
    guint m_endingDeadline = 0;
    guint m_logoutHold = 0;  // gtk_application_inhibit's cookie while the logout is held
};

}  // namespace platform::gtk
