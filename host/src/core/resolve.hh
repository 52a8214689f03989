#pragma once
// How a request path of the host's origin becomes a document of the bundle. The same rules serve
// the window's custom scheme and the loopback HTTP mode. Nothing here touches the file system.
#include <string>
#include <string_view>

#include "asset_table.hh"
#include "error.hh"

namespace pondwise {

// Percent-decodes a path and makes the result valid UTF-8. Never fails: a "%" not followed by two
// hex digits and every ill-formed UTF-8 sequence become U+FFFD (one per maximal ill-formed part).
std::string percent_decode_utf8(std::string_view path);

// The path part of a request target or URI: scheme and authority, query and fragment removed.
std::string_view request_path(std::string_view target);

// The bundle path a request path would be looked up as: trailing "/" dropped, decoded, leading
// "/" dropped, empty meaning the entry page.
std::string candidate_path(std::string_view request_path);

// Finds the document for a request path: the candidate, then candidate + ".html", then
// candidate + "/index.html", then the entry page.
const asset_entry* resolve(const asset_table& table, std::string_view request_path);

// PNG and icon files are recognised by their signature, everything else by the extension of the
// document's path; a path without a known extension is a UI route and therefore HTML.
std::string_view content_type(std::string_view body, std::string_view path);

struct document {
    std::string body;
    std::string_view content_type;
};

// Resolution, decompression and content type in one: what both transports answer.
result<document> serve_document(const asset_table& table, std::string_view request_path);

} // namespace pondwise
