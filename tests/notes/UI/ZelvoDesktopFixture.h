#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "notes/UI/AppDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backends.h"
#include "platform/ui/gtk/GtkBackend.h"
#include "platform/ui/gtk/GtkViewHost.h"
#include "platform/ui/gtk/GtkWindowBackend.h"
#include "platform/web/webkit/WebKitBackend.h"
#include "tests/notes/UI/ZelvoFolders.h"
#include "tests/support/GtkWaits.h"
#include "tests/support/Patience.h"
#include "tests/support/WebViewWaits.h"

// Zelvo on the desktop for one test: private folders, the GTK and WebKit backends installed as the
// program installs them, and the application delegate in place, taken back at the end.
class ZelvoDesktopFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Backends desktop;
        ASSERT_TRUE(platform::gtk::install(desktop)) << "no display";
        platform::webkit::install(desktop);
        backend = dynamic_cast<platform::gtk::GtkWindowBackend*>(desktop.windows.get());
        ASSERT_TRUE(backend);
        installed.emplace(std::move(desktop));
        app.setDelegate(&delegate);
    }
    void TearDown() override {
        app.setDelegate(nullptr);
        installed.reset();
    }

    // Waits until the page has drawn what it holds now and the window has painted that, so that
    // a picture of the screen shows it; whether it did in time.
    static bool waitUntilPageOnScreen(platform::WebView& page, platform::Window& window) {
        // The page's second animation frame comes once its first, the one holding what it holds
        // now, has gone to the window.
        evaluateNow(page,
                    "window.testFrames = 0; requestAnimationFrame(function () { "
                    "requestAnimationFrame(function () { window.testFrames = 2; }); }); 1;");
        auto* host = dynamic_cast<platform::gtk::GtkViewHost*>(window.host());
        return host &&
               waitUntil([&] { return evaluateNow(page, "window.testFrames;").value == "2"; }) &&
               waitForPaint(host->gtkWindow());
    }

    ZelvoFolders folders;
    std::optional<platform::ScopedBackends> installed;
    platform::gtk::GtkWindowBackend* backend = nullptr;  // borrowed: the installed one
    platform::Application& app = platform::Application::sharedApplication();
    zelvo::AppDelegate delegate;
};
