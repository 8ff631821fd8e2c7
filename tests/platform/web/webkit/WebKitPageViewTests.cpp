/*
 * Tests the WebKit-backed web view. Each test installs the engine into scoped backends, creates a
 * 400×300 view, writes a page into a temporary folder and loads it as a file URL. It then drives
 * the view through script evaluation, message handlers, navigation decisions, printing and
 * snapshots. The engine answers asynchronously, so the checks go through waitForLoad, evaluateNow,
 * waitUntil and the other wait helpers, which run the loop until an answer comes or patience runs
 * out. The last tests check what the engine leaves behind: no cache or site data in the XDG
 * folders, no GL driver in this process, no request to the network.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/RunLoop.h"
#include "platform/web/JavaScriptString.h"
#include "platform/web/WebView.h"
#include "platform/web/webkit/WebKitBackend.h"
#include "tests/support/LoopbackHTTPServer.h"
#include "tests/support/Patience.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestOutput.h"
#include "tests/support/WebViewWaits.h"

namespace {

using platform::JavaScriptResult;
using platform::NavigationAction;
using platform::NavigationPolicy;

class WebKitPageViewTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the view goes first, then the folder holding its
    // page, and the engine it was made with last.
    platform::ScopedBackends engine;  // the web engine, for the length of a test
    // The engine must be installed before the view is created; an ASSERT failure here skips the
    // test body, so the tests may use the view without checking it.
    void SetUp() override {
        platform::webkit::install(*engine);
        view = platform::WebView::create(platform::Size{400, 300});
        ASSERT_TRUE(view) << "no display";
    }
    // Every call writes the same page.html and overwrites the previous one; the utf-8 meta tag
    // makes the Mongolian text parse as written.
    std::string writePage(const std::string& body) {
        std::string path = (folder.path() / "page.html").string();
        std::ofstream(path) << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"
                            << body << "</body></html>";
        return path;
    }
    // A fatal assertion inside this helper only leaves the helper, and the test goes on.
    void load(const std::string& body) {
        view->loadFileURL(writePage(body));
        ASSERT_TRUE(waitForLoad(*view, kPatience));
    }

    TemporaryFolder folder;
    std::unique_ptr<platform::WebView> view;
};

TEST_F(WebKitPageViewTest, EvaluationAnswersTextsAndTellsFailuresApart) {
    int loads = 0;
    view->setLoadFinishedHandler([&] { ++loads; });
    load("<p id=p>ᠮᠣᠩᠭᠣᠯ</p>");
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(view->url().rfind("file://", 0), 0u);

    JavaScriptResult text =
        evaluateNow(*view, "document.getElementById('p').textContent;", kPatience);
    ASSERT_TRUE(text.succeeded());
    EXPECT_EQ(text.value, "ᠮᠣᠩᠭᠣᠯ");
    EXPECT_EQ(evaluateNow(*view, "6 * 7;", kPatience).value, "42");
    // An empty string is still a value, unlike the answer to undefined below.
    EXPECT_EQ(evaluateNow(*view, "'';", kPatience).value, "");

    // undefined counts as success but carries no value.
    JavaScriptResult undefinedAnswer = evaluateNow(*view, "undefined;", kPatience);
    EXPECT_TRUE(undefinedAnswer.succeeded());
    EXPECT_FALSE(undefinedAnswer.value);

    // A thrown ReferenceError gives status Failed, no value and a non-empty error text.
    JavaScriptResult thrown = evaluateNow(*view, "no_such_object.call();", kPatience);
    EXPECT_EQ(thrown.status, JavaScriptResult::Status::Failed);
    EXPECT_FALSE(thrown.value);
    EXPECT_NE(thrown.error, "");

    JavaScriptResult broken = evaluateNow(*view, "f(\"C:\\user\");", kPatience);
    EXPECT_FALSE(broken.succeeded());
}

TEST_F(WebKitPageViewTest, EscapedTextsArriveInThePageExactly) {
    load("");
    // The text mixes everything a JavaScript string literal has to escape: backslash, quotes,
    // CR/LF, U+2028 and U+2029, tab and a control byte. It is echoed through an identity function
    // and must come back byte for byte.
    std::string text = "C:\\user \"quoted\" \u201Ccurly\u201D it's\r\n\u2028\u2029\t\x01 ᠮᠣᠩᠭᠣᠯ";
    JavaScriptResult echoed = evaluateNow(
        *view, "(function (s) { return s; })(" + platform::quoteJavaScriptString(text) + ");",
        kPatience);
    ASSERT_TRUE(echoed.succeeded()) << echoed.error;
    EXPECT_EQ(echoed.value, text);
}

// The page answers in its own time, never inside the call, and statements keep their order
// behind a slow one.
TEST_F(WebKitPageViewTest, AnswersComeLaterAndInTheOrderTheStatementsWereSent) {
    load("");
    std::vector<std::string> answers;
    auto keep = [&](const JavaScriptResult& result) {
        answers.push_back(result.value.value_or("<none>"));
    };
    // The first script busy-waits 400 ms, so the second is sent while the first is still running.
    view->evaluateJavaScript(
        "(function () { var end = Date.now() + 400; while (Date.now() < end) {} return 'slow'; "
        "})();",
        keep);
    view->evaluateJavaScript("'after';", keep);
    // Both calls have already returned, yet no callback has run.
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"slow", "after"}));
}

TEST_F(WebKitPageViewTest, ScriptMessagesReachTheirNamedHandler) {
    std::vector<std::string> selections, changes;
    view->addScriptMessageHandler("selection",
                                  [&](const std::string& body) { selections.push_back(body); });
    view->addScriptMessageHandler("change",
                                  [&](const std::string& body) { changes.push_back(body); });
    load("");
    evaluateNow(*view,
                "window.webkit.messageHandlers.selection.postMessage('ᠠ\"b');"
                "window.webkit.messageHandlers.change.postMessage('');",
                kPatience);
    // The second evaluation serves as a barrier: once its answer is in, the messages posted before
    // it have been handled.
    evaluateNow(*view, "1;", kPatience);  // messages are delivered before a later answer
    EXPECT_EQ(selections, std::vector<std::string>{"ᠠ\"b"});
    EXPECT_EQ(changes, std::vector<std::string>{""});
}

TEST_F(WebKitPageViewTest, TheNavigationHandlerDecidesEveryNavigation) {
    std::vector<NavigationAction> offered;
    std::string first = writePage("<a id=a href=\"https://example.invalid/x\">x</a>");
    // Only URLs containing page.html are allowed, so the first load goes through and every later
    // navigation is refused.
    view->setNavigationHandler([&](const NavigationAction& action) {
        offered.push_back(action);
        return action.url.find("page.html") != std::string::npos ? NavigationPolicy::Allow
                                                                 : NavigationPolicy::Ignore;
    });
    view->loadFileURL(first);
    ASSERT_TRUE(waitForLoad(*view, kPatience));
    std::string pageURL = view->url();
    // The initial load is offered to the handler exactly once.
    ASSERT_EQ(offered.size(), 1u);

    evaluateNow(*view, "document.getElementById('a').click();", kPatience);
    evaluateNow(*view, "location.href = 'file:///etc/hostname';", kPatience);
    // Decisions come from the page's process in their own time.
    ASSERT_TRUE(waitUntil([&] { return offered.size() >= 3; })) << offered.size();
    EXPECT_EQ(offered[1].url, "https://example.invalid/x");
    EXPECT_EQ(offered[1].kind, NavigationAction::Kind::LinkClicked);
    EXPECT_EQ(offered[2].url, "file:///etc/hostname");
    // The URL is unchanged and the link element is still there, so the page was not replaced.
    EXPECT_EQ(view->url(), pageURL);
    EXPECT_EQ(
        evaluateNow(*view, "document.getElementById('a') ? 'still' : 'gone';", kPatience).value,
        "still");
}

TEST_F(WebKitPageViewTest, PrintsToAPDFFileAndTakesASnapshot) {
    load(
        "<p style=\"writing-mode: vertical-lr; font: 24px 'Noto Sans Mongolian'\">ᠮᠣᠩᠭᠣᠯ "
        "ᠪᠢᠴᠢᠭ</p>");
    std::string pdf = testOutputPath("web-view-print.pdf").string();
    // A PDF left over from an earlier run must not pass the check.
    std::remove(pdf.c_str());
    ASSERT_TRUE(printToPDFNow(*view, pdf));
    std::ifstream file(pdf, std::ios::binary);
    // Every PDF file starts with the four bytes %PDF.
    std::string head(4, '\0');
    file.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");

    std::optional<platform::Image> picture = snapshotNow(*view);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 400);
    EXPECT_EQ(picture->height(), 300);
    // Counts the pixels whose red is below half, that is, the dark ones; more than 50 means the
    // text was drawn.
    int inked = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) inked += picture->pixel(x, y).red < 0.5;
    EXPECT_GT(inked, 50);
}

// The pages keep nothing between runs: the engine writes no cache or site data into the home
// (where Zelvo's notes folder is).
TEST_F(WebKitPageViewTest, TheEngineWritesNothingIntoTheHome) {
    load("<p>ᠮᠣᠩᠭᠣᠯ</p>");
    ASSERT_TRUE(snapshotNow(*view));
    view.reset();
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        std::error_code error;
        // With the error_code overload, a folder that does not exist yields an empty walk instead
        // of an exception.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::getenv(folder), error)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name != "WebKitCache" && name != "hsts-storage.sqlite" && name != "storage")
                << entry.path();
        }
    }
}

// Pages are drawn in software: this process never loads a GL driver (Mesa's brings LLVM, some
// 40 MB resident) for them.
TEST_F(WebKitPageViewTest, ThePageIsDrawnWithoutAGLDriverInThisProcess) {
    load("<p>ᠮᠣᠩᠭᠣᠯ</p>");
    ASSERT_TRUE(snapshotNow(*view));
    // /proc/self/maps lists every file mapped into this process, so a DRI driver or libLLVM would
    // show up in it.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        EXPECT_EQ(line.find("/dri/"), std::string::npos) << line;
        EXPECT_EQ(line.find("libLLVM"), std::string::npos) << line;
    }
}

// Whatever a page refers to on the network stays there, even in a page with no policy of its own;
// local files and data: URLs still load.
TEST_F(WebKitPageViewTest, PagesLoadNothingFromTheNetwork) {
    LoopbackHTTPServer server;
    // A zero port means the loopback server did not start.
    ASSERT_NE(server.port(), 0);
    const std::string at = server.url();
    // The page refers to the server through an image, a CSS background, a stylesheet, an iframe
    // and a fetch, and it also embeds a data: image, which must still load.
    load(
        "<img id=remote src='" + at + "/img'><div style='width:9px;height:9px;background:url(" +
        at + "/background)'></div><link rel=stylesheet href='" + at + "/sheet'><iframe src='" + at +
        "/frame'></iframe><img id=data src='data:image/png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8oH+WdZbrcAAAAASU"
        "VORK5CYII='><script>fetch('" +
        at + "/fetch').catch(function () {});</script>");
    std::string shown;
    // Polls until the data: image is complete; the script answers '' until then.
    waitUntil([&] {
        shown = evaluateNow(*view,
                            "var d = document.getElementById('data'); d.complete ? "
                            "String(d.naturalWidth) : '';")
                    .value.value_or("");
        return !shown.empty();
    });
    EXPECT_EQ(shown, "2");
    // Runs the loop half a second longer, so that late requests would reach the server before its
    // list is read.
    platform::RunLoop::mainRunLoop().runUntilDate(
        platform::Date::now().dateByAddingTimeInterval(0.5));
    EXPECT_EQ(server.requests(), std::vector<std::string>{});
}

}  // namespace
