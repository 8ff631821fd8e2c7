#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A service of the test's own on a D-Bus bus, standing in for one of the desktop's: it owns its
// name and serves its objects from a thread of its own, because the program under test may wait
// for an answer while the test waits for something else. The handler runs on that thread.
class StandInDBusService {
  public:
    // Answers a method called on the object at the path: the reply's values, or null for none.
    using Handler = std::function<GVariant*(const std::string& path, const std::string& method,
                                            GVariant* parameters)>;
    // An object's path and the name of the interface it serves.
    using Object = std::pair<std::string, std::string>;

    // Serves the objects, their interfaces described by the introspection XML, under the name
    // once the constructor returns.
    StandInDBusService(const std::string& address, const std::string& name,
                       const char* introspection, std::vector<Object> objects, Handler handler)
        : m_handler(std::move(handler)) {
        m_thread = std::thread([this, address, name, introspection, objects] {
            serve(address, name, introspection, objects);
        });
        m_ready.get_future().wait();
    }
    ~StandInDBusService() {
        // Quit from inside the service's loop: a quit that came before the loop began to run
        // would be forgotten, and the join would wait for ever.
        GSource* quit = g_idle_source_new();
        g_source_set_callback(
            quit,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop, nullptr);
        g_source_attach(quit, g_main_loop_get_context(m_loop));
        g_source_unref(quit);
        m_thread.join();
    }
    StandInDBusService(const StandInDBusService&) = delete;
    StandInDBusService& operator=(const StandInDBusService&) = delete;

    // Sends a signal from the object to everyone on the bus.
    void emitSignal(const std::string& path, const std::string& interface,
                    const std::string& signal, GVariant* parameters) {
        g_dbus_connection_emit_signal(m_connection, nullptr, path.c_str(), interface.c_str(),
                                      signal.c_str(), parameters, nullptr);
        g_dbus_connection_flush_sync(m_connection, nullptr, nullptr);
    }

  private:
    static void onCall(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                       gpointer data) {
        auto* self = static_cast<StandInDBusService*>(data);
        g_dbus_method_invocation_return_value(invocation,
                                              self->m_handler(path, method, parameters));
    }

    void serve(const std::string& address, const std::string& name, const char* introspection,
               const std::vector<Object>& objects) {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        m_loop = g_main_loop_new(context, FALSE);
        m_connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
        GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
        for (const auto& [path, interface] : objects)
            g_dbus_connection_register_object(
                m_connection, path.c_str(),
                g_dbus_node_info_lookup_interface(node, interface.c_str()), &vtable, this, nullptr,
                nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", name.c_str(), 4u), nullptr, G_DBUS_CALL_FLAGS_NONE,
            -1, nullptr, nullptr);
        if (reply) g_variant_unref(reply);
        m_ready.set_value();
        g_main_loop_run(m_loop);
        g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
        g_object_unref(m_connection);
        g_dbus_node_info_unref(node);
        g_main_loop_unref(m_loop);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    Handler m_handler;
    std::thread m_thread;
    std::promise<void> m_ready;  // kept once the name is asked for
    GMainLoop* m_loop = nullptr;
    GDBusConnection* m_connection = nullptr;
};
