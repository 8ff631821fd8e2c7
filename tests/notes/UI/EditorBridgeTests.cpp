/*
 * Tests drive an EditorViewController through EditorHarness and its fake page, with
 * RecordingOutputs standing in for the main window's word-count and Unicode panels. The editor
 * learns of those panels from a posted switch notification whose object is the outputs, and then
 * pushes counts and selected text to them. Navigation tests offer addresses to the fake web view
 * and check both the policy returned and which addresses reach the harness's openURL service.
 * Bridge tests check that dialog answers reach the fake page, whose strict literal decoder rejects
 * malformed statements, as exactly the strings given, and that each command sends a fixed
 * statement.
 */
#include <gtest/gtest.h>

#include "FakeEditorPage.h"

namespace {

using platform::NavigationAction;
using platform::NavigationPolicy;

TEST(EditorPanels, WordCountsFollowTheInfoPanel) {
    EditorHarness h;
    RecordingOutputs outputs;
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>ᠨᠢᠭᠡ ᠬᠣᠶᠠᠷ ᠭᠤᠷᠪᠠ</p>"));
    EXPECT_TRUE(outputs.wordCounts.empty());  // no main window known yet

    outputs.info = true;
    // The object is cast to the base PanelOutputs pointer so the posted value has that type rather
    // than RecordingOutputs*.
    platform::NotificationCenter::defaultCenter().postNotificationName(
        NOTI_NOTE_INFOS_SWITCH_CHANGED, static_cast<zelvo::PanelOutputs*>(&outputs));
    EXPECT_TRUE(h.editor->infoSwitch());
    // Three space-separated words give "3", and the count arrives as the panel opens, for the note
    // already shown.
    EXPECT_EQ(outputs.wordCounts, std::vector<std::string>{"3"});

    // Switching to an empty note keeps the last count; emptying the note shows 0.
    h.editor->noteSelectionChanged(EditorHarness::note(2, ""));
    // The empty note pushes no count, so the vector still holds only the first one.
    EXPECT_EQ(outputs.wordCounts.size(), 1u);
    h.editor->noteSelectionChanged(EditorHarness::note(3, "<p>a b</p>"));
    EXPECT_EQ(outputs.wordCounts.back(), "2");
    // Counted when the edit is stored, not at every key.
    h.type("");
    EXPECT_EQ(outputs.wordCounts.back(), "2");
    h.editor->saveDocument();
    EXPECT_EQ(outputs.wordCounts.back(), "0");

    outputs.info = false;
    platform::NotificationCenter::defaultCenter().postNotificationName(
        NOTI_NOTE_INFOS_SWITCH_CHANGED, static_cast<zelvo::PanelOutputs*>(&outputs));
    size_t before = outputs.wordCounts.size();
    h.type("<p>x y z</p>");
    h.editor->saveDocument();
    // With the panel closed, neither the edit nor the save adds a count.
    EXPECT_EQ(outputs.wordCounts.size(), before);
}

TEST(EditorPanels, SelectedTextGoesToTheUnicodePanelWhileItIsOpen) {
    EditorHarness h;
    RecordingOutputs outputs;
    h.page.selection = "ᠠ";
    h.web->postMessage("selectionChanged", "ᠠ");
    EXPECT_EQ(h.editor->selectedString(), "ᠠ");
    // The selection is known to the editor, but no panel is open to receive it.
    EXPECT_TRUE(outputs.unicodeStrings.empty());

    // The selection made before the panel opened shows as it opens.
    outputs.unicode = true;
    platform::NotificationCenter::defaultCenter().postNotificationName(
        NOTI_NOTE_UNICODE_SWITCH_CHANGED, static_cast<zelvo::PanelOutputs*>(&outputs));
    // Opening the panel sends the selection already held, one entry.
    EXPECT_EQ(outputs.unicodeStrings, std::vector<std::string>{"ᠠ"});
    h.web->postMessage("selectionChanged", "ᠮᠣ\u180B");
    h.web->postMessage("selectionChanged", "");  // a caret keeps the last code points
    EXPECT_EQ(outputs.unicodeStrings, (std::vector<std::string>{"ᠠ", "ᠮᠣ\u180B"}));
    // The switch notification is what makes the outputs the editor's main window controller.
    EXPECT_EQ(h.editor->mainWindowController(), &outputs);
}

TEST(EditorNavigation, OnlyTheEditorPageLoadsAndWebAddressesOpenOutside) {
    EditorHarness h;
    // Only the editor page under the configured path is loaded, as a file URL.
    EXPECT_EQ(h.web->loadedURLs, std::vector<std::string>{"file:///opt/zelvo/editor.html"});
    EXPECT_EQ(
        h.web->offerNavigation("file:///opt/zelvo/editor.html", NavigationAction::Kind::Reload),
        NavigationPolicy::Allow);
    EXPECT_EQ(h.web->offerNavigation("file:///opt/zelvo/editor.html#top"), NavigationPolicy::Allow);
    // Any other file, a javascript: or about: address is refused and opened nowhere.
    EXPECT_EQ(h.web->offerNavigation("file:///home/user/dropped.html"), NavigationPolicy::Ignore);
    EXPECT_EQ(h.web->offerNavigation("javascript:alert(1)"), NavigationPolicy::Ignore);
    EXPECT_EQ(h.web->offerNavigation("about:blank"), NavigationPolicy::Ignore);
    EXPECT_TRUE(h.openedURLs.empty());
    // Web and mail addresses, with any case of scheme, are refused in the view yet handed outside,
    // in the order offered.
    for (std::string url :
         {"https://example.org/a?b=1", "http://x.mn", "mailto:a@b.mn", "HTTPS://upper.example"})
        EXPECT_EQ(h.web->offerNavigation(url), NavigationPolicy::Ignore) << url;
    EXPECT_EQ(h.openedURLs, (std::vector<std::string>{"https://example.org/a?b=1", "http://x.mn",
                                                      "mailto:a@b.mn", "HTTPS://upper.example"}));
}

TEST(EditorNavigation, BeforeTheFirstLoadOtherFilesAreRefusedToo) {
    // Without a first load, the editor page is still allowed and other files still refused.
    EditorHarness h(/*load=*/false);
    EXPECT_EQ(h.web->offerNavigation("file:///opt/zelvo/editor.html"), NavigationPolicy::Allow);
    EXPECT_EQ(h.web->offerNavigation("file:///etc/passwd"), NavigationPolicy::Ignore);
}

TEST(EditorBridge, LinkImageAndColourArgumentsAreEscaped) {
    EditorHarness h;
    h.web->postMessage("selectionChanged", "ᠬᠣᠯᠪᠣᠭᠠᠰᠤ");
    // Quotes, backslashes and a closing parenthesis would end the literal early if not escaped;
    // the strict decoder turns them back into these exact strings.
    h.linkAnswer =
        std::pair<std::string, std::string>{"t\"itle\\", "https://x.org/\");alert(1);//"};
    h.editor->insertLink();
    // The link dialog is titled with the selected text.
    ASSERT_EQ(h.linkDialogTitles, std::vector<std::string>{"ᠬᠣᠯᠪᠣᠭᠠᠰᠤ"});
    ASSERT_EQ(h.page.callNames, (std::vector<std::string>{"prepareInsert", "insertLink"}));
    // insertLink takes the address first, then the title.
    EXPECT_EQ(h.page.calls[1],
              (std::vector<std::string>{"https://x.org/\");alert(1);//", "t\"itle\\"}));

    // A cancelled dialog inserts nothing.
    h.linkAnswer.reset();
    h.editor->insertLink();
    EXPECT_EQ(h.page.callNames.back(), "prepareInsert");

    h.chosenImage.reset();
    h.editor->insertImage();
    EXPECT_EQ(h.page.callNames.back(), "prepareInsert");
    h.chosenImage = "/home/u/My \"pics\"/ᠵᠢᠷᠤᠭ #1.png";
    h.editor->insertImage();
    ASSERT_EQ(h.page.callNames.back(), "insertImage");
    // The path becomes a file URL with space, quote and # percent-encoded and Mongolian letters
    // left as they are; both arguments carry it.
    std::string url = "file:///home/u/My%20%22pics%22/ᠵᠢᠷᠤᠭ%20%231.png";
    EXPECT_EQ(h.page.calls.back(), (std::vector<std::string>{url, url}));

    h.editor->textColor();
    EXPECT_EQ(h.page.callNames.back(), "prepareInsert");  // closed without a colour
    h.pickedColour = "#1e2028";
    h.editor->textColor();
    EXPECT_EQ(h.page.callNames.back(), "setTextColor");
    EXPECT_EQ(h.page.calls.back(), std::vector<std::string>{"#1e2028"});

    h.editor->setContentFont();
    EXPECT_EQ(h.page.callNames.back(), "prepareInsert");  // closed without a font
    h.pickedFont = std::pair<std::string, double>{"Noto \"Sans\" Mongolian", 14.5};
    h.editor->setContentFont();
    EXPECT_EQ(h.page.callNames.back(), "setFont");
    EXPECT_EQ(h.page.calls.back(), (std::vector<std::string>{"Noto \"Sans\" Mongolian", "14.5"}));

    h.editor->bgColor();
    EXPECT_EQ(h.page.callNames.back(), "setBackgroundColor");
    // With no picker involved, the background colour is the fixed "#ffff66".
    EXPECT_EQ(h.page.calls.back(), std::vector<std::string>{"#ffff66"});

    h.editor->setPlaceholder("say \"hi\"\\");
    h.editor->noteSelectionChanged(EditorHarness::note(1, "<p>x</p>"));
    h.web->finishLoad();
    // After a load finishes, the placeholder with its quote and backslash reaches the page
    // unchanged.
    EXPECT_EQ(h.page.placeholder, "say \"hi\"\\");
}

TEST(EditorBridge, CommandsSendTheirStatements) {
    EditorHarness h;
    // Cleared so only the statements of the commands below are compared.
    h.web->scripts.clear();
    h.editor->setBold();
    h.editor->heading1();
    // heading(7) adds no statement to the expected list.
    h.editor->heading(7);
    h.editor->removeFormat();
    h.editor->setStrikethrough();
    h.editor->undo();
    h.editor->setFooterHeight(12.5f);
    h.editor->setContentHeight(3);
    // Floats are written with six decimals: the footer height as a quoted string, the content
    // height as an assignment.
    EXPECT_EQ(h.web->scripts,
              (std::vector<std::string>{"zelvo_editor.setBold();", "zelvo_editor.setHeading('h1');",
                                        "zelvo_editor.removeFormating();",
                                        "zelvo_editor.setStrikeThrough();", "zelvo_editor.undo();",
                                        "zelvo_editor.setFooterHeight(\"12.500000\");",
                                        "zelvo_editor.contentHeight = 3.000000;"}));

    h.page.html = "<p>source</p>";
    h.editor->showHTMLSource();
    EXPECT_EQ(h.sourcesShown, std::vector<std::string>{"<p>source</p>"});
    h.page.answersHTML = false;
    h.editor->showHTMLSource();
    // When the page does not answer getHTML, no source is shown.
    EXPECT_EQ(h.sourcesShown.size(), 1u);
}

}  // namespace
