/*
 * Hosts the note editor's web page in a panel and connects it to the note store, the toolbar and
 * the side panels. Each script the page runs is queued as one operation of an EditorPage, and its
 * answer comes back by callback once the operations handed in before it have finished. The nested
 * Page class gives the NoteSaver access to that queue and to the web view. The NoteSaver decides
 * when, and which, note is shown and stored. Notifications tell the controller which note is
 * selected and when the Unicode and info panels open, and the page's script messages report edits
 * and selection changes. The web view is either given at construction or made later by makePage,
 * and every handler hooked onto it captures this controller, so the destructor unhooks them.
 */
#include "notes/UI/EditorViewController.h"

#include <algorithm>
#include <cstdlib>

#include "notes/UI/AlertWindowController.h"
#include "notes/UI/Extend/BackgroundView.h"
#include "notes/UI/NoteNotifications.h"
#include "notes/UI/SourceTextView/SourceWindowController.h"
#include "notes/UI/ToolbarView.h"
#include "notes/store/SQLite/DBUtil.h"
#include "notes/store/WordCounter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UnicodeString.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/FontPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/web/InputGate.h"
#include "platform/web/WebContentView.h"

namespace zelvo {

using platform::log;
using platform::logf;
using platform::logfDebug;
using platform::NotificationCenter;

// The placeholder shown when the user set none through setPlaceholder, and the one Page::show sets
// before showing an empty note.
const std::string EditorViewController::emptyNotePlaceholder =
    " \u1821\u1828\u1833\u1821 \u182A\u1822\u1834\u1822\u182D\u1821\u1837\u1821\u1822 ";

namespace {

// The notification's note, whichever way the list handed it over.
std::shared_ptr<NoteObject> noteOf(const platform::Notification& notification) {
    // A shared pointer is taken as it stands, so the saver holds the list's own object; a plain
    // NoteObject is copied into a new one; any other object gives null.
    if (auto shared = notification.objectAs<std::shared_ptr<NoteObject>>()) return *shared;
    if (auto value = notification.objectAs<NoteObject>())
        return std::make_shared<NoteObject>(*value);
    return nullptr;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // matched again: "<br><br>" becomes "<br /><br>", and the next search starts at index 6 and
    // finds the second tag.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string schemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos) return "";
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

std::string withoutFragment(const std::string& url) {
    // With no '#', find gives npos and substr keeps the whole string.
    return url.substr(0, url.find('#'));
}

// The link dialog, run modally: its title field starts with the selected text.
std::optional<std::pair<std::string, std::string>> runLinkDialog(const std::string& title) {
    // A delegate that lives on this stack frame: value is set only when the user confirms, so
    // closing the dialog any other way answers nullopt.
    struct Answer : AlertWindowControllerDelegate {
        std::optional<std::pair<std::string, std::string>> value;
        void didClickOKButton(const std::string& text, const std::string& address) override {
            value = std::pair(text, address);
        }
    } answer;
    auto dialog = std::make_shared<AlertWindowController>();
    dialog->setDelegate(&answer);
    dialog->setTitleString(title);
    platform::Application::sharedApplication().runModalForWindow(*dialog->window());
    // The dialog is unhooked before `answer` goes out of scope, so it keeps no pointer to the dead
    // delegate.
    dialog->setDelegate(nullptr);
    return answer.value;
}

// The shared colour panel, modal and continuous.
std::optional<std::string> runColorPanel() {
    platform::ColorPanel& panel = platform::ColorPanel::sharedColorPanel();
    panel.setTitle("文字颜色");
    panel.setContinuous(true);
    // An empty result means the panel closed without a pick.
    std::optional<platform::Color> picked = panel.runModal();
    if (!picked) return std::nullopt;
    return platform::hexString(*picked);
}

// The shared font panel.
std::optional<std::pair<std::string, double>> runFontPanel() {
    auto choice = platform::FontPanel::sharedFontPanel().runModal();
    if (!choice) return std::nullopt;
    return std::pair(choice->family, choice->pointSize);
}

// The open panel for one picture.
std::optional<std::string> chooseImage() {
    platform::OpenPanel panel;
    panel.setFloatingPanel(true);
    panel.setCanChooseFiles(true);
    panel.setCanChooseDirectories(false);
    panel.setAllowsMultipleSelection(false);
    panel.setAllowedFileTypes({"png", "PNG", "jpg", "JPG", "gif", "GIF"});
    // Anything but OK, such as Cancel, answers nullopt. Otherwise the first path is taken, because
    // multiple selection is off.
    if (panel.runModal() != platform::OpenPanel::ModalResponseOK) return std::nullopt;
    return panel.paths().front();
}

// Fills in each service the caller left empty. If the bundle has no "editor.html", editorPagePath
// stays empty, and attachPage then logs this and loads nothing.
EditorServices withDefaults(EditorServices services) {
    if (!services.updateNote)
        services.updateNote = [](const NoteObject& note) { return DBUtil::updateNote(&note); };
    if (!services.updateFailureReason) services.updateFailureReason = DBUtil::lastErrorMessage;
    if (!services.now) services.now = [] { return platform::Date::now(); };
    if (!services.openURL)
        services.openURL = [](const std::string& url) {
            platform::Application::sharedApplication().openURL(url);
        };
    if (!services.runLinkDialog) services.runLinkDialog = runLinkDialog;
    if (!services.showSource) services.showSource = SourceWindowController::runForHTML;
    if (!services.chooseImage) services.chooseImage = chooseImage;
    if (!services.runColorPanel) services.runColorPanel = runColorPanel;
    if (!services.runFontPanel) services.runFontPanel = runFontPanel;
    if (services.editorPagePath.empty()) {
        auto path = platform::Bundle::mainBundle().pathForResource("editor", "html");
        if (path) services.editorPagePath = path->string();
    }
    return services;
}

}  // namespace

EditorViewController::EditorViewController(std::unique_ptr<platform::WebView> webView,
                                           EditorServices services)
    : ViewController(std::string("EditorViewController")),
      m_services(withDefaults(std::move(services))),
      m_editorPage([this] { return m_webContent->webView(); }) {
    // 800 by 570: the panel's default 600-point height minus the 30-point toolbar.
    platform::Rect content(0, 0, 800, 600 - toolbarHeight);
    m_pageToCome = !webView;
    m_webContent = std::make_shared<platform::WebContentView>(content, std::move(webView));
    // Order matters: Page binds to m_editorPage, and the NoteSaver binds to Page, so each is made
    // after what it uses.
    m_page = std::make_unique<Page>(*this);
    m_saver = std::make_unique<NoteSaver>(
        *m_page, NoteStore{m_services.updateNote, m_services.updateFailureReason, m_services.now});
    // The page's answering state goes to the saver, which uses it to decide whether a save can
    // read the page.
    m_editorPage.setAnsweringHandler([this](bool answering) { m_saver->pageAnswering(answering); });
    registerActions();
}

platform::WebView* EditorViewController::webview() {
    // The page is made on demand, so callers never see null just because the delayed creation has
    // not run yet.
    if (m_pageToCome) makePage();
    return m_webContent->webView();
}

void EditorViewController::makePage() {
    // The flag is cleared first, so the block queued in setupSubViews finds it false and does not
    // make a second page.
    m_pageToCome = false;
    m_webContent->setWebView(platform::WebView::create(m_webContent->frame().size));
    // create can answer null, for example with no display. The editor then stays empty and only
    // the log says why.
    if (platform::WebView* page = m_webContent->webView()) {
        attachPage(*page);
    } else {
        log("-[EditorViewController setupSubViews] no web view: the editor page cannot be shown");
    }
}

EditorViewController::~EditorViewController() {
    // The observers call into this controller: none may outlive it.
    for (auto token : m_observers) NotificationCenter::defaultCenter().removeObserver(token);
    // Each of these handlers captures this, so each one is cleared before the controller goes
    // away.
    if (platform::WebView* page = m_webContent->webView()) {
        page->setLoadFinishedHandler(nullptr);
        page->setNavigationHandler(nullptr);
        page->setProcessEndedHandler(nullptr);
        if (auto* gate = dynamic_cast<platform::InputGate*>(page))
            gate->setButtonPressHandler(nullptr);
    }
}

void EditorViewController::registerActions() {
    registerAction("saveDocument:", [this] { saveDocument(); });
    registerAction("windowDidResignKey:", [this] { windowDidResignKey(); });
    registerAction("undo:", [this] { undo(); });
    registerAction("redo:", [this] { redo(); });
}

// ---- Loading ----------------------------------------------------------------------------------

void EditorViewController::loadView() {
    // The base view is 800 by 600. The 30-point toolbar strip sits at y 570, and the content view
    // fills the 570 points beside it.
    const platform::Rect frame(0, 0, 800, 600);
    m_baseView = std::make_shared<BackgroundView>(frame);
    m_baseView->setAutoresizingMask(platform::View::ViewWidthSizable |
                                    platform::View::ViewHeightSizable);
    platform::Rect content(0, 0, frame.size.width, frame.size.height - toolbarHeight);
    m_fontSettingView = std::make_shared<BackgroundView>(content);
    m_fontSettingView->setAutoresizingMask(platform::View::ViewWidthSizable |
                                           platform::View::ViewHeightSizable);
    m_baseView->addSubview(m_fontSettingView);
    m_webContent->setFrame(platform::Rect(0, 0, content.size.width, content.size.height));
    m_webContent->setAutoresizingMask(platform::View::ViewWidthSizable |
                                      platform::View::ViewHeightSizable);
    m_fontSettingView->addSubview(m_webContent);
    auto strip = std::make_shared<ToolbarView>(
        platform::Rect(0, frame.size.height - toolbarHeight, frame.size.width, toolbarHeight));
    // The strip keeps its height and width-tracks the base, while its margin on the low-y side
    // stretches.
    strip->setAutoresizingMask(platform::View::ViewWidthSizable | platform::View::ViewMinYMargin);
    m_baseView->addSubview(strip);
    // A toolbar wrapped into more rows takes its height from the page below it.
    strip->setHeightChangedHandler([this] {
        platform::Rect base = m_baseView->bounds();
        m_fontSettingView->setFrame(platform::Rect(
            0, 0, base.width(), std::max(0.0, base.height() - m_toolbar.view()->frame().height())));
    });
    // The handler is set before the strip is moved into the toolbar, which owns it from here on.
    m_toolbar.setView(std::move(strip));
    setView(m_baseView);
}

void EditorViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setupSubViews();

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Only the selection observer asks for main-queue delivery; the two switch observers use the
    // center's default. The tokens are kept so the destructor can remove the observers.
    m_observers.push_back(center.addObserver(
        NOTI_NOTE_SELECTION_CHANGED,
        [this](const platform::Notification& notification) {
            noteSelectionChanged(noteOf(notification));
        },
        NotificationCenter::Delivery::MainQueue));
    m_observers.push_back(center.addObserver(NOTI_NOTE_UNICODE_SWITCH_CHANGED,
                                             [this](const platform::Notification& notification) {
                                                 unicodeSwitchChanged(notification);
                                             }));
    m_observers.push_back(center.addObserver(
        NOTI_NOTE_INFOS_SWITCH_CHANGED,
        [this](const platform::Notification& notification) { infoSwitchChanged(notification); }));

    m_baseView->setBackgroundColor(platform::Color::calibratedRGB(0.157, 0.173, 0.204, 1.0));
    m_fontSettingView->setBackgroundColor(platform::Color::whiteColor());
    // An absent internal HTML is logged as 0 bytes.
    logfDebug("-[EditorViewController viewDidLoad] internalHTML: %zu bytes",
              m_saver->internalHTML().value_or("").size());
}

void EditorViewController::setupSubViews() {
    // Every toolbar item stays disabled, and formatting is on, until webViewDidFinishLoad rebuilds
    // the toolbar for the loaded page.
    m_editorLoaded = false;
    m_formatHTML = true;
    m_toolbar.setEnabledToolbarItems(std::vector<std::string>{});
    if (m_pageToCome) {
        // Starting the web engine takes longer than showing the window: the window goes up
        // first, with the page's place empty for a moment. Two turns of the loop let the window
        // be mapped before the engine starts.
        std::weak_ptr<int> alive = m_alive;
        platform::RunLoop::mainRunLoop().performBlock([this, alive] {
            platform::RunLoop::mainRunLoop().performBlock([this, alive] {
                // The weak pointer is empty once the controller is destroyed. m_pageToCome is
                // false if webview() already made the page in the meantime.
                if (alive.lock() && m_pageToCome) makePage();
            });
        });
        return;
    }
    if (platform::WebView* page = m_webContent->webView()) {
        attachPage(*page);
    } else {
        log("-[EditorViewController setupSubViews] no web view: the editor page cannot be shown");
    }
}

void EditorViewController::attachPage(platform::WebView& page) {
    // Every handler set here captures this and is cleared again in the destructor.
    page.setLoadFinishedHandler([this] { webViewDidFinishLoad(); });
    page.setNavigationHandler(
        [this](const platform::NavigationAction& action) { return decideNavigation(action); });
    page.addScriptMessageHandler(
        "selectionChanged", [this](const std::string& text) { webViewDidChangeSelection(text); });
    page.addScriptMessageHandler("contentChanged",
                                 [this](const std::string& noteId) { webViewDidChange(noteId); });
    // Button presses reach the saver only when the web view also implements InputGate.
    if (auto* gate = dynamic_cast<platform::InputGate*>(&page))
        gate->setButtonPressHandler([this] { m_saver->buttonPressed(); });
    page.setProcessEndedHandler([this] { m_saver->pageEnded(); });
    // The editor file is requested once. A page made again after a crash is reloaded by
    // Page::startNewPage, not here.
    if (m_resourcesLoaded) return;
    logf("baseURL-----> %s", platform::Bundle::mainBundle().bundlePath().c_str());
    if (m_services.editorPagePath.empty()) {
        log("-[EditorViewController setupSubViews] the resource \"editor.html\" is missing");
        return;
    }
    page.loadFileURL(m_services.editorPagePath);
    // The address is kept without its fragment, because decideNavigation compares addresses the
    // same way.
    m_editorURL = withoutFragment(page.url());
    m_resourcesLoaded = true;
}

void EditorViewController::webViewDidFinishLoad() {
    logf("%s", "-[EditorViewController webView:didFinishLoadForFrame:]");
    // The order is: mark the page loaded, let the saver show its note, then set the placeholder
    // and build the toolbar.
    m_editorLoaded = true;
    m_saver->pageDidLoad();
    setPlaceholderText();
    m_toolbar.buildToolbar();
}

platform::NavigationPolicy EditorViewController::decideNavigation(
    const platform::NavigationAction& action) {
    logf("%s", "-[EditorViewController webView:didStartProvisionalLoadForFrame:]");
    // Only the editor page itself may be shown here: any other document in its place would be
    // read back as the note's content and saved over it.
    if (!m_editorURL.empty() && withoutFragment(action.url) == m_editorURL)
        return platform::NavigationPolicy::Allow;
    std::string scheme = schemeOf(action.url);
    // These schemes are compared in lowercase and handed to the desktop. The page itself never
    // leaves the editor.
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        m_services.openURL(action.url);
    } else {
        // Which links the user follows, and where they lead, is theirs: a debugging line.
        logfDebug("-[EditorViewController webView:didStartProvisionalLoadForFrame:] refused %s",
                  action.url.c_str());
    }
    return platform::NavigationPolicy::Ignore;
}

// ---- Content ----------------------------------------------------------------------------------

void EditorViewController::ask(const std::string& script, Answer answer) {
    // The script runs as one queued operation. It is marked finished before the answer runs, so
    // anything the answer hands in is queued after this operation.
    m_editorPage.perform([this, script, answer](PageOperations::Finished finished) {
        m_editorPage.evaluate(script, [answer, finished](std::optional<std::string> value) {
            finished();
            answer(std::move(value));
        });
    });
}

void EditorViewController::setHTML(const std::string& html) {
    // The saver decides how, and for which note, the HTML is shown.
    m_saver->showHTML(html);
}

void EditorViewController::updateHTML() {
    // Shows the saver's stored copy again, or an empty page when it has none.
    m_saver->showHTML(m_saver->internalHTML().value_or(""));
}

void EditorViewController::setPlaceholderText() {
    run(EditorPage::call("setPlaceholder", {m_placeholder.value_or(emptyNotePlaceholder)}));
}

void EditorViewController::getHTML(Answer answer) {
    // Reading and tidying happen inside one operation, and finished is called only after both, so
    // no queued command changes the page between the read and the tidy.
    m_editorPage.perform([this, answer](PageOperations::Finished finished) {
        m_editorPage.getHTML([this, answer, finished](std::optional<std::string> html) {
            if (!html) {
                finished();
                return answer(std::nullopt);
            }
            tidyHTML(*html, [answer, finished](std::optional<std::string> tidy) {
                finished();
                answer(std::move(tidy));
            });
        });
    });
}

void EditorViewController::tidyHTML(const std::string& html, Answer answer) {
    // For example, "a<br>b" becomes "a<br />b" before the optional formatting.
    std::string tidy = html;
    replaceAll(tidy, "<br>", "<br />");
    replaceAll(tidy, "<hr>", "<hr />");
    // With formatting off, the answer comes at once; setupSubViews turns it on for each new page.
    if (!m_formatHTML) return answer(tidy);
    m_editorPage.styleHTML(tidy, std::move(answer));
}

void EditorViewController::getText(Answer answer) {
    ask(EditorPage::call("getText"), std::move(answer));
}

std::string EditorViewController::removeTagsFromHTML(const std::string& html) {
    std::string text = html;
    // Opening tags and &nbsp; become blanks, then closing paragraph and heading tags become line
    // breaks. For example, "<p>Hi</p>" gives " Hi\n".
    for (const char* tag : {"<p>", "<h1>", "<h2>", "<b>", "</b>", "<div>", "</div>", "&nbsp;"})
        replaceAll(text, tag, " ");
    for (const char* tag : {"</p>", "</h1>", "</h2>"}) replaceAll(text, tag, "\n");
    // The raw HTML is read through a script call rather than through tidyHTML, so rules still
    // appear as "<hr>" here.
    replaceAll(text, "<hr>", "\n-----------------\n");
    return text;
}

void EditorViewController::getEditorContent(Answer answer) {
    ask(EditorPage::call("getHTML"), [answer](std::optional<std::string> html) {
        if (!html) return answer(std::nullopt);
        std::string content = removeTagsFromHTML(*html);
        logfDebug("-[EditorViewController getEditorContent] %zu bytes", content.size());
        answer(content);
    });
}

void EditorViewController::printToPDF(const std::string& path,
                                      std::function<void(bool, const std::string&)> done) {
    m_editorPage.perform([this, path, done](PageOperations::Finished finished) {
        platform::WebView* page = m_webContent->webView();
        // With no web view, nothing is printed and the failure text is empty.
        if (!page) {
            finished();
            return done(false, "");
        }
        // Pages follow one another down the document; nothing is centred.
        page->printToPDF(path, platform::PrintSetup{},
                         [finished, done](bool printed, const std::string& failure) {
                             finished();
                             done(printed, failure);
                         });
    });
}

// ---- Saving -----------------------------------------------------------------------------------

// The page as the saver sees it.
class EditorViewController::Page : public NotePage {
  public:
    explicit Page(EditorViewController& editor) : m_editor(editor), m_page(editor.m_editorPage) {}
    void perform(PageOperations::Operation operation) override {
        m_page.perform(std::move(operation));
    }
    platform::InputGate* inputGate() const override {
        return dynamic_cast<platform::InputGate*>(m_editor.m_webContent->webView());
    }
    void whenSeen(const std::string& what, uint64_t count, int quietMilliseconds,
                  std::function<void(std::optional<uint64_t>)> done) override {
        m_page.whenSeen(what, count, quietMilliseconds, std::move(done));
    }
    void show(const std::string& html, std::optional<int32_t> noteId,
              std::function<void(bool)> done) override {
        // The placeholder is set before the empty HTML, so an empty note never shows without it.
        if (html.empty()) m_page.setPlaceholder(emptyNotePlaceholder);
        m_page.setHTML(html, noteId, std::move(done));
    }
    void setEditable(bool editable, Done done) override {
        m_page.setEditable(editable, std::move(done));
    }
    void editsSince(uint64_t seen, std::function<void(PageEdits)> done) override {
        m_page.editsSince(seen, std::move(done));
    }
    void endProcess() override {
        if (platform::WebView* page = m_editor.m_webContent->webView()) page->terminateProcess();
    }
    void startNewPage(bool load) override {
        // EditorPage is told the old page ended. The editor file is loaded again only when the
        // saver asks for it, a web view exists and the path is known.
        m_page.pageEnded();
        platform::WebView* page = m_editor.m_webContent->webView();
        if (!load || !page || m_editor.m_services.editorPagePath.empty()) return;
        page->loadFileURL(m_editor.m_services.editorPagePath);
    }
    void didShowNote() override {
        // After a note is shown, its word count is refreshed only when the info panel is open; a
        // zero count leaves the previous figure.
        if (m_editor.note() && m_editor.m_infoSwitch) m_editor.countWords(false);
    }
    void didStore(const std::string& text) override {
        // After a store, the count is shown even when it is zero, so an emptied note reads 0.
        if (m_editor.m_infoSwitch) m_editor.showWordCount(text, true);
    }

  private:
    EditorViewController& m_editor;
    EditorPage& m_page;
};

void EditorViewController::saveNote(std::function<void(bool)> done) {
    // done may be null, as it is for the three callers below.
    m_saver->save(std::move(done));
}

void EditorViewController::applicationShouldTerminate(std::function<void(bool)> answer,
                                                      bool userAnswers) {
    m_saver->shouldQuit(std::move(answer), userAnswers);
}

void EditorViewController::saveDocument() {
    saveNote();
}

void EditorViewController::windowWillClose() {
    saveNote();
}

void EditorViewController::applicationWillTerminate() {
    saveNote();
}

void EditorViewController::windowDidResignKey() {
    m_saver->windowDidResignKey();
}

void EditorViewController::noteSelectionChanged(std::shared_ptr<NoteObject> note) {
    m_saver->select(std::move(note));
}

// ---- Panels -----------------------------------------------------------------------------------

void EditorViewController::countWords(bool evenZero) {
    // Without a known main window controller there is no panel to show the count in. If the page
    // does not answer, the count is left as it was.
    if (!m_mainWindowController) return;
    getText([this, evenZero](std::optional<std::string> text) {
        if (text) showWordCount(*text, evenZero);
    });
}

void EditorViewController::showWordCount(const std::string& text, bool evenZero) {
    if (!m_mainWindowController) return;
    // WordCounter works on UTF-16, so the page's UTF-8 text is converted first.
    WordCounter counter(platform::utf16FromUtf8(text));
    counter.count();
    logfDebug("%d words, %d chars", counter.words(), counter.characters());
    // When evenZero is false, a text with no words leaves the previous count on the panel.
    if (evenZero || counter.words() > 0)
        m_mainWindowController->setWordCountOfInfos(std::to_string(counter.words()));
}

void EditorViewController::learnMainWindowController(const platform::Notification& notification) {
    // The first controller learned is kept, and the object is used only when it is a PanelOutputs
    // pointer.
    if (m_mainWindowController) return;
    if (auto outputs = notification.objectAs<PanelOutputs*>()) m_mainWindowController = *outputs;
}

void EditorViewController::unicodeSwitchChanged(const platform::Notification& notification) {
    learnMainWindowController(notification);
    if (!m_mainWindowController) return;
    m_unicodeSwitch = m_mainWindowController->unicodeExpanded();
    // A selection made while the panel was closed is shown as soon as it opens: the page's own
    // answer, else the last one it reported.
    if (m_unicodeSwitch)
        getSelectionText([this](std::optional<std::string> text) {
            webViewDidChangeSelection(text.value_or(m_selectedString));
        });
}

void EditorViewController::infoSwitchChanged(const platform::Notification& notification) {
    learnMainWindowController(notification);
    // Turning the panel on counts at once, and a text with no words keeps the previous figure.
    if (m_mainWindowController && m_mainWindowController->infoExpanded()) {
        m_infoSwitch = true;
        countWords(false);
    } else {
        m_infoSwitch = false;
    }
}

void EditorViewController::webViewDidChangeSelection(const std::string& selectedText) {
    platform::logDebug("-[EditorViewController webViewDidChangeSelection:]");
    // Even an empty selection is remembered, but only a non-empty one is sent to the Unicode
    // panel.
    m_selectedString = selectedText;
    if (m_unicodeSwitch && m_mainWindowController && !selectedText.empty())
        m_mainWindowController->setUnicodeString(selectedText);
}

void EditorViewController::webViewDidChange(const std::string& noteId) {
    std::optional<int32_t> id;
    // "" and "null" give no id. Otherwise strtol reads the leading digits: "42" gives 42, and text
    // without digits gives 0.
    if (!noteId.empty() && noteId != "null") id = int32_t(std::strtol(noteId.c_str(), nullptr, 10));
    // The word count follows at the pause, from the text the store reads.
    m_saver->pageDidChange(id);
}

}  // namespace zelvo
