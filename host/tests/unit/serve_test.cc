#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <thread>

#include <httplib.h>

#include "core/content_policy.hh"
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

TEST(http_answers, documents_for_get_and_head_and_405_for_other_methods) {
    auto fixture = testing::bundle();
    auto r = answer(fixture.table(), "GET", "/robots.txt");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.content_type, "text/plain");
    EXPECT_EQ(r.body, "User-agent: *\nAllow: /\n");
    EXPECT_EQ(answer(fixture.table(), "HEAD", "/robots.txt").body, r.body); // the transport drops it

    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
        auto refused = answer(fixture.table(), method, "/");
        EXPECT_EQ(refused.status, 405) << method;
        EXPECT_EQ(refused.headers, (decltype(refused.headers){{"Allow", "GET, HEAD"}})) << method;
    }

    testing::fixture_table no_entry(testing::files{{"robots.txt", "x"}});
    EXPECT_EQ(answer(no_entry.table(), "GET", "/robots.txt").status, 200);
    auto missing = answer(no_entry.table(), "GET", "/auth");
    EXPECT_EQ(missing.status, 404);
    EXPECT_NE(missing.body.find("asset not found"), std::string::npos);
}

// The same answers through the HTTP library, on a real loopback socket.
TEST(http_answers, travel_over_http_with_the_common_headers) {
    auto fixture = testing::bundle();
    httplib::Server server;
    configure(server, fixture.table());
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    httplib::Client client("127.0.0.1", port);
    auto get = client.Get("/register/items");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->get_header_value("Content-Type"), "text/html");
    EXPECT_EQ(get->get_header_value("Cache-Control"), "no-cache");
    EXPECT_EQ(get->get_header_value("X-Content-Type-Options"), "nosniff");

    // Sent as stored, whatever encodings the client offers.
    auto plain = client.Get("/robots.txt", {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
    EXPECT_EQ(plain->get_header_value("Content-Length"), "23");

    auto head = client.Head("/robots.txt");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_header_value("Content-Length"), "23");
    EXPECT_TRUE(head->body.empty());

    auto post = client.Post("/robots.txt", "x=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
    // The connection still answers after a refused request with a body.
    auto again = client.Get("/robots.txt");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);

    // The port is ours alone while we serve.
    httplib::Server second;
    configure(second, fixture.table());
    EXPECT_FALSE(second.bind_to_port("127.0.0.1", port));

    server.stop();
    serving.join();
}

TEST(http_answers, carry_the_page_content_policy_as_a_header_with_framing_forbidden) {
    testing::fixture_table pages(testing::files{
        {"index.html", "<!doctype html><head><meta charset=\"UTF-8\" /><meta http-equiv=\"Content-Security-Policy\" "
                       "content=\"default-src &#39;self&#39;; connect-src &#39;self&#39; http://127.0.0.1:1\" /></head>"},
        {"robots.txt", "x"},
    });
    auto policy_of = [](const response& r) {
        for (const auto& [name, value] : r.headers) {
            if (name == "Content-Security-Policy") return value;
        }
        return std::string();
    };
    EXPECT_EQ(policy_of(answer(pages.table(), "GET", "/register/items")),
              "default-src 'self'; connect-src 'self' http://127.0.0.1:1; frame-ancestors 'none'");
    EXPECT_EQ(policy_of(answer(pages.table(), "GET", "/robots.txt")), "");
    // A page without a policy gets none, and a policy never breaks the header block.
    EXPECT_EQ(content_policy_header("<!doctype html><title>PONDWISE</title>"), "");
    EXPECT_EQ(content_policy_header("<META HTTP-EQUIV=\"content-security-policy\" CONTENT=\"img-src 'self'\r\nX: y;\">"),
              "img-src 'self'  X: y; frame-ancestors 'none'");
}

} // namespace
} // namespace pondwise::serve
