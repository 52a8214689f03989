#pragma once
// A small asset table built in the test, compressed the way the packer does it.
#include <brotli/encode.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/asset_table.hh"

namespace pondwise::testing {

inline const std::string png_bytes = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
inline const std::string ico_bytes = std::string("\0\0\1\0\1\0", 6) + png_bytes;

using files = std::vector<std::pair<std::string, std::string>>;

class fixture_table {
public:
    explicit fixture_table(files list) {
        std::sort(list.begin(), list.end());
        for (auto& [path, content] : list) {
            m_paths.push_back(path);
            m_packed.push_back(compress(content));
            m_blobs.push_back({reinterpret_cast<const std::uint8_t*>(m_packed.back().data()), m_packed.back().size(),
                               content.size()});
        }
        for (std::size_t i = 0; i < m_paths.size(); ++i) m_entries.push_back({m_paths[i], &m_blobs[i]});
        m_table.emplace_back(std::span<const asset_entry>(m_entries));
    }
    const asset_table& table() const { return m_table.front(); }

private:
    static std::string compress(const std::string& in) {
        std::string out(BrotliEncoderMaxCompressedSize(in.size()) + 16, '\0');
        std::size_t size = out.size();
        BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, in.size(),
                              reinterpret_cast<const std::uint8_t*>(in.data()), &size,
                              reinterpret_cast<std::uint8_t*>(out.data()));
        out.resize(size);
        return out;
    }
    // deques keep element addresses stable while they grow.
    std::deque<std::string> m_paths, m_packed;
    std::deque<asset_blob> m_blobs;
    std::vector<asset_entry> m_entries;
    std::vector<asset_table> m_table;
};

inline fixture_table bundle() {
    return fixture_table(files{
        {"index.html", "<!doctype html><title>PONDWISE</title>"},
        {"assets/index-Ab1.js", "console.log('ui')"},
        {"assets/index-Cd2.css", "body{}"},
        {"assets/pondwise-logo-Ef3.png", png_bytes},
        {"pondwise-logo.png", png_bytes},
        {"icon-192.png", png_bytes},
        {"icon-512.png", png_bytes},
        {"favicon.ico", ico_bytes},
        {"manifest.json", "{}"},
        {"robots.txt", "User-agent: *\nAllow: /\n"},
        {"help.html", "help page"},
        {"guide/index.html", "guide page"},
        {"caf\xC3\xA9.txt", "accented"},
    });
}

} // namespace pondwise::testing
