#include "download_name.hh"

namespace pondwise {

std::string safe_file_name(std::string_view suggested) {
    auto sep = suggested.find_last_of("/\\");
    if (sep != std::string_view::npos) suggested = suggested.substr(sep + 1);
    std::string name;
    for (char c : suggested) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) name += c;
    }
    auto first = name.find_first_not_of(" .");
    if (first == std::string::npos) return "download";
    auto last = name.find_last_not_of(' ');
    // Leading dots would hide the file; the extension keeps its dot.
    return name.substr(first, last - first + 1);
}

std::string unique_download_path(std::string_view dir, std::string_view suggested,
                                 const std::function<bool(const std::string&)>& exists) {
    std::string name = safe_file_name(suggested);
    std::string folder(dir);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::string path = folder + name;
    if (!exists(path)) return path;

    auto dot = name.rfind('.');
    std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    for (unsigned n = 1;; ++n) {
        path = folder + stem + " (" + std::to_string(n) + ")" + ext;
        if (!exists(path)) return path;
    }
}

} // namespace pondwise
