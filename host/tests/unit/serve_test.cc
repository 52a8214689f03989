#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "fixture_table.hh"
#include "serve/http_server.hh"
#include "serve/listen_address.hh"

namespace pondwise::serve {
namespace {

struct address_case {
    const char* text;
    bool accepted;
    error_code code; // when refused
    const char* url_host;
};

class listen_addresses : public ::testing::TestWithParam<address_case> {};

TEST_P(listen_addresses, only_loopback_is_accepted) {
    const auto& c = GetParam();
    auto address = parse_listen_address(c.text);
    ASSERT_EQ(address.ok(), c.accepted) << c.text;
    if (c.accepted) EXPECT_EQ(address.value().host, c.url_host);
    else EXPECT_EQ(address.err().code, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    host_and_port, listen_addresses,
    ::testing::Values(address_case{"127.0.0.1:8080", true, {}, "127.0.0.1"},
                      address_case{"127.9.8.7:0", true, {}, "127.9.8.7"},
                      address_case{"localhost:5173", true, {}, "127.0.0.1"},
                      address_case{"[::1]:8080", true, {}, "[::1]"}, address_case{"::1:8080", true, {}, "[::1]"},
                      address_case{"0.0.0.0:8080", false, error_code::not_loopback, ""},
                      address_case{"192.168.1.20:8080", false, error_code::not_loopback, ""},
                      address_case{"128.0.0.1:8080", false, error_code::not_loopback, ""},
                      address_case{"[::]:8080", false, error_code::not_loopback, ""},
                      address_case{"example.com:80", false, error_code::not_loopback, ""},
                      address_case{"127.0.0.1", false, error_code::bad_address, ""},
                      address_case{"127.0.0.1:", false, error_code::bad_address, ""},
                      address_case{"127.0.0.1:65536", false, error_code::bad_address, ""},
                      address_case{"127.0.0.1:80x", false, error_code::bad_address, ""}));

TEST(listen_addresses, carries_the_port_in_network_order) {
    auto address = parse_listen_address("127.0.0.1:8080");
    ASSERT_TRUE(address.ok());
    const auto* sa = reinterpret_cast<const sockaddr_in*>(&address.value().addr);
    EXPECT_EQ(sa->sin_family, AF_INET);
    EXPECT_EQ(ntohs(sa->sin_port), 8080);
}

TEST(http_requests, parses_method_target_and_connection) {
    auto get = parse_request_head("GET /register/items?x=1 HTTP/1.1\r\nHost: a\r\nConnection: Close");
    ASSERT_TRUE(get.ok());
    EXPECT_EQ(get.value().method, "GET");
    EXPECT_EQ(get.value().target, "/register/items?x=1");
    EXPECT_FALSE(get.value().keep_alive);
    EXPECT_FALSE(get.value().has_body);

    auto old = parse_request_head("HEAD / HTTP/1.0\r\nConnection: keep-alive");
    ASSERT_TRUE(old.ok());
    EXPECT_TRUE(old.value().keep_alive);
    EXPECT_FALSE(parse_request_head("GET / HTTP/1.0").value().keep_alive);
    EXPECT_TRUE(parse_request_head("POST / HTTP/1.1\r\nContent-Length: 3").value().has_body);

    for (const char* bad : {"", "GET", "GET /", "GET / HTTP/2", "GET http://evil/ HTTP/1.1", "GET / HTTP/1.1\r\nnocolon"}) {
        EXPECT_FALSE(parse_request_head(bad).ok()) << bad;
    }
}

TEST(http_requests, answers_get_head_and_refuses_other_methods) {
    auto fixture = testing::bundle();
    parsed_request get{"GET", "/robots.txt", true, false};
    auto r = respond(fixture.table(), get);
    EXPECT_TRUE(r.starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_NE(r.find("Content-Type: text/plain\r\n"), std::string::npos);
    EXPECT_NE(r.find("Content-Length: 23\r\n"), std::string::npos);
    EXPECT_TRUE(r.ends_with("\r\n\r\nUser-agent: *\nAllow: /\n"));

    parsed_request head{"HEAD", "/robots.txt", false, false};
    auto h = respond(fixture.table(), head);
    EXPECT_NE(h.find("Content-Length: 23\r\n"), std::string::npos);
    EXPECT_NE(h.find("Connection: close\r\n"), std::string::npos);
    EXPECT_TRUE(h.ends_with("\r\n\r\n"));

    parsed_request post{"POST", "/", true, true};
    auto p = respond(fixture.table(), post);
    EXPECT_TRUE(p.starts_with("HTTP/1.1 405 "));
    EXPECT_NE(p.find("Allow: GET, HEAD\r\n"), std::string::npos);

    testing::fixture_table no_entry(testing::files{{"robots.txt", "x"}});
    EXPECT_TRUE(respond(no_entry.table(), get).starts_with("HTTP/1.1 200 "));
    parsed_request route{"GET", "/auth", true, false};
    auto missing = respond(no_entry.table(), route);
    EXPECT_TRUE(missing.starts_with("HTTP/1.1 404 "));
    EXPECT_NE(missing.find("asset not found"), std::string::npos);
}

} // namespace
} // namespace pondwise::serve
