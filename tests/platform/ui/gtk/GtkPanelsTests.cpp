/*
 * Drives the GTK preference and about panels on a real display. SetUp skips when there is no
 * DISPLAY or GTK cannot start, then installs the gtk panel factories into ScopedBackends for the
 * whole test, so PreferencePanel and AboutPanel create GTK windows. The tests find the window
 * among GTK's toplevels by title or by type, and a widget by its name. They then press buttons
 * through GTK and compare the widget with the panel's own state, and a picture of the painted
 * preference panel is saved to the test output folder.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AboutPanel.h"
#include "platform/ui/Backends.h"
#include "platform/ui/PreferencePanel.h"
#include "platform/ui/gtk/GtkPanels.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GtkWaits.h"
#include "tests/support/Patience.h"
#include "tests/support/TestOutput.h"

namespace {

// Returns the last toplevel whose title matches exactly, or null. Only the list is freed; the
// windows in it belong to GTK.
GtkWindow* toplevelTitled(const std::string& title) {
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* w = windows; w; w = w->next) {
        const char* t = gtk_window_get_title(GTK_WINDOW(w->data));
        if (t && title == t) found = GTK_WINDOW(w->data);
    }
    g_list_free(windows);
    return found;
}

// Depth-first search by widget name, stopping at the first match; the check box carries its key
// ("isPUA") as its name.
GtkWidget* descendantNamed(GtkWidget* widget, const std::string& name) {
    if (name == gtk_widget_get_name(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next) {
        found = descendantNamed(GTK_WIDGET(c->data), name);
    }
    g_list_free(children);
    return found;
}

class GtkPanels : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !gtk_init_check(nullptr, nullptr)) {
            GTEST_SKIP() << "needs the private X server of xvfb-run";
        }
        // The backends are installed only after the display check, so a skipped test installs
        // nothing and the reset in TearDown has nothing to undo.
        installed.emplace();
        (*installed)->preferencePanels = platform::gtk::makePreferencePanel;
        (*installed)->aboutPanels = platform::gtk::makeAboutPanel;
    }
    void TearDown() override { installed.reset(); }
    std::optional<platform::ScopedBackends> installed;
};

// The user's clicks reach the action; the program setting a box (showing the stored state) must
// not, or opening the panel would write the preference back.
TEST_F(GtkPanels, CheckBoxActsForTheUserOnlyAndShowsTheProgramsState) {
    std::vector<bool> toggles;
    platform::PreferencePanel panel("Quillora Preferences test");
    panel.addCheckBox("isPUA", "Private-use glyph codes", [&](bool on) { toggles.push_back(on); });
    panel.addFontChooser("fontName", "Candidate font", [](const std::string&, double) {});
    // This state is set before showing, so the box appears checked without the action running.
    panel.setCheckBoxState("isPUA", true);
    panel.setFont("fontName", "Noto Sans Mongolian", 22);
    panel.makeKeyAndOrderFront();

    GtkWindow* window = toplevelTitled("Quillora Preferences test");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window)));
    GtkWidget* box = descendantNamed(GTK_WIDGET(window), "isPUA");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box)));
    EXPECT_TRUE(waitForPaint(GTK_WIDGET(window)));
    const std::string png = testOutputPath("quillora-preferences.png").string();
    // import grabs the top-left 500x200 of the root window into the PNG.
    ChildProcess shot({"import", "-window", "root", "-crop", "500x200+0+0", png});
    // The picture is taken before the panel changes.
    EXPECT_TRUE(waitUntil([&] { return !shot.running(); }));

    // One click turns the box off and the action receives false exactly once.
    gtk_button_clicked(GTK_BUTTON(box));
    EXPECT_EQ(toggles, std::vector<bool>{false});
    EXPECT_FALSE(panel.checkBoxState("isPUA"));

    panel.setCheckBoxState("isPUA", true);  // another program turned it on
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box)));
    // The program's own setting reached the widget, but toggles still holds only the user's click.
    EXPECT_EQ(toggles.size(), 1u);

    // Closing the window hides the panel; it comes back as it was.
    gtk_window_close(window);
    EXPECT_TRUE(waitUntil([&] { return !panel.isVisible(); }));
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(window)));
    panel.makeKeyAndOrderFront();
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window)));
    panel.orderOut();
}

TEST_F(GtkPanels, AboutPanelShowsNameAndVersion) {
    platform::AboutPanel panel(
        {"Quillora", "1.0.0", "Traditional Mongolian input method.", "", std::nullopt});
    panel.makeKeyAndOrderFront();
    // The last GtkAboutDialog among the toplevels is taken.
    GtkAboutDialog* dialog = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_ABOUT_DIALOG(w->data)) dialog = GTK_ABOUT_DIALOG(w->data);
    }
    g_list_free(windows);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(dialog)));
    EXPECT_STREQ(gtk_about_dialog_get_program_name(dialog), "Quillora");
    EXPECT_STREQ(gtk_about_dialog_get_version(dialog), "1.0.0");
}

}  // namespace
