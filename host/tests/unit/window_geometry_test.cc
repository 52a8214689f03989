#include "core/window_geometry.hh"

#include <gtest/gtest.h>

#include <ostream>

namespace pondwise {
namespace {

TEST(window_geometry, what_is_written_reads_back) {
    for (const window_geometry g : {window_geometry{120, 80, 1280, 800, false}, window_geometry{-1600, 0, 800, 600, true}}) {
        EXPECT_EQ(parse_window_geometry(format_window_geometry(g)), g);
    }
}

struct damaged_case {
    const char* why;
    const char* text;
};

void PrintTo(const damaged_case& c, std::ostream* os) { *os << c.why; }

class damaged_files : public ::testing::TestWithParam<damaged_case> {};

TEST_P(damaged_files, are_not_used) { EXPECT_EQ(parse_window_geometry(GetParam().text), std::nullopt) << GetParam().why; }

INSTANTIATE_TEST_SUITE_P(
    texts, damaged_files,
    ::testing::Values(damaged_case{"empty", ""},
                      damaged_case{"cut short", "x=10\ny=10\nwidth=900\n"},
                      damaged_case{"not a number", "x=10\ny=ten\nwidth=900\nheight=700\nmaximized=0\n"},
                      damaged_case{"trailing text", "x=10\ny=10\nwidth=900px\nheight=700\nmaximized=0\n"},
                      damaged_case{"unknown line", "x=10\ny=10\nwidth=900\nheight=700\nmaximized=0\ncolour=3\n"},
                      damaged_case{"repeated line", "x=10\nx=20\ny=10\nwidth=900\nheight=700\nmaximized=0\n"},
                      damaged_case{"no equals sign", "x 10\ny=10\nwidth=900\nheight=700\nmaximized=0\n"},
                      damaged_case{"too small", "x=10\ny=10\nwidth=40\nheight=700\nmaximized=0\n"},
                      damaged_case{"negative size", "x=10\ny=10\nwidth=-900\nheight=700\nmaximized=0\n"},
                      damaged_case{"absurd size", "x=10\ny=10\nwidth=900000\nheight=700\nmaximized=0\n"},
                      damaged_case{"overflowing number", "x=99999999999999999999\ny=10\nwidth=900\nheight=700\nmaximized=0\n"},
                      damaged_case{"maximised is neither 0 nor 1", "x=10\ny=10\nwidth=900\nheight=700\nmaximized=2\n"},
                      damaged_case{"binary garbage", "\x01\x02\xff=\x00"}));

struct placing_case {
    const char* why;
    window_geometry saved;
    std::optional<window_geometry> placed;
};

void PrintTo(const placing_case& c, std::ostream* os) { *os << c.why; }

class placing : public ::testing::TestWithParam<placing_case> {};

// Two monitors side by side: 1920×1080 at the origin and 1280×1024 to its right.
const std::vector<screen_area> two_monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

TEST_P(placing, keeps_the_window_reachable) {
    EXPECT_EQ(place_window(GetParam().saved, two_monitors), GetParam().placed) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    geometries, placing,
    ::testing::Values(
        placing_case{"on the first monitor: as saved", {100, 50, 1280, 800, false}, window_geometry{100, 50, 1280, 800, false}},
        placing_case{"on the second monitor, maximised", {2000, 10, 900, 700, true}, window_geometry{2000, 10, 900, 700, true}},
        placing_case{"off every monitor: default", {5000, 3000, 800, 600, false}, std::nullopt},
        placing_case{"left of every monitor: default", {-2000, 100, 800, 600, false}, std::nullopt},
        placing_case{"title bar above the screen: default", {100, -500, 800, 600, false}, std::nullopt},
        placing_case{"only a sliver of the title bar shows: default", {1900 + 1280 - 20, 100, 800, 600, false}, std::nullopt},
        placing_case{"hanging off the right edge: moved in", {1500, 100, 800, 600, false}, window_geometry{1120, 100, 800, 600, false}},
        placing_case{"larger than its monitor (that monitor was replaced): shrunk",
                     {1950, 0, 2560, 1440, false},
                     window_geometry{1920, 0, 1280, 1024, false}}));

TEST(window_geometry, no_monitor_means_the_default) { EXPECT_EQ(place_window({0, 0, 800, 600, false}, {}), std::nullopt); }

} // namespace
} // namespace pondwise
