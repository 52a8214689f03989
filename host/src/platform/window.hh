#pragma once
// The one seam between the program and the platform: a window holding a web view whose origin is
// answered from the asset table (scheme handler), whose storage lives in a fixed folder, and which
// saves the files the UI hands over as downloads; and the claim that makes one running program the
// only one on that folder. Each platform implements this in its own folder
// (platform/gtk today; a WebView2 backend would sit beside it).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/asset_table.hh"
#include "core/error.hh"

namespace pondwise::platform {

struct window_options {
    const asset_table* assets = nullptr;
    std::string data_dir;         // the web view's storage goes below this folder
    bool automation = false;      // let a WebDriver session drive the window
    bool developer_tools = false; // debug builds only
    bool report_first_paint = false; // print the first paint's time (benchmark), see main.cc
};

class app_window {
public:
    virtual ~app_window() = default;
    // Creates the window, the web view with its storage, the scheme handler and the download
    // handling, and starts loading the entry page.
    virtual std::optional<error> open(const window_options& options) = 0;
    // Runs until the window is closed; returns the exit status.
    virtual int run() = 0;
    // Brings the window to the front: shown, not minimised, focused.
    virtual void present() = 0;
};

// Held by the one running program of a data folder for as long as it runs. The operating system
// lets go of it when the process ends in any way, so a killed program never blocks the next start.
class instance_hold {
public:
    virtual ~instance_hold() = default;
    // From now on, runs `present` on the window's thread whenever a later start on the same data
    // folder asks for the window.
    virtual void on_present(std::function<void()> present) = 0;
};

// Claims the data folder (creating it) before anything opens the storage in it. Gives the hold
// when this is the first program on the folder; gives none when another program holds it and has
// been asked to bring its window to the front, in which case this one should end without touching
// the folder. Fails when the folder cannot be claimed or its holder does not answer.
result<std::unique_ptr<instance_hold>> claim_data_dir(const std::string& data_dir);

// Prepares the platform's toolkit; fails when there is no display to open a window on.
std::optional<error> init_toolkit(int& argc, char**& argv);
std::unique_ptr<app_window> create_app_window();
// The fixed storage folder for the application identifier in the user's data directory.
std::string default_data_dir();

} // namespace pondwise::platform
