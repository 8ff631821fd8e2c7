/*
 * Runs the notes application's delegate. At launch it first asks DBUtil to hold the data folder;
 * if another process holds it, the launch is refused and nothing is written. Otherwise it prepares
 * the database directory, shows the one main window and warns when the database cannot be read. A
 * second start handed to this process is compared by folder, and a different folder gets a
 * returned message plus a queued alert. Menu items send their action through performMenuAction,
 * which tries the key window's responder chain, then the window controller's panels, then the
 * actions this delegate registers in its constructor.
 */
#include "notes/UI/AppDelegate.h"

#include <cstdio>
#include <filesystem>

#include "notes/UI/EditorViewController.h"
#include "notes/UI/MainWindowController.h"
#include "notes/store/SQLite/DBUtil.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace zelvo {

namespace {

// How long a refused start shows why before it ends unanswered.
constexpr double kRefusalSeconds = 120;

// Two spellings of one folder (relative, through a link) are the same folder.
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    // The error_code overloads never throw. equivalent is false when either path does not exist,
    // so weakly_canonical then resolves the existing prefix, links and dots, and a folder not yet
    // made still matches by spelling.
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    return std::filesystem::weakly_canonical(a, error) ==
           std::filesystem::weakly_canonical(b, error);
}

}  // namespace

// These are the actions performAction runs by name, reached by a menu item only when no key-window
// responder or panel took it first.
AppDelegate::AppDelegate() {
    registerAction("showHelp:", [this] { showHelp(); });
    registerAction("showWebSite:", [this] { showWebSite(); });
    registerAction("terminate:", [] { platform::Application::sharedApplication().terminate(); });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    // Before anything is written: another Zelvo on the same folder would overwrite this one's
    // saves, and this one its.
    if (DBUtil::holdDataFolder() == DBUtil::FolderHold::InUse) {
        // Returning here leaves m_window null, so the quit, reopen and menu paths find no window
        // or editor.
        refuseFolderInUse();
        return;
    }
    DBUtil::initDBDirectory();
    // The controller is made once; a later call reuses it.
    if (!m_window) m_window = std::make_shared<MainWindowController>();
    m_window->showWindow();
    // Checked after the window is shown, so the alert comes up with the window already there.
    if (std::optional<std::string> reason = DBUtil::unreadableReason()) {
        // The file is left exactly as it is: it may be the user's notes, damaged or not ours.
        platform::Alert alert;
        alert.setMessageText("The notes database cannot be read.");
        alert.setInformativeText(DBUtil::databasePath().value_or("") + "\n\n" + *reason +
                                 "\n\nZelvo leaves this file unchanged; notes cannot be "
                                 "added or saved until it can be read.");
        alert.addButtonWithTitle("OK");
        alert.runModal();
    }
}

void AppDelegate::refuseFolderInUse() {
    m_launchRefused = true;
    const std::string folder = DBUtil::dataDirectory();
    const std::string message = "These notes are open in another Zelvo.";
    const std::string detail = "The notes folder " + folder +
                               " is in use by a Zelvo that is already running. This one closes "
                               "without changing anything; use the one that is open, or quit it "
                               "first.";
    // Later starts in this session, for this folder or another, are not this one's to answer.
    platform::Application& application = platform::Application::sharedApplication();
    if (platform::ApplicationBackend* desktop = application.backend())
        desktop->releaseProgramName();
    // Also for whoever started it from a terminal.
    std::fprintf(stderr, "%s %s\n", message.c_str(), detail.c_str());
    platform::Alert alert;
    alert.setMessageText(message);
    alert.setInformativeText(detail);
    alert.addButtonWithTitle("OK");
    // Nobody may be there to read it (a start from a script, a session left alone): it ends on
    // its own after a while.
    platform::Timer::scheduledTimerWithTimeInterval(
        kRefusalSeconds, [&application](platform::Timer&) { application.terminate(); });
    alert.beginSheetModal([&application](int) { application.terminate(); });
}

std::optional<std::string> AppDelegate::messageForSecondLaunch(
    const platform::SecondLaunch& launch) {
    // Without a database directory there is no folder to compare, so the second start gets no
    // message.
    std::optional<std::string> database = DBUtil::databaseDirectoryPath();
    if (!database) return std::nullopt;
    // The data folder this process uses is the parent of its database directory.
    const std::filesystem::path ours = std::filesystem::path(*database).parent_path();
    // The folder is worked out from the asking start's environment, not this process's, so a
    // different setting there yields a different folder.
    std::filesystem::path asked = DBUtil::dataDirectory([&](const char* name) {
        auto found = launch.environment.find(name);
        return found == launch.environment.end() ? std::nullopt
                                                 : std::optional<std::string>(found->second);
    });
    // operator/ keeps an absolute path as it is and prefixes a relative one. For example, working
    // directory /home/u with "notes" gives /home/u/notes, while "/data/n" stays /data/n.
    asked = std::filesystem::path(launch.workingDirectory) / asked;
    if (sameFolder(asked, ours)) return std::nullopt;
    const std::string message = "Zelvo is already running with the notes in " + ours.string() +
                                ", so the notes in " + asked.lexically_normal().string() +
                                " were not opened. Quit Zelvo to open them.";
    platform::logf("-[AppDelegate messageForSecondLaunch:] %s", message.c_str());
    // Shown once the start that asked has had its answer: it waits until then.
    platform::RunLoop::mainRunLoop().performBlock([message] {
        platform::Alert alert;
        alert.setMessageText("Zelvo was started again for other notes.");
        alert.setInformativeText(message);
        alert.addButtonWithTitle("OK");
        alert.runModal();
    });
    // The returned text answers the start that asked; the queued alert runs only on a later turn
    // of the main run loop.
    return message;
}

void AppDelegate::applicationShouldTerminate(platform::TerminationAsker asker,
                                             std::function<void(bool)> reply) {
    auto* editor =
        m_window ? dynamic_cast<EditorViewController*>(m_window->editorViewController()) : nullptr;
    // With no window or no editor controller, there is nothing to store, and quitting is allowed
    // at once.
    if (!editor) return reply(true);
    // The flag is true only when the user asked to quit; a session ending Zelvo passes false.
    editor->applicationShouldTerminate(std::move(reply), asker == platform::TerminationAsker::User);
}

void AppDelegate::applicationWillTerminate() {
    // Sends one last save to the panels before the process ends.
    if (m_window) m_window->sendActionToPanels("saveDocument:");
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    // With a window already visible, nothing is done and false is returned; otherwise the main
    // window is brought to the front.
    if (hasVisibleWindows) return false;
    if (m_window) m_window->window()->makeKeyAndOrderFront();
    return true;
}

void AppDelegate::showWebSite() {
    std::optional<std::string> page =
        platform::Bundle::mainBundle().URLForResource(WebSitePage, "html");
    // A missing page is only logged, and nothing opens.
    if (!page) {
        platform::log("-[AppDelegate showWebSite:] the page \"zelvo.html\" is missing");
        return;
    }
    platform::Application::sharedApplication().openURL(*page);
}

bool AppDelegate::performMenuAction(const std::string& action) {
    // The first of the three receivers that finds a target handles the action; a key window with
    // no target for it falls through to the panels.
    if (platform::Window* key = platform::Window::keyWindow())
        if (platform::Responder* target =
                platform::Responder::targetForAction(action, key->firstResponder()))
            return target->performAction(action);
    if (m_window && m_window->sendActionToPanels(action)) return true;
    return performAction(action);
}

std::shared_ptr<platform::Menu> AppDelegate::makeMainMenu() {
    auto bar = std::make_shared<platform::Menu>("MainMenu");
    // Each submenu hangs from a titled item on the bar, with no action or key of its own.
    auto submenu = [&](const std::string& title) {
        auto menu = std::make_shared<platform::Menu>(title);
        bar->addItemWithTitle(title, "", "").setSubmenu(menu);
        return menu;
    };
    // Handlers go through performMenuAction instead of a fixed target, so one item reaches
    // whichever responder can take its action at the moment it is chosen.
    auto item = [this](platform::Menu& menu, const std::string& title, const std::string& action,
                       const std::string& key) {
        menu.addItemWithTitle(title, action, key).setHandler([this, action] {
            performMenuAction(action);
        });
    };
    auto app = submenu("Zelvo");
    item(*app, "Quit Zelvo", "terminate:", "q");
    auto file = submenu("File");
    item(*file, "Save", "saveDocument:", "s");
    item(*file, "Save As…", "saveDocumentAs:", "S");
    file->addItem(platform::MenuItem::separatorItem());
    item(*file, "Preview", "preview:", "p");
    auto view = submenu("View");
    item(*view, "Notes", "menuExpandNaivigator:", "1");
    item(*view, "Unicode", "menuExpandLog:", "2");
    item(*view, "Word Count", "menuExpandInfo:", "3");
    auto help = submenu("Help");
    item(*help, "Zelvo Help", "showHelp:", "?");
    item(*help, "Zelvo Web Site", "showWebSite:", "");
    return bar;
}

}  // namespace zelvo
