#pragma once
// Where a file handed over by the UI as a download is saved: its suggested name inside the
// downloads folder, never replacing a file that is already there.
#include <functional>
#include <string>
#include <string_view>

namespace pondwise {

// The suggested name reduced to one plain file name (no folders, no control characters, not
// "." or ".."); "download" when nothing usable is left.
std::string safe_file_name(std::string_view suggested);

// dir/name, or dir/"stem (1).ext", dir/"stem (2).ext" … the first that does not exist.
std::string unique_download_path(std::string_view dir, std::string_view suggested,
                                 const std::function<bool(const std::string&)>& exists);

} // namespace pondwise
