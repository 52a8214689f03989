#pragma once
// Everything fixed when the program is built. The scheme, host and data folder name must stay the
// same from one version to the next: the web view's storage (all business data) belongs to them.
#include <string_view>

namespace pondwise::config {

inline constexpr std::string_view product_name = "PONDWISE";
inline constexpr std::string_view version = "0.1.0";
inline constexpr std::string_view app_id = "com.pondwise.desktop";
inline constexpr std::string_view window_label = "main";
inline constexpr std::string_view window_title = "PONDWISE";
inline constexpr int window_width = 800;
inline constexpr int window_height = 600;
inline constexpr std::string_view scheme = "pondwise";
inline constexpr std::string_view origin = "pondwise://localhost";
// The origin's root: the path rule answers it with the entry page, and the interface's route is `/`.
inline constexpr std::string_view start_url = "pondwise://localhost/";
inline constexpr std::string_view entry_page = "index.html";

} // namespace pondwise::config
