#pragma once
// Facts about the computer the page runs on, answered to the page as a small JSON document: the
// page names this computer after them the first time (the cloud copy shows that name).
#include <string>
#include <string_view>

namespace pondwise {

// The request path the facts are answered under.
inline constexpr std::string_view host_info_path = "/host-info.json";

// {"hostName":"..."}: the name as a JSON string (quotes, backslashes and control characters
// escaped, so no name can break out of it).
std::string host_info_json(std::string_view host_name);

} // namespace pondwise
