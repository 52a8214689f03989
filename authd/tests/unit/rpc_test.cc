/*
 * Checks two sides of calling a database function by name: which names may be placed in the call,
 * and how a PostgreSQL error becomes an HTTP status and a JSON body.
 */
#include "cloud/rpc.hh"

#include <gtest/gtest.h>

namespace authd::cloud {
namespace {

// The name is quoted into the call as it is: anything that could close the quote, reach
// another schema or change the case must be refused.
TEST(Rpc, OnlyPlainLowerCaseIdentifiersNameAFunction) {
  // The last name has 63 characters, the longest PostgreSQL keeps by default; the 64-character one
  // below must be refused, since the server would cut it short and could reach another function.
  for (const char* ok : {"pondwise_push", "_f", "a1", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789a"})
    EXPECT_TRUE(plain_identifier(ok)) << ok;
  for (const char* bad : {"", "1f", "Push", "pondwise_push\"", "a\"(null);drop table x;--",
                          "pg_catalog.pg_sleep", "a b", "a-b", "é", "pondwise_push(", "a\n",
                          "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789ab"})
    EXPECT_FALSE(plain_identifier(bad)) << bad;
}

TEST(Rpc, RefusalsKeepTheGatewaysStatusesAndShape) {
  struct row {
    const char* sqlstate;
    bool signed_in;
    int status;
  };
  // Only the permission error 42501 is tried both ways: 401 asks an anonymous caller to sign in,
  // 403 tells a signed-in one that it lacks the right.
  for (const auto& r : std::initializer_list<row>{{"42501", false, 401},
                                                  {"42501", true, 403},
                                                  {"P0001", true, 400},
                                                  {"22023", true, 400},
                                                  {"23505", true, 409},
                                                  {"57014", true, 500},
                                                  {"08006", true, 503},
                                                  {"42883", true, 404}})
    EXPECT_EQ(status_for_sqlstate(r.sqlstate, r.signed_in), r.status) << r.sqlstate;

  // Empty details become null instead of "", and the status stays out of the body. Comparing
  // parsed JSON makes key order irrelevant.
  const auto body = to_json({400, "P0001", "out of order", "", "out_of_order"});
  EXPECT_EQ(body, nlohmann::json::parse(
                      R"({"code":"P0001","details":null,"hint":"out_of_order","message":"out of order"})"));
}

}  // namespace
}  // namespace authd::cloud
