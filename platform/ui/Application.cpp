/*
 * Implements the application singleton: the delegate is asked before launch notices, reopen,
 * termination and the last window closing, and the backend does the on-screen work, with headless
 * fallbacks when no backend is present. Modal runs form a stack of sessions, each driven by a
 * nested main run loop. stopModalWithCode and windowDidClose only mark the innermost session and
 * stop the loop, and runModalForWindow reads the response and pops the session once that loop
 * returns.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Backends.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowHost.h"

namespace platform {

Application& Application::sharedApplication() {
    // The constructor is private, so this is the only instance.
    static Application* application = new Application();  // lives as long as the process
    return *application;
}

void Application::setMainMenu(std::shared_ptr<Menu> menu) {
    m_mainMenu = std::move(menu);
    if (ApplicationBackend* desktop = backend()) desktop->mainMenuChanged();
}

// Static, so it works on the shared instance. The backend hears nothing when the value does not
// change.
void Application::setMenuBarVisible(bool visible) {
    Application& app = sharedApplication();
    if (app.m_menuBarVisible == visible) return;
    app.m_menuBarVisible = visible;
    if (ApplicationBackend* desktop = app.backend()) desktop->menuBarVisibilityChanged();
}

bool Application::menuBarVisible() {
    return sharedApplication().m_menuBarVisible;
}

// Without a backend there is no loop: the launch notice is sent here and the call returns at once.
int Application::run(int argc, char** argv) {
    if (ApplicationBackend* desktop = backend()) return desktop->run(argc, argv);
    finishLaunching();
    return 0;
}

void Application::finishLaunching() {
    if (m_delegate) m_delegate->applicationDidFinishLaunching();
}

// The first window is brought forward only when there is no delegate and no window is visible.
void Application::reopen() {
    bool visible = false;
    for (Window* w : Window::windows()) visible = visible || w->isVisible();
    if (m_delegate && !m_delegate->applicationShouldHandleReopen(visible)) return;
    if (m_delegate || visible) return;  // a delegate that agreed has shown what it wants
    std::vector<Window*> windows = Window::windows();
    if (!windows.empty()) windows.front()->makeKeyAndOrderFront();
}

std::optional<std::string> Application::reopen(const SecondLaunch& launch) {
    reopen();
    return m_delegate ? m_delegate->messageForSecondLaunch(launch) : std::nullopt;
}

// A Session request quits even when the delegate declines. The reply may arrive later, so quit
// captures this, which lives for the whole process.
void Application::terminate(TerminationAsker asker) {
    auto quit = [this, asker](bool agreed) {
        if (!agreed && asker == TerminationAsker::User) return;
        if (m_delegate) m_delegate->applicationWillTerminate();
        if (ApplicationBackend* desktop = backend()) desktop->terminate();
    };
    if (m_delegate)
        m_delegate->applicationShouldTerminate(asker, quit);
    else
        quit(true);
}

bool Application::lastWindowClosed() {
    return m_delegate && m_delegate->applicationShouldTerminateAfterLastWindowClosed();
}

// The session is pushed before the window is shown, because showing it may close it, and
// windowDidClose then marks this session as stopping.
int Application::runModalForWindow(Window& window) {
    m_modalSessions.push_back(ModalSession{&window});
    window.makeKeyAndOrderFront();
    if (WindowHost* host = window.host()) host->setModal(true);
    // A window that closed while coming up has ended its run already.
    if (!m_modalSessions.back().stopping) RunLoop::mainRunLoop().run();
    // back() is read again rather than kept as a reference: nested runs push onto the vector and
    // may reallocate it, but they have popped their own sessions by now.
    int response = m_modalSessions.back().response;
    m_modalSessions.pop_back();
    if (WindowHost* host = window.host()) host->setModal(false);
    return response;
}

void Application::stopModal() {
    stopModalWithCode(ModalResponseStop);
}

// Only the innermost run is affected, and once it is stopping further calls are ignored, so the
// first code given wins.
void Application::stopModalWithCode(int code) {
    if (m_modalSessions.empty() || m_modalSessions.back().stopping) return;
    m_modalSessions.back().stopping = true;
    m_modalSessions.back().response = code;
    RunLoop::mainRunLoop().stop();
}

Window* Application::modalWindow() const {
    return m_modalSessions.empty() ? nullptr : m_modalSessions.back().window;
}

bool Application::openURL(const std::string& url) {
    ApplicationBackend* desktop = backend();
    return desktop && desktop->openURL(url);
}

ApplicationBackend* Application::backend() const {
    return Backends::current().application.get();
}

// Only the window of the innermost modal run ends that run; closing the window of an outer run
// does not end it.
void Application::windowDidClose(Window& window) {
    if (!m_modalSessions.empty() && m_modalSessions.back().window == &window)
        stopModalWithCode(ModalResponseAbort);
}

}  // namespace platform
