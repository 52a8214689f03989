#pragma once
// The documents of the UI bundle as compiled into the program: each path points at a Brotli blob,
// and identical documents share one blob. The table is generated at build time (host/tools).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "error.hh"

namespace pondwise {

struct asset_blob {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t plain_size; // size after decompression, checked when serving
};

struct asset_entry {
    std::string_view path; // from the bundle root, without the leading "/": "assets/index-x.js"
    const asset_blob* blob;
};

class asset_table {
public:
    // entries must be sorted by path (the generator sorts them).
    explicit asset_table(std::span<const asset_entry> entries) : m_entries(entries) {}

    const asset_entry* find(std::string_view path) const;
    std::span<const asset_entry> entries() const { return m_entries; }

private:
    std::span<const asset_entry> m_entries;
};

// Decompresses one blob; a blob that does not decode to exactly plain_size bytes is corrupt.
result<std::string> decompress(const asset_blob& blob);

// The table compiled into this program (generated source).
const asset_table& embedded_assets();

} // namespace pondwise
