// The WebKitGTK 4.1 backend of the window seam.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <webkit2/webkit2.h>

#include "core/app_config.hh"
#include "core/download_name.hh"
#include "core/host_info.hh"
#include "core/resolve.hh"
#include "core/window_geometry.hh"
#include "platform/window.hh"

namespace pondwise::platform {
namespace {

// Tuning knobs read from the environment, so the start-up benchmark can compare settings without
// a rebuild. Unset means the default chosen below.
bool env_is(const char* name, std::string_view value) {
    const char* v = std::getenv(name);
    return v && value == v;
}

// With compositing off the window process never draws with OpenGL, yet WebKit opens an EGL display
// there, which loads Mesa's software driver and LLVM with it: about 20 MB of PSS for nothing. The
// EGL dispatcher reads its vendor list once, on the first call, so making that first call with an
// empty vendor path leaves the host without EGL, while the web process, started later with the
// environment put back, keeps the EGL it cannot run without. PONDWISE_HOST_GL=on skips this.
void keep_gl_out_of_host() {
    if (env_is("PONDWISE_HOST_GL", "on")) return;
    void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!egl) return;
    using query_string_fn = const char* (*)(void*, int);
    auto query_string = reinterpret_cast<query_string_fn>(dlsym(egl, "eglQueryString"));
    if (!query_string) return;
    const char* saved = std::getenv("__EGL_VENDOR_LIBRARY_DIRS");
    std::string previous = saved ? saved : "";
    const char* saved_files = std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    std::string previous_files = saved_files ? saved_files : "";
    g_setenv("__EGL_VENDOR_LIBRARY_DIRS", "/nonexistent", TRUE);
    g_unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    constexpr int egl_extensions = 0x3055;
    query_string(nullptr, egl_extensions); // EGL_NO_DISPLAY: client extensions; loads the vendor list
    if (saved) g_setenv("__EGL_VENDOR_LIBRARY_DIRS", previous.c_str(), TRUE);
    else g_unsetenv("__EGL_VENDOR_LIBRARY_DIRS");
    if (saved_files) g_setenv("__EGL_VENDOR_LIBRARY_FILENAMES", previous_files.c_str(), TRUE);
}

std::string downloads_dir() {
    const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    std::string path = dir ? dir : std::string(g_get_home_dir()) + "/Downloads";
    g_mkdir_with_parents(path.c_str(), 0755);
    return path;
}

// The window's size and place between runs, in the user's configuration folder (not beside the
// business data: it describes this screen, not the business).
std::string geometry_path() {
    return std::string(g_get_user_config_dir()) + "/" + std::string(config::app_id) + "/window";
}

std::vector<screen_area> monitor_areas(GtkWidget* window) {
    std::vector<screen_area> areas;
    GdkDisplay* display = gtk_widget_get_display(window);
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
        GdkRectangle r{};
        gdk_monitor_get_workarea(gdk_display_get_monitor(display, i), &r);
        areas.push_back({r.x, r.y, r.width, r.height});
    }
    return areas;
}

// The saved geometry if there is one that can be used on the monitors there are now.
std::optional<window_geometry> saved_geometry(GtkWidget* window) {
    gchar* text = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(geometry_path().c_str(), &text, &length, nullptr)) return std::nullopt;
    auto saved = parse_window_geometry(std::string_view(text, length));
    g_free(text);
    if (!saved) return std::nullopt;
    return place_window(*saved, monitor_areas(window));
}

bool has_scheme(std::string_view uri, std::string_view scheme) {
    return uri.size() > scheme.size() && uri.starts_with(scheme) && uri[scheme.size()] == ':';
}

// Documents of our origin, plus what the page makes from them (blob: downloads, data: and
// about:blank frames used by the PDF writer).
bool stays_in_window(std::string_view uri) {
    if (uri.starts_with(std::string(config::origin) + "/") || uri == config::origin) return true;
    return has_scheme(uri, "blob") || has_scheme(uri, "data") || has_scheme(uri, "about");
}

class gtk_app_window final : public app_window {
public:
    ~gtk_app_window() override {
        if (m_context) g_object_unref(m_context);
    }

    std::optional<error> open(const window_options& options) override {
        m_options = options;
        std::string data = options.data_dir + "/data";
        std::string cache = options.data_dir + "/cache";
        if (g_mkdir_with_parents(data.c_str(), 0700) != 0 || g_mkdir_with_parents(cache.c_str(), 0700) != 0) {
            return error{error_code::window_failed, "cannot create " + options.data_dir + ": " + std::strerror(errno)};
        }
        // Software rendering is what this kind of machine has; compositing costs a process's worth
        // of memory without making the UI faster. PONDWISE_WEBKIT_COMPOSITING=on restores it.
        bool compositing = env_is("PONDWISE_WEBKIT_COMPOSITING", "on");
        // Without compositing WebKit's DMA-BUF renderer has nothing to do; off, the host and its web
        // process need a few MB less (bench/bench-host-startup.sh). An explicit setting wins.
        if (!compositing) {
            g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
            keep_gl_out_of_host();
        }

        WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
            "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
        m_context = webkit_web_context_new_with_website_data_manager(manager);
        g_object_unref(manager);
        if (!m_context) return error{error_code::window_failed, "no web context"};

        // One page built from embedded documents: nothing is worth caching for later visits.
        webkit_web_context_set_cache_model(m_context, env_is("PONDWISE_WEBKIT_CACHE_MODEL", "web-browser")
                                                          ? WEBKIT_CACHE_MODEL_WEB_BROWSER
                                                          : WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        std::string scheme(config::scheme);
        webkit_web_context_register_uri_scheme(m_context, scheme.c_str(), &on_scheme_request, this, nullptr);
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(m_context);
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
        g_signal_connect(m_context, "download-started", G_CALLBACK(&on_download_started), this);
        if (options.automation) {
            webkit_web_context_set_automation_allowed(m_context, TRUE);
            g_signal_connect(m_context, "automation-started", G_CALLBACK(&on_automation_started), this);
        }

        WebKitSettings* settings = webkit_settings_new();
        webkit_settings_set_enable_developer_extras(settings, options.developer_tools);
        webkit_settings_set_enable_javascript(settings, TRUE);
        webkit_settings_set_hardware_acceleration_policy(settings, compositing
                                                                       ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                                                       : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

        WebKitUserContentManager* content = webkit_user_content_manager_new();
        if (options.report_first_paint) add_first_paint_report(content);

        m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context, "settings", settings,
                                              "user-content-manager", content, "is-controlled-by-automation",
                                              options.automation ? TRUE : FALSE, nullptr));
        g_object_unref(settings);
        g_object_unref(content);
        if (!m_view) return error{error_code::window_failed, "no web view"};
        g_signal_connect(m_view, "decide-policy", G_CALLBACK(&on_decide_policy), this);
        g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(&on_web_process_terminated), this);

        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        if (!m_window) return error{error_code::window_failed, "no window"};
        std::string label(config::window_label), title(config::window_title);
        gtk_widget_set_name(m_window, label.c_str());
        gtk_window_set_title(GTK_WINDOW(m_window), title.c_str());
        restore_geometry();
        gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
        g_signal_connect(m_window, "configure-event", G_CALLBACK(&on_configure), this);
        g_signal_connect(m_window, "window-state-event", G_CALLBACK(&on_window_state), this);
        g_signal_connect(m_window, "destroy", G_CALLBACK(&on_destroy), this);
        // window.close() from the page or a WebDriver "close window" ends the program like the
        // window's own close button.
        g_signal_connect_swapped(m_view, "close", G_CALLBACK(&gtk_widget_destroy), m_window);

        std::string start(config::start_url);
        webkit_web_view_load_uri(m_view, start.c_str());
        gtk_widget_show_all(m_window);
        return std::nullopt;
    }

    int run() override {
        gtk_main();
        return m_exit_status;
    }

    void present() override {
        if (!m_window) return;
        GtkWindow* window = GTK_WINDOW(m_window);
        gtk_window_deiconify(window);
        // A window manager that guards against focus stealing honours a request stamped with the
        // X server's current time; GDK_CURRENT_TIME (0) may only mark the window as urgent.
        GdkWindow* surface = gtk_widget_get_window(m_window);
        guint32 stamp = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
        if (surface && GDK_IS_X11_WINDOW(surface)) stamp = gdk_x11_get_server_time(surface);
#endif
        gtk_window_present_with_time(window, stamp);
    }

private:
    // A first run (or a saved place no monitor shows any more) opens at the default size, centred.
    void restore_geometry() {
        GtkWindow* window = GTK_WINDOW(m_window);
        auto saved = saved_geometry(m_window);
        if (!saved) {
            gtk_window_set_default_size(window, config::window_width, config::window_height);
            gtk_window_set_position(window, GTK_WIN_POS_CENTER);
            return;
        }
        m_geometry = *saved;
        m_geometry_known = true;
        gtk_window_set_default_size(window, saved->width, saved->height);
        gtk_window_move(window, saved->x, saved->y);
        if (saved->maximized) gtk_window_maximize(window);
    }

    // Size and place are followed only while the window is neither maximised nor full screen, so
    // un-maximising on the next run gives back the window the user had.
    static gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer self_ptr) {
        auto* self = static_cast<gtk_app_window*>(self_ptr);
        if (self->m_geometry.maximized || self->m_fullscreen) return FALSE;
        GtkWindow* window = GTK_WINDOW(widget);
        gtk_window_get_size(window, &self->m_geometry.width, &self->m_geometry.height);
        gtk_window_get_position(window, &self->m_geometry.x, &self->m_geometry.y);
        self->m_geometry_known = true;
        self->save_geometry_soon();
        return FALSE;
    }

    static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self_ptr) {
        auto* self = static_cast<gtk_app_window*>(self_ptr);
        self->m_geometry.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        self->m_fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        self->save_geometry_soon();
        return FALSE;
    }

    // Kept shortly after the window stops changing, not only when it closes, so a program that is
    // killed or crashes still opens where it was; a drag writes once, not on every step.
    void save_geometry_soon() {
        if (m_save_pending) g_source_remove(m_save_pending);
        m_save_pending = g_timeout_add(
            500,
            [](gpointer self_ptr) {
                auto* self = static_cast<gtk_app_window*>(self_ptr);
                self->m_save_pending = 0;
                self->save_geometry();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    static void on_destroy(GtkWidget*, gpointer self_ptr) {
        auto* self = static_cast<gtk_app_window*>(self_ptr);
        if (self->m_save_pending) g_source_remove(self->m_save_pending);
        self->m_save_pending = 0;
        self->save_geometry();
        gtk_main_quit();
    }

    // Written whole to a new file that then replaces the old one, so a crash never leaves half.
    void save_geometry() const {
        if (!m_geometry_known || !parse_window_geometry(format_window_geometry(m_geometry))) return;
        std::string path = geometry_path();
        char* dir = g_path_get_dirname(path.c_str());
        g_mkdir_with_parents(dir, 0700);
        g_free(dir);
        std::string text = format_window_geometry(m_geometry);
        GError* err = nullptr;
        if (!g_file_set_contents(path.c_str(), text.c_str(), gssize(text.size()), &err)) {
            std::fprintf(stderr, "PONDWISE: cannot keep the window's size: %s\n", err->message);
            g_error_free(err);
        }
    }

    static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self_ptr) {
        auto* self = static_cast<gtk_app_window*>(self_ptr);
        const char* uri = webkit_uri_scheme_request_get_uri(request);
        const auto path = request_path(uri ? uri : "");
        if (path == host_info_path) {
            const char* host_name = g_get_host_name();
            finish(request, host_info_json(host_name ? host_name : ""), "application/json");
            return;
        }
        auto doc = serve_document(*self->m_options.assets, path);
        if (!doc) {
            GError* err = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s", doc.err().message().c_str());
            webkit_uri_scheme_request_finish_error(request, err);
            g_error_free(err);
            return;
        }
        finish(request, std::move(doc.value().body), std::string(doc.value().content_type));
    }

    static void finish(WebKitURISchemeRequest* request, std::string document, const std::string& type) {
        auto* body = new std::string(std::move(document));
        GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                                   [](gpointer p) { delete static_cast<std::string*>(p); }, body);
        GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
        WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, g_bytes_get_size(bytes));
        webkit_uri_scheme_response_set_content_type(response, type.c_str());
        webkit_uri_scheme_response_set_status(response, 200, "OK");
        webkit_uri_scheme_request_finish_with_response(request, response);
        g_object_unref(response);
        g_object_unref(stream);
        g_bytes_unref(bytes);
    }

    // Other origins never replace the app in the window: a link the user follows opens in the
    // system browser, anything else is refused.
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            return FALSE;
        }
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri_c = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        std::string_view uri = uri_c ? uri_c : "";
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && stays_in_window(uri)) return FALSE;
        bool external = has_scheme(uri, "http") || has_scheme(uri, "https") || has_scheme(uri, "mailto");
        if (external && webkit_navigation_action_is_user_gesture(action)) {
            GError* err = nullptr;
            if (!g_app_info_launch_default_for_uri(uri_c, nullptr, &err)) {
                std::fprintf(stderr, "PONDWISE: cannot open %s in the browser: %s\n", uri_c, err->message);
                g_error_free(err);
            }
        }
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    // One crash is answered with a reload; a web process that cannot stay up (ended again within
    // a short time, as when it cannot start at all) means the application cannot run.
    static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                          gpointer self_ptr) {
        auto* self = static_cast<gtk_app_window*>(self_ptr);
        const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crash";
        gint64 now = g_get_monotonic_time();
        if (self->m_last_crash_us != 0 && now - self->m_last_crash_us < crash_loop_window_us) {
            std::fprintf(stderr, "PONDWISE: running the application failed: the web process ended again (%s)\n", why);
            self->m_exit_status = 1;
            // Not from inside the web view's own signal: close the window once it has returned.
            g_idle_add(
                [](gpointer window) {
                    gtk_widget_destroy(GTK_WIDGET(window));
                    return G_SOURCE_REMOVE;
                },
                self->m_window);
            return;
        }
        self->m_last_crash_us = now;
        std::fprintf(stderr, "PONDWISE: the web process ended (%s); reloading\n", why);
        webkit_web_view_reload(view);
    }

    static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
        g_signal_connect(download, "decide-destination", G_CALLBACK(&on_decide_destination), self);
        g_signal_connect(download, "failed", G_CALLBACK(&on_download_failed), self);
    }

    // The name is reserved by creating the file exclusively, so two downloads with one name at the
    // same moment still get two files; WebKit then writes over its own empty placeholder.
    static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
        std::string path = unique_download_path(downloads_dir(), suggested ? suggested : "", [](const std::string& p) {
            int fd = ::open(p.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) return true;
            ::close(fd);
            return false;
        });
        char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        webkit_download_set_allow_overwrite(download, TRUE);
        webkit_download_set_destination(download, uri);
        g_free(uri);
        std::printf("PONDWISE: saving download to %s\n", path.c_str());
        std::fflush(stdout);
        return TRUE;
    }

    static void on_download_failed(WebKitDownload* download, GError* err, gpointer) {
        const char* dest = webkit_download_get_destination(download);
        std::fprintf(stderr, "PONDWISE: download failed: %s\n", err ? err->message : "unknown error");
        if (!dest) return;
        // Leave nothing behind but what the user already had: drop our empty placeholder.
        if (char* path = g_filename_from_uri(dest, nullptr, nullptr)) {
            struct stat st{};
            if (::stat(path, &st) == 0 && st.st_size == 0) ::unlink(path);
            g_free(path);
        }
    }

    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
        WebKitApplicationInfo* info = webkit_application_info_new();
        std::string name(config::product_name);
        webkit_application_info_set_name(info, name.c_str());
        webkit_application_info_set_version(info, 0, 1, 0);
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        g_signal_connect(session, "create-web-view", G_CALLBACK(&on_create_web_view), self);
    }

    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self) {
        return static_cast<gtk_app_window*>(self)->m_view;
    }

    // The benchmark's clocks as wall-clock milliseconds, printed on stdout, so they can be set
    // against the moment the process was started: the page's first contentful paint, and the first
    // frame painted after the dashboard marks its figures shown ("pondwise:dashboard-figures").
    void add_first_paint_report(WebKitUserContentManager* content) {
        webkit_user_content_manager_register_script_message_handler(content, "pondwiseFirstPaint");
        g_signal_connect(content, "script-message-received::pondwiseFirstPaint", G_CALLBACK(&on_bench_time),
                         const_cast<char*>("first-paint"));
        webkit_user_content_manager_register_script_message_handler(content, "pondwiseDashboard");
        g_signal_connect(content, "script-message-received::pondwiseDashboard", G_CALLBACK(&on_bench_time),
                         const_cast<char*>("dashboard"));
        static const char* script = R"JS(
(() => {
  let sent = false;
  const send = (how, at) => {
    if (sent) return;
    sent = true;
    window.webkit.messageHandlers.pondwiseFirstPaint.postMessage(how + ' ' + (performance.timeOrigin + at));
  };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (e.name === 'first-contentful-paint') send('fcp', e.startTime);
    }).observe({ type: 'paint', buffered: true });
  } catch (e) {}
  addEventListener('load', () => setTimeout(() =>
    requestAnimationFrame(() => requestAnimationFrame(() => send('raf', performance.now()))), 3000));
  let figuresSent = false;
  try {
    new PerformanceObserver((list) => {
      if (figuresSent || !list.getEntries().some((e) => e.name === 'pondwise:dashboard-figures')) return;
      figuresSent = true;
      // The mark is set after React committed the figures; the task after the next frame runs
      // once that frame, the first holding them, is painted.
      requestAnimationFrame(() => setTimeout(() => window.webkit.messageHandlers.pondwiseDashboard.postMessage(
        String(performance.timeOrigin + performance.now()))));
    }).observe({ type: 'mark', buffered: true });
  } catch (e) {}
})();
)JS";
        WebKitUserScript* user_script = webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
                                                               nullptr);
        webkit_user_content_manager_add_script(content, user_script);
        webkit_user_script_unref(user_script);
    }

    static void on_bench_time(WebKitUserContentManager*, WebKitJavascriptResult* js, gpointer what) {
        JSCValue* value = webkit_javascript_result_get_js_value(js);
        char* text = jsc_value_to_string(value);
        std::printf("PONDWISE_BENCH %s %s\n", static_cast<const char*>(what), text);
        std::fflush(stdout);
        g_free(text);
    }

    window_options m_options;
    WebKitWebContext* m_context = nullptr;
    WebKitWebView* m_view = nullptr;
    GtkWidget* m_window = nullptr;
    int m_exit_status = 0;
    window_geometry m_geometry;
    bool m_geometry_known = false; // a size was seen since the window opened
    bool m_fullscreen = false;
    guint m_save_pending = 0;
    gint64 m_last_crash_us = 0;
    static constexpr gint64 crash_loop_window_us = 30 * G_USEC_PER_SEC;
};

} // namespace

std::optional<error> init_toolkit(int& argc, char**& argv) {
    std::string id(config::app_id), name(config::product_name);
    g_set_prgname(id.c_str());
    g_set_application_name(name.c_str());
    // GDK probes GLX when it opens an X display, which loads Mesa and LLVM into the host; without
    // compositing nothing here draws with OpenGL (see keep_gl_out_of_host). Only GDK reads this, at
    // start, so the web process is started without it.
    bool probe_gl = env_is("PONDWISE_WEBKIT_COMPOSITING", "on") || env_is("PONDWISE_HOST_GL", "on") ||
                    std::getenv("GDK_GL") != nullptr;
    if (!probe_gl) g_setenv("GDK_GL", "disable", TRUE);
    bool opened = gtk_init_check(&argc, &argv);
    if (!probe_gl) g_unsetenv("GDK_GL");
    if (!opened) return error{error_code::window_failed, "cannot open a display"};
    return std::nullopt;
}

std::unique_ptr<app_window> create_app_window() { return std::make_unique<gtk_app_window>(); }

std::string default_data_dir() { return std::string(g_get_user_data_dir()) + "/" + std::string(config::app_id); }

} // namespace pondwise::platform
