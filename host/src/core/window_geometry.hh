#pragma once
// The window's place on the screen, kept between runs: its size and position while not
// maximised, and whether it was maximised. Kept as a few "name=value" lines in the user's
// configuration folder; what is read back is checked before it is used, since a monitor may be
// gone or the file damaged since it was written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondwise {

struct window_geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;

    bool operator==(const window_geometry&) const = default;
};

// A monitor's usable area in screen coordinates.
struct screen_area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Smallest size the window is restored to; below it the interface cannot be used.
inline constexpr int min_window_width = 400;
inline constexpr int min_window_height = 300;

std::string format_window_geometry(const window_geometry& geometry);

// The geometry in `text`, or nothing when a line is missing, repeated, unknown or not a plain
// number, or the size is below the minimum or absurdly large.
std::optional<window_geometry> parse_window_geometry(std::string_view text);

// The saved geometry to open with on these monitors: shrunk to fit the monitor its title bar is
// on and moved inside it; nothing (open at the default size, centred) when the title bar is on
// no monitor, so the user could not reach it to move the window.
std::optional<window_geometry> place_window(const window_geometry& saved, const std::vector<screen_area>& monitors);

} // namespace pondwise
