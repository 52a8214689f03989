#include "core/resolve.hh"

#include <gtest/gtest.h>

#include "fixture_table.hh"

namespace pondwise {
namespace {

struct resolve_case {
    const char* request;
    const char* served_path;
    const char* type;
};

class resolve_paths : public ::testing::TestWithParam<resolve_case> {};

TEST_P(resolve_paths, serves_the_expected_document_and_type) {
    auto fixture = testing::bundle();
    const auto& c = GetParam();
    const asset_entry* entry = resolve(fixture.table(), request_path(c.request));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->path, c.served_path);
    auto doc = serve_document(fixture.table(), request_path(c.request));
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.value().content_type, c.type);
}

INSTANTIATE_TEST_SUITE_P(
    routes_and_documents, resolve_paths,
    ::testing::Values(
        resolve_case{"/", "index.html", "text/html"},
        resolve_case{"", "index.html", "text/html"},
        resolve_case{"/auth", "index.html", "text/html"},
        resolve_case{"/settings", "index.html", "text/html"},
        resolve_case{"/register", "index.html", "text/html"},
        resolve_case{"/register/items", "index.html", "text/html"},
        resolve_case{"/register/items/", "index.html", "text/html"},
        resolve_case{"/index%2Ehtml", "index.html", "text/html"},
        resolve_case{"/index%2ehtml", "index.html", "text/html"},
        resolve_case{"/index", "index.html", "text/html"},
        // the ".html" and "/index.html" fallbacks, in that order
        resolve_case{"/help", "help.html", "text/html"},
        resolve_case{"/guide", "guide/index.html", "text/html"},
        resolve_case{"/guide/", "guide/index.html", "text/html"},
        resolve_case{"/assets/index-Ab1.js", "assets/index-Ab1.js", "text/javascript"},
        resolve_case{"/assets/index-Cd2.css", "assets/index-Cd2.css", "text/css"},
        resolve_case{"/manifest.json", "manifest.json", "application/json"},
        resolve_case{"/robots.txt", "robots.txt", "text/plain"},
        resolve_case{"/favicon.ico", "favicon.ico", "image/vnd.microsoft.icon"},
        resolve_case{"/icon-192.png", "icon-192.png", "image/png"},
        resolve_case{"/assets/pondwise-logo-Ef3.png", "assets/pondwise-logo-Ef3.png", "image/png"},
        resolve_case{"/caf%C3%A9.txt", "caf\xC3\xA9.txt", "text/plain"},
        // query and fragment are not part of the path; the scheme's full URI works the same
        resolve_case{"/robots.txt?v=2#top", "robots.txt", "text/plain"},
        resolve_case{"pondwise://localhost/register/items?tab=1", "index.html", "text/html"},
        resolve_case{"pondwise://localhost", "index.html", "text/html"},
        resolve_case{"pondwise://localhost/manifest.json", "manifest.json", "application/json"},
        // a missing script is answered with the entry page, labelled as what it is
        resolve_case{"/assets/missing.js", "index.html", "text/html"},
        // only one trailing and one leading "/" are dropped; no dot-segment normalisation
        resolve_case{"//robots.txt", "index.html", "text/html"},
        resolve_case{"/robots.txt//", "index.html", "text/html"},
        resolve_case{"/assets/../robots.txt", "index.html", "text/html"},
        // broken encodings are replaced, never rejected
        resolve_case{"/%zz", "index.html", "text/html"},
        resolve_case{"/%C3", "index.html", "text/html"},
        resolve_case{"/%FF%FE", "index.html", "text/html"}));

struct decode_case {
    const char* in;
    const char* out;
};

class percent_decoding : public ::testing::TestWithParam<decode_case> {};

TEST_P(percent_decoding, decodes_and_replaces_invalid_parts) {
    EXPECT_EQ(percent_decode_utf8(GetParam().in), GetParam().out);
}

#define FFFD "\xEF\xBF\xBD"
INSTANTIATE_TEST_SUITE_P(
    encodings, percent_decoding,
    ::testing::Values(decode_case{"/plain", "/plain"}, decode_case{"%41%62", "Ab"}, decode_case{"a+b", "a+b"},
                      decode_case{"%2F%2f", "//"}, decode_case{"%C3%A9", "\xC3\xA9"},
                      decode_case{"%F0%9F%90%9F", "\xF0\x9F\x90\x9F"},
                      // malformed escapes: the "%" is replaced, what follows is kept
                      decode_case{"%zz", FFFD "zz"}, decode_case{"%4", FFFD "4"}, decode_case{"a%", "a" FFFD},
                      decode_case{"%%41", FFFD "A"},
                      // ill-formed UTF-8: one U+FFFD per maximal ill-formed subpart
                      decode_case{"%C3", FFFD}, decode_case{"%C3x", FFFD "x"}, decode_case{"%E2%82", FFFD},
                      decode_case{"%E2%82%E2%82%AC", FFFD "\xE2\x82\xAC"}, decode_case{"%FF", FFFD},
                      decode_case{"%80", FFFD}, decode_case{"%C0%AF", FFFD FFFD},
                      decode_case{"%ED%A0%80", FFFD FFFD FFFD}, decode_case{"%F4%90%80%80", FFFD FFFD FFFD FFFD},
                      decode_case{"\xFF/raw", FFFD "/raw"}));

TEST(percent_decoding, keeps_a_decoded_nul_byte) {
    EXPECT_EQ(percent_decode_utf8("a%00b"), std::string("a\0b", 3));
}

struct type_case {
    std::string body;
    const char* path;
    const char* type;
};

class content_types : public ::testing::TestWithParam<type_case> {};

TEST_P(content_types, signature_first_then_extension) {
    EXPECT_EQ(content_type(GetParam().body, GetParam().path), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    sniffing, content_types,
    ::testing::Values(type_case{testing::png_bytes, "logo.txt", "image/png"},
                      type_case{testing::png_bytes, "no-extension", "image/png"},
                      type_case{testing::ico_bytes, "favicon.bin", "image/vnd.microsoft.icon"},
                      type_case{"plain", "favicon.ico", "image/vnd.microsoft.icon"},
                      type_case{"\x89PNG", "short.css", "text/css"}, // a truncated signature is no signature
                      type_case{"x", "MAIN.JS", "text/javascript"}, type_case{"x", "a.json", "application/json"},
                      type_case{"x", "a.txt", "text/plain"}, type_case{"x", "a.html", "text/html"},
                      type_case{"x", "register/items", "text/html"}, type_case{"x", "dir.js/file", "text/html"},
                      type_case{"x", "archive.tar.gz", "text/html"}, type_case{"x", "font.woff2", "font/woff2"},
                      type_case{"x", "icon.svg", "image/svg+xml"}));

TEST(serve_document, decompresses_the_stored_bytes) {
    auto fixture = testing::bundle();
    auto doc = serve_document(fixture.table(), "/robots.txt");
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.value().body, "User-agent: *\nAllow: /\n");
}

TEST(serve_document, reports_missing_entry_page_and_corrupt_blobs) {
    testing::fixture_table no_entry(testing::files{{"robots.txt", "x"}});
    auto missing = serve_document(no_entry.table(), "/anything");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.err().code, error_code::asset_not_found);
    EXPECT_TRUE(serve_document(no_entry.table(), "/robots.txt").ok());

    const std::uint8_t garbage[] = {0xde, 0xad, 0xbe, 0xef, 0x00};
    asset_blob bad{garbage, sizeof garbage, 10};
    asset_entry entries[] = {{"index.html", &bad}};
    auto corrupt = serve_document(asset_table{entries}, "/");
    ASSERT_FALSE(corrupt.ok());
    EXPECT_EQ(corrupt.err().code, error_code::corrupt_asset);

    // a blob that decodes, but not to the recorded size, is corrupt as well
    testing::fixture_table good(testing::files{{"index.html", "entry"}});
    asset_blob wrong_size = *good.table().find("index.html")->blob;
    wrong_size.plain_size = 3;
    asset_entry resized[] = {{"index.html", &wrong_size}};
    EXPECT_EQ(serve_document(asset_table{resized}, "/").err().code, error_code::corrupt_asset);
}

} // namespace
} // namespace pondwise
