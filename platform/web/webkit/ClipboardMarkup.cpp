/*
 * Answers the page's "clipboardMarkup" messages with the desktop clipboard's text/html contents.
 * openClipboardMarkupChannel registers a handler that can reply; onRequest keeps the reply and the
 * message's script context in a heap Request and asks GTK for the clipboard without waiting.
 * onContents later turns the bytes into UTF-8, answers with a string or null, and releases what
 * onRequest took.
 */
#include "platform/web/webkit/ClipboardMarkup.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Log.h"

namespace platform::webkit {

namespace {

// A page's question, kept until the clipboard answers; the view may be gone by then.
struct Request {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
};

// The markup as text: UTF-8, or UTF-16 behind its byte-order mark, as some programs write it.
std::optional<std::string> utf8Of(const guchar* data, gint length) {
    if (!data || length <= 0) return std::nullopt;
    const char* bytes = reinterpret_cast<const char*>(data);
    // A leading FF FE means little-endian UTF-16 and FE FF big-endian; the two mark bytes are
    // skipped. For example, FF FE 41 00 gives "A".
    if (length >= 2 &&
        ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        gsize written = 0;
        gchar* text =
            g_convert(bytes + 2, length - 2, "UTF-8", data[0] == 0xFF ? "UTF-16LE" : "UTF-16BE",
                      nullptr, &written, nullptr);
        if (!text) return std::nullopt;
        std::string out(text, written);
        g_free(text);
        return out;
    }
    // Any other bytes are read as UTF-8, with invalid sequences replaced, so the answer is always
    // valid text.
    gchar* valid = g_utf8_make_valid(bytes, length);
    std::string out = valid;
    g_free(valid);
    return out;
}

void onContents(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
    // Takes ownership of the Request made in onRequest, so it is freed however this returns.
    std::unique_ptr<Request> request(static_cast<Request*>(data));
    std::optional<std::string> markup = selection ? utf8Of(gtk_selection_data_get_data(selection),
                                                           gtk_selection_data_get_length(selection))
                                                  : std::nullopt;
    JSCValue* value = markup ? jsc_value_new_string(request->context, markup->c_str())
                             : jsc_value_new_null(request->context);
    webkit_script_message_reply_return_value(request->reply, value);
    g_object_unref(value);
    // These unrefs balance the references taken in onRequest.
    webkit_script_message_reply_unref(request->reply);
    g_object_unref(request->context);
}

gboolean onRequest(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                   gpointer) {
    auto* request = new Request{webkit_script_message_reply_ref(reply),
                                JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))};
    gtk_clipboard_request_contents(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
                                   gdk_atom_intern_static_string("text/html"), onContents, request);
    // TRUE tells WebKit the reply will be given later, from onContents.
    return TRUE;
}

}  // namespace

void openClipboardMarkupChannel(WebKitUserContentManager* manager) {
    // The null world name registers the channel in the page's default script world.
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(
            manager, "clipboardMarkup", nullptr)) {
        log("WebView: the page's way to the clipboard's markup could not be opened");
        return;
    }
    g_signal_connect(manager, "script-message-with-reply-received::clipboardMarkup",
                     G_CALLBACK(onRequest), nullptr);
}

}  // namespace platform::webkit
