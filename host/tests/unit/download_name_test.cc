#include "core/download_name.hh"

#include <gtest/gtest.h>

#include <set>

namespace pondwise {
namespace {

struct download_case {
    const char* suggested;
    std::set<std::string> existing;
    const char* expected;
};

class download_paths : public ::testing::TestWithParam<download_case> {};

TEST_P(download_paths, never_replace_an_existing_file) {
    const auto& c = GetParam();
    auto path = unique_download_path("/home/u/Downloads", c.suggested,
                                     [&](const std::string& p) { return c.existing.count(p) > 0; });
    EXPECT_EQ(path, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    names, download_paths,
    ::testing::Values(
        download_case{"Sales Report 2026-01-05.pdf", {}, "/home/u/Downloads/Sales Report 2026-01-05.pdf"},
        download_case{"receipt.pdf", {"/home/u/Downloads/receipt.pdf"}, "/home/u/Downloads/receipt (1).pdf"},
        download_case{"receipt.pdf",
                      {"/home/u/Downloads/receipt.pdf", "/home/u/Downloads/receipt (1).pdf"},
                      "/home/u/Downloads/receipt (2).pdf"},
        download_case{"backup", {"/home/u/Downloads/backup"}, "/home/u/Downloads/backup (1)"},
        download_case{"pondwise.backup.zip", {"/home/u/Downloads/pondwise.backup.zip"},
                      "/home/u/Downloads/pondwise.backup (1).zip"},
        // a name from the page cannot leave the downloads folder or hide itself
        download_case{"../../etc/passwd", {}, "/home/u/Downloads/passwd"},
        download_case{"..\\..\\x.pdf", {}, "/home/u/Downloads/x.pdf"},
        download_case{"..", {}, "/home/u/Downloads/download"},
        download_case{"", {}, "/home/u/Downloads/download"},
        download_case{".hidden.pdf", {}, "/home/u/Downloads/hidden.pdf"},
        download_case{"a\nb\x01.pdf", {}, "/home/u/Downloads/ab.pdf"}));

} // namespace
} // namespace pondwise
