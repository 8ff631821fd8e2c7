/*
 * Holds WebView's engine-independent parts: creation through the installed factory, a plain
 * fallback for async JavaScript, and dispatch of script messages, load and process-end events and
 * navigation decisions to the program's handlers. Each handler is copied before it is called.
 */
#include "platform/web/WebView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Backends.h"

namespace platform {

std::unique_ptr<WebView> WebView::create(Size frameSize) {
    const auto& make = Backends::current().webViews;
    // Logs and returns null when no engine's factory is installed.
    if (!make) {
        log("WebView: no web engine installed");
        return nullptr;
    }
    return make(frameSize);
}

void WebView::callAsyncJavaScript(const std::string& body, JavaScriptCompletion completion) {
    // Engines without a way to await a promise run the function as it stands.
    evaluateJavaScript("(function () { " + body + " })();", std::move(completion));
}

void WebView::addScriptMessageHandler(const std::string& name, MessageHandler handler) {
    bool known = m_messageHandlers.count(name) > 0;
    m_messageHandlers[name] = std::move(handler);
    // Replacing the handler of a known name does not register the name with the engine again.
    if (!known) registerScriptMessageName(name);
}

void WebView::didReceiveScriptMessage(const std::string& name, const std::string& body) {
    auto found = m_messageHandlers.find(name);
    // Messages for unknown names, or for names whose handler is empty, are dropped.
    if (found == m_messageHandlers.end() || !found->second) return;
    // A copy: the handler may replace itself while it runs.
    MessageHandler handler = found->second;
    handler(body);
}

void WebView::didFinishLoad() {
    if (!m_loadFinished) return;
    LoadHandler handler = m_loadFinished;
    handler();
}

void WebView::didEndProcess() {
    if (!m_processEnded) return;
    LoadHandler handler = m_processEnded;
    handler();
}

NavigationPolicy WebView::decideNavigation(const NavigationAction& action) {
    // With no handler set, every navigation is allowed.
    if (!m_navigation) return NavigationPolicy::Allow;
    NavigationHandler handler = m_navigation;
    return handler(action);
}

}  // namespace platform
