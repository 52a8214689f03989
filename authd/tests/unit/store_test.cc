/*
 * Exercises the store's accounts, one-time codes, sessions and refresh tokens against a real
 * SQLite file. Every test starts from its own directory and database with one inserted user, and
 * passes time in as plain microsecond numbers instead of reading a clock. The helpers share one
 * naming scheme: open_session stores the digest of a session's generation 0 token, and rotate lets
 * the store call make to name the successor, so expected tokens can be written out by hand.
 */
#include "store/store.hh"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "auth/crypto.hh"

namespace authd {
namespace {

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(crypto::init());
    // The random suffix keeps repeated or parallel runs out of each other's database.
    m_dir = std::filesystem::temp_directory_path() / ("authd-store-" + crypto::random_alnum(8));
    std::filesystem::create_directories(m_dir);
    std::string error;
    m_db = store::database::open((m_dir / "db.sqlite3").string(), 1000, error);
    ASSERT_TRUE(m_db) << error;
    user.id = "user-1";
    user.email = "owner@farm.example";
    user.password_hash = "hash";
    user.identity_id = "identity-1";
    user.created_at = user.updated_at = 1;
    ASSERT_TRUE(m_db->insert_user(user).ok());
  }
  void TearDown() override {
    // The order matters: the database object is destroyed before the directory holding its file is
    // removed.
    m_db.reset();
    std::filesystem::remove_all(m_dir);
  }

  // Tokens named after their session and generation, so a test can predict them.
  static std::string make(const std::string& sid, std::int64_t g) {
    return sid + "#" + std::to_string(g);
  }

  // Leaves the session with one live token, sid#0, which the store is given only as a digest. A
  // failed ASSERT_TRUE returns from this helper alone: the failure is recorded, but the calling
  // test runs on.
  void open_session(const std::string& sid) {
    ASSERT_TRUE(m_db->create_session({sid, user.id, "[]", 1}, store::token_digest(make(sid, 0)),
                                     std::nullopt)
                    .ok());
  }

  // ASSERT macros need a void function, so a failed call is recorded with EXPECT_TRUE and a
  // default result goes back to the test. The race window is 10 * 1'000'000 microseconds, ten
  // seconds.
  store::refresh_result rotate(const std::string& token, std::int64_t at) {
    auto r = m_db->rotate(token, at, 10 * 1'000'000, make);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : store::refresh_result{};
  }

  std::filesystem::path m_dir;
  std::unique_ptr<store::database> m_db;
  store::user_row user;
};

TEST_F(Store, SecondAccountForOneAddressIsRefused) {
  auto twin = user;
  twin.id = "user-2";
  auto r = m_db->insert_user(twin);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, error_code::user_already_exists);
}

TEST_F(Store, RotationSpendsEachTokenOnce) {
  open_session("s1");
  EXPECT_EQ(rotate("unknown", 100).outcome, store::refresh_outcome::not_found);

  auto first = rotate("s1#0", 100);
  EXPECT_EQ(first.outcome, store::refresh_outcome::rotated);
  EXPECT_EQ(first.token, "s1#1");
  // The same token again right away (a racing request) gets the same successor.
  auto racing = rotate("s1#0", 200);
  EXPECT_EQ(racing.outcome, store::refresh_outcome::rotated);
  EXPECT_EQ(racing.token, "s1#1");
  EXPECT_EQ(rotate("s1#1", 300).token, "s1#2");
}

TEST_F(Store, ReuseOfASpentTokenEndsItsSessionOnly) {
  open_session("s1");
  open_session("s2");
  // Spends s1#0 at 100. Its next use comes eleven seconds later, one second past the window.
  rotate("s1#0", 100);
  // Outside the race window, even the direct parent of the live token counts as stolen.
  EXPECT_EQ(rotate("s1#0", 100 + 11 * 1'000'000).outcome, store::refresh_outcome::reused);
  // s1#1 was the live token, but the reuse above ended the whole session, so it is now unknown
  // instead of merely spent.
  EXPECT_EQ(rotate("s1#1", 100 + 12 * 1'000'000).outcome, store::refresh_outcome::not_found);
  auto s1 = m_db->session("s1");
  ASSERT_TRUE(s1.ok());
  EXPECT_FALSE(s1.value().has_value());
  EXPECT_EQ(rotate("s2#0", 200).outcome, store::refresh_outcome::rotated);
}

TEST_F(Store, GrandparentTokenIsReuseEvenInsideTheWindow) {
  open_session("s1");
  rotate("s1#0", 100);
  rotate("s1#1", 200);
  // Only 200 microseconds have passed since s1#0 was spent, but s1#2 is live by now, and the grace
  // covers just the direct parent, s1#1.
  EXPECT_EQ(rotate("s1#0", 300).outcome, store::refresh_outcome::reused);
}

TEST_F(Store, CodeIsRedeemedOnceAndDroppedAfterTooManyWrongTries) {
  const config cfg;
  // put_code returns the seconds still to wait; 0 means the code was stored.
  ASSERT_EQ(m_db->put_code(user.id, "signup", "digest", 10, cfg).value(), 0);
  auto confirmed = user;
  confirmed.email_confirmed_at = 20;
  auto first = m_db->redeem_code("signup", "digest", confirmed, {"s1", user.id, "[]", 20}, "rt1");
  ASSERT_TRUE(first.ok());
  EXPECT_TRUE(first.value());
  // A spent code is an ordinary answer, ok holding false, and not a storage error.
  auto second = m_db->redeem_code("signup", "digest", confirmed, {"s2", user.id, "[]", 20}, "rt2");
  ASSERT_TRUE(second.ok());
  EXPECT_FALSE(second.value());
  EXPECT_FALSE(m_db->session("s2").value().has_value()) << "a refused code opens no session";
  EXPECT_TRUE(m_db->user_by_id(user.id).value()->email_confirmed_at.has_value());

  ASSERT_EQ(m_db->put_code(user.id, "recovery", "digest", 30, cfg).value(), 0);
  // With a limit of 5, four wrong tries leave the code in place and the fifth deletes it.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(m_db->count_wrong_try(user.id, "recovery", 5).ok());
  EXPECT_EQ(m_db->code(user.id, "recovery").value()->wrong_tries, 4);
  ASSERT_TRUE(m_db->count_wrong_try(user.id, "recovery", 5).ok());
  EXPECT_FALSE(m_db->code(user.id, "recovery").value().has_value());
}

TEST_F(Store, ANewCodeWaitsForTheIntervalAndLeavesTheOldOneInPlace) {
  config cfg;
  cfg.resend_interval_s = 60;
  const std::int64_t t0 = 1'000'000'000;
  ASSERT_EQ(m_db->put_code(user.id, "signup", "first", t0, cfg).value(), 0);
  // One of the 60 seconds has passed, so 59 remain and the first digest stays.
  EXPECT_EQ(m_db->put_code(user.id, "signup", "second", t0 + 1'000'000, cfg).value(), 59);
  EXPECT_EQ(m_db->code(user.id, "signup").value()->digest, "first");
  // Recovery codes keep their own clock.
  EXPECT_EQ(m_db->put_code(user.id, "recovery", "r1", t0 + 1'000'000, cfg).value(), 0);
  // Exactly 60 s after the first code is enough. The refused request at 1 s did not restart the
  // wait, or this one would come a second early.
  EXPECT_EQ(m_db->put_code(user.id, "signup", "third", t0 + 60'000'000, cfg).value(), 0);
  EXPECT_EQ(m_db->code(user.id, "signup").value()->digest, "third");
  EXPECT_EQ(m_db->code(user.id, "signup").value()->sent_at_us, t0 + 60'000'000);
}

TEST_F(Store, EndingSessionsKeepsTheOneAsked) {
  for (const auto* sid : {"s1", "s2", "s3"}) open_session(sid);
  ASSERT_TRUE(m_db->end_sessions(user.id, "s2").ok());
  EXPECT_FALSE(m_db->session("s1").value().has_value());
  EXPECT_TRUE(m_db->session("s2").value().has_value());
  EXPECT_EQ(rotate("s3#0", 1).outcome, store::refresh_outcome::not_found)
      << "tokens go with their session";
  ASSERT_TRUE(m_db->end_sessions(user.id, "").ok());
  EXPECT_FALSE(m_db->session("s2").value().has_value());
}

}  // namespace
}  // namespace authd
