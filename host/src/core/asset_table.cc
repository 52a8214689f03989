/*
 * Finds a bundle path by binary search, which relies on the sorted table, and unpacks the Brotli
 * blob an entry points at into a new string.
 */
#include "asset_table.hh"

#include <algorithm>

#include <brotli/decode.h>

namespace pondwise {

const asset_entry* asset_table::find(std::string_view path) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), path,
                               [](const asset_entry& e, std::string_view p) { return e.path < p; });
    if (it == m_entries.end() || it->path != path) return nullptr;
    return &*it;
}

result<std::string> decompress(const asset_blob& blob) {
    std::string out(blob.plain_size, '\0');
    std::size_t out_size = out.size();
    auto status = BrotliDecoderDecompress(blob.size, blob.data, &out_size,
                                          reinterpret_cast<std::uint8_t*>(out.data()));
    // out_size went in as the buffer's capacity and came back as the bytes written, so a blob that
    // decodes short is refused too.
    if (status != BROTLI_DECODER_RESULT_SUCCESS || out_size != blob.plain_size) {
        return error{error_code::corrupt_asset, {}};
    }
    return out;
}

} // namespace pondwise
