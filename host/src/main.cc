// Arguments and configuration; then either the window or the loopback server.
//
//   pondwise                      open the window (storage under the user's data folder)
//   pondwise --data-dir DIR       the same, with the web view's storage below DIR
//                                 (a second start on the same folder brings the running window
//                                 to the front and exits with status 0)
//   pondwise --automation         allow a WebDriver session (WebKitWebDriver) to drive the window
//   pondwise --serve HOST:PORT    serve the bundle over HTTP on a loopback address (port 0: any)
//   pondwise --version            print the version
//
// PONDWISE_BENCH=1 in the environment makes the window print "PONDWISE_BENCH first-paint fcp MS"
// (MS: wall-clock milliseconds of the page's first contentful paint) for bench/bench-host-startup.sh,
// and "PONDWISE_BENCH dashboard MS" once the dashboard's figures are painted, for
// bench/bench-host-dashboard.sh.
// PONDWISE_WEBKIT_CACHE_MODEL=web-browser and PONDWISE_WEBKIT_COMPOSITING=on bring back WebKit's
// defaults in place of ours (document-viewer cache, no compositing), for the same benchmark;
// PONDWISE_HOST_GL=on lets GDK and WebKit load OpenGL in the window process as they would.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/app_config.hh"
#include "core/asset_table.hh"
#include "platform/window.hh"
#include "serve/http_server.hh"

namespace {

constexpr const char* usage =
    "usage: pondwise [--data-dir DIR] [--automation]\n"
    "       pondwise --serve HOST:PORT\n"
    "       pondwise --version\n";

int fail(const std::string& what) {
    std::fprintf(stderr, "PONDWISE: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace pondwise;
    std::string serve_address, data_dir;
    bool serve = false, automation = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--version") {
            std::printf("%s\n", std::string(config::version).c_str());
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--serve") {
            if (!value(serve_address)) return std::fputs(usage, stderr), 2;
            serve = true;
        } else if (arg == "--data-dir") {
            if (!value(data_dir) || data_dir.empty()) return std::fputs(usage, stderr), 2;
        } else if (arg == "--automation") {
            automation = true;
        } else {
            std::fprintf(stderr, "PONDWISE: unknown argument %s\n%s", argv[i], usage);
            return 2;
        }
    }

    const asset_table& assets = embedded_assets();
    if (serve) {
        auto address = serve::parse_listen_address(serve_address);
        if (!address) return fail("cannot serve on " + serve_address + ": " + address.err().message());
        return fail(serve::run(assets, address.value()).message());
    }

    platform::window_options options;
    options.assets = &assets;
    // WebKit keeps the folder for the process's lifetime; a relative one must not depend on later
    // changes of the working directory.
    std::error_code ec;
    options.data_dir = data_dir.empty() ? platform::default_data_dir() : std::filesystem::absolute(data_dir, ec).string();
    if (ec) return fail("bad --data-dir " + data_dir + ": " + ec.message());
    // One program per data folder: two web views on one storage would each keep their own copy of
    // it. A later start hands over to the running one, which comes to the front, and ends here,
    // before any toolkit, window or storage is opened.
    auto claim = platform::claim_data_dir(options.data_dir);
    if (!claim) return fail("running the application failed: " + claim.err().message());
    if (!claim.value()) return 0;

    int gtk_argc = 1;
    if (auto err = platform::init_toolkit(gtk_argc, argv)) {
        return fail("running the application failed: " + err->message());
    }
    options.automation = automation;
#ifndef NDEBUG
    options.developer_tools = true;
#endif
    const char* bench = std::getenv("PONDWISE_BENCH");
    options.report_first_paint = bench && *bench && std::string_view(bench) != "0";
    auto window = platform::create_app_window();
    if (auto err = window->open(options)) return fail("running the application failed: " + err->message());
    claim.value()->on_present([&window] { window->present(); });
    return window->run();
}
