#include "core/window_geometry.hh"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace pondwise {
namespace {

// Larger than any screen made; a bigger figure is damage, not a window.
constexpr int max_extent = 32768;
// How much of the title bar must lie on a monitor for the user to grab it.
constexpr int grip_width = 64;
constexpr int grip_height = 24;

std::optional<int> read_int(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

int overlap(int a, int a_len, int b, int b_len) {
    auto lo = std::max<std::int64_t>(a, b);
    auto hi = std::min<std::int64_t>(std::int64_t(a) + a_len, std::int64_t(b) + b_len);
    return hi > lo ? int(hi - lo) : 0;
}

} // namespace

std::string format_window_geometry(const window_geometry& g) {
    return "x=" + std::to_string(g.x) + "\ny=" + std::to_string(g.y) + "\nwidth=" + std::to_string(g.width) +
           "\nheight=" + std::to_string(g.height) + "\nmaximized=" + (g.maximized ? "1" : "0") + "\n";
}

std::optional<window_geometry> parse_window_geometry(std::string_view text) {
    window_geometry g;
    int* fields[] = {&g.x, &g.y, &g.width, &g.height};
    constexpr std::string_view names[] = {"x", "y", "width", "height", "maximized"};
    bool seen[5] = {};
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty()) continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        auto name = line.substr(0, eq);
        auto value = read_int(line.substr(eq + 1));
        auto at = std::find(std::begin(names), std::end(names), name) - std::begin(names);
        if (at == 5 || seen[at] || !value) return std::nullopt;
        seen[at] = true;
        if (at == 4) {
            if (*value != 0 && *value != 1) return std::nullopt;
            g.maximized = *value == 1;
        } else {
            *fields[at] = *value;
        }
    }
    if (!std::all_of(std::begin(seen), std::end(seen), [](bool s) { return s; })) return std::nullopt;
    if (g.width < min_window_width || g.height < min_window_height || g.width > max_extent || g.height > max_extent) {
        return std::nullopt;
    }
    if (g.x < -max_extent || g.x > max_extent || g.y < -max_extent || g.y > max_extent) return std::nullopt;
    return g;
}

std::optional<window_geometry> place_window(const window_geometry& saved, const std::vector<screen_area>& monitors) {
    for (const auto& m : monitors) {
        if (m.width <= 0 || m.height <= 0) continue;
        // The title bar: the top strip of the window.
        if (overlap(saved.x, saved.width, m.x, m.width) < std::min(grip_width, saved.width) ||
            overlap(saved.y, grip_height, m.y, m.height) < grip_height) {
            continue;
        }
        window_geometry placed = saved;
        placed.width = std::min(saved.width, m.width);
        placed.height = std::min(saved.height, m.height);
        placed.x = std::clamp(saved.x, m.x, m.x + m.width - placed.width);
        placed.y = std::clamp(saved.y, m.y, m.y + m.height - placed.height);
        return placed;
    }
    return std::nullopt;
}

} // namespace pondwise
