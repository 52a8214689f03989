/*
 * Turns account requests into JSON replies, keeping users, codes and sessions in the database and
 * handing codes to the outbox. Sign-in, code verification and sign-up with autoconfirm go through
 * prepare_session, which builds a session and its first refresh token in memory; the database
 * saves them in one transaction, and session_json then signs the access token. Refresh swaps the
 * token in the database and reads session and user back. Update and logout take the caller that
 * authenticate built from a bearer token. One secret signs access tokens and keys both refresh
 * tokens and code digests.
 */
#include "service/accounts.hh"

#include <algorithm>
#include <cctype>

#include "auth/codes.hh"
#include "auth/crypto.hh"
#include "auth/email.hh"
#include "auth/jwt.hh"
#include "auth/password.hh"
#include "auth/time.hh"

namespace authd::service {
namespace {

using nlohmann::json;

json maybe_time(const std::optional<std::int64_t>& us) {
  return us ? json(rfc3339(*us)) : json(nullptr);
}

// Text that does not parse, an array and a stored null all come out as an empty object, so callers
// can set keys on the result without checking it.
json parse_metadata(const std::string& text) {
  auto j = json::parse(text, nullptr, false);
  return j.is_object() ? j : json::object();
}

}  // namespace

// The slot count is clamped to what the semaphore type can hold: a setting of 0 gives 1, since
// zero slots would block the first hash forever, and 200 gives 64.
accounts::accounts(const config& cfg, store::database& db, store::outbox& mail, std::string secret,
                   std::string issuer)
    : m_cfg(cfg),
      m_db(db),
      m_mail(mail),
      m_secret(std::move(secret)),
      m_issuer(std::move(issuer)),
      m_hash_slots(std::make_unique<std::counting_semaphore<64>>(
          std::clamp(cfg.concurrent_password_hashes, 1, 64))) {
  auto decoy = password::hash(crypto::random_alnum(16));
  if (decoy) m_decoy_hash = decoy.value();
}

// The token is computed, not drawn at random: the same session and generation give the same
// string, so database::rotate can hand out a successor again without storing it. If the message
// layout changed, rebuilt tokens would miss their stored digests.
std::string accounts::refresh_token(const std::string& session_id, std::int64_t generation) const {
  return crypto::base64url_encode(
      crypto::hmac_sha256(m_secret, "refresh\n" + session_id + "\n" + std::to_string(generation)));
}

// Blocks the calling thread until a slot is free. The slots are shared with check_password, so
// together they bound how many hashes and checks run at once.
result<std::string> accounts::hash_password(const std::string& pw) {
  m_hash_slots->acquire();
  auto h = password::hash(pw);
  m_hash_slots->release();
  return h;
}

bool accounts::check_password(const std::string& stored_hash, const std::string& pw) {
  m_hash_slots->acquire();
  const bool ok = password::verify(stored_hash, pw);
  m_hash_slots->release();
  return ok;
}

// Storage has no identity record: the single identity is rebuilt from the user row on each call.
// The password hash stays out of the reply.
json accounts::user_json(const store::user_row& u) const {
  auto meta = parse_metadata(u.user_metadata);
  const bool confirmed = u.email_confirmed_at.has_value();
  json identity_data = {
      {"sub", u.id}, {"email", u.email}, {"email_verified", confirmed}, {"phone_verified", false}};
  json identity = {{"identity_id", u.identity_id},
                   {"id", u.id},
                   {"user_id", u.id},
                   {"identity_data", identity_data},
                   {"provider", "email"},
                   {"last_sign_in_at", rfc3339(u.created_at)},
                   {"created_at", rfc3339(u.created_at)},
                   {"updated_at", rfc3339(u.updated_at)},
                   {"email", u.email}};
  json j = {{"id", u.id},
            {"aud", "authenticated"},
            {"role", "authenticated"},
            {"email", u.email},
            {"phone", ""},
            {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
            {"user_metadata", meta},
            {"identities", json::array({identity})},
            {"created_at", rfc3339(u.created_at)},
            {"updated_at", rfc3339(u.updated_at)},
            {"is_anonymous", false}};
  // Absent rather than null, as the hosted service leaves them out.
  if (u.email_confirmed_at) {
    j["email_confirmed_at"] = maybe_time(u.email_confirmed_at);
    j["confirmed_at"] = maybe_time(u.email_confirmed_at);
  }
  if (u.confirmation_sent_at) j["confirmation_sent_at"] = maybe_time(u.confirmation_sent_at);
  if (u.recovery_sent_at) j["recovery_sent_at"] = maybe_time(u.recovery_sent_at);
  if (u.last_sign_in_at) j["last_sign_in_at"] = maybe_time(u.last_sign_in_at);
  return j;
}

// The access token and the reply share one expiry in whole seconds: at second 1000 with a lifetime
// of 3600, `exp` and `expires_at` are both 4600. Nothing is saved here, so the session has to be
// stored first, or authenticate would find no row for the `session_id` claim.
json accounts::session_json(const store::user_row& u, const store::session_row& s,
                            const std::string& refresh_token) const {
  const std::int64_t now_s = now_us() / 1000000;
  const std::int64_t exp = now_s + m_cfg.access_token_ttl_s;
  json claims = {{"iss", m_issuer},
                 {"sub", u.id},
                 {"aud", "authenticated"},
                 {"exp", exp},
                 {"iat", now_s},
                 {"email", u.email},
                 {"phone", ""},
                 {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
                 {"user_metadata", parse_metadata(u.user_metadata)},
                 {"role", "authenticated"},
                 {"aal", "aal1"},
                 {"amr", json::parse(s.amr, nullptr, false)},
                 {"session_id", s.id},
                 {"is_anonymous", false}};
  return {{"access_token", jwt::sign(claims, m_secret)},
          {"token_type", "bearer"},
          {"expires_in", m_cfg.access_token_ttl_s},
          {"expires_at", exp},
          {"refresh_token", refresh_token},
          {"user", user_json(u)}};
}

// Touches no storage, so the caller can save the changed user, the session and the token digest in
// one transaction. `confirm` sets the confirmation time on an unconfirmed user and leaves an
// earlier one alone.
accounts::fresh_session accounts::prepare_session(store::user_row user, const std::string& method,
                                                  bool confirm, std::int64_t now) const {
  if (confirm && !user.email_confirmed_at) {
    user.email_confirmed_at = now;
    auto meta = parse_metadata(user.user_metadata);
    meta["email_verified"] = true;
    user.user_metadata = meta.dump();
  }
  user.last_sign_in_at = now;
  user.updated_at = now;
  store::session_row s{crypto::random_uuid(), user.id,
                       json::array({{{"method", method}, {"timestamp", now / 1000000}}}).dump(),
                       now};
  // Generation 0 has to match the column default that insert_session relies on, as rotate derives
  // the successor from the stored number.
  auto token = refresh_token(s.id, 0);
  return {std::move(user), std::move(s), std::move(token)};
}

// The reply is built after the save succeeds, so no tokens go out for a session that was not
// stored.
result<json> accounts::open_session(store::user_row user, const std::string& method,
                                    bool confirm_now) {
  const auto fresh = prepare_session(std::move(user), method, confirm_now, now_us());
  auto saved =
      m_db.create_session(fresh.session, store::token_digest(fresh.refresh_token), fresh.user);
  if (!saved) return saved.error();
  return session_json(fresh.user, fresh.session, fresh.refresh_token);
}

// put_code answers 0 when it stored the digest, or the seconds left to wait, in which case nothing
// is sent. Storing comes before mailing so that a code that goes out can be redeemed.
result<nothing> accounts::send_code(const store::user_row& u, const std::string& type) {
  const auto now = now_us();
  const auto code = codes::generate();
  auto stored = m_db.put_code(u.id, type, codes::digest(m_secret, u.id, type, code), now, m_cfg);
  if (!stored) return stored.error();
  if (stored.value() > 0)
    return make_error(error_code::over_email_send_rate_limit,
                      "For security purposes, you can only request this after " +
                          std::to_string(stored.value()) + " seconds.");
  return m_mail.send(u.email, type, code, rfc3339(now));
}

// Input checks run first, then the address decides the branch: a confirmed account, an unconfirmed
// one, or none. `retrying` marks the second pass after a lost insert race.
result<json> accounts::signup(const signup_request& r, bool retrying) {
  if (r.email.empty() && r.phone.empty())
    return make_error(error_code::anonymous_provider_disabled);
  if (r.password.empty())
    return make_error(error_code::validation_failed, "Signup requires a valid password");
  if (auto weak = password::check_new(r.password, m_cfg)) return *weak;
  if (!r.phone.empty() && !r.email.empty())
    return make_error(error_code::validation_failed,
                      "Only an email address or phone number should be provided on signup.");
  if (!r.phone.empty()) return make_error(error_code::phone_provider_disabled);
  auto email = normalise_email(r.email, m_cfg);
  if (!email) return email.error();

  auto existing = m_db.user_by_email(email.value());
  if (!existing) return existing.error();
  const auto now = now_us();

  if (auto& found = existing.value()) {
    if (found->email_confirmed_at) {
      if (m_cfg.autoconfirm) return make_error(error_code::user_already_exists);
      // Same answer shape as a fresh sign-up, so the reply does not tell whether the address
      // has an account; the tell-tale empty `identities` is what the hosted service sends too.
      store::user_row fake;
      // A random id and the submitted metadata are used, so nothing from the stored row reaches
      // the reply. confirmation_sent_at is filled because a real new sign-up reports it too.
      fake.id = crypto::random_uuid();
      fake.email = email.value();
      fake.user_metadata = r.data.dump();
      fake.created_at = fake.updated_at = now;
      fake.confirmation_sent_at = now;
      auto j = user_json(fake);
      j["role"] = "";
      j["identities"] = json::array();
      return j;
    }
    // The account was never confirmed, so the new password and metadata replace the old ones. The
    // changes sit in `found` until open_session writes the user together with the session.
    if (m_cfg.autoconfirm) {
      auto hashed = hash_password(r.password);
      if (!hashed) return hashed.error();
      found->password_hash = hashed.value();
      found->user_metadata = r.data.dump();
      return open_session(*found, "password", true);
    }
    // Not confirmed yet: the stored account stays as it is, only a new code goes out.
    auto sent = send_code(*found, "signup");
    if (!sent) return sent.error();
    // put_code changed confirmation_sent_at in the database, not in `found`, so the row is read
    // again for the reply.
    auto reread = m_db.user_by_id(found->id);
    if (!reread || !reread.value()) return make_error(error_code::unexpected_failure);
    return user_json(*reread.value());
  }

  auto hashed = hash_password(r.password);
  if (!hashed) return hashed.error();
  store::user_row u;
  u.id = crypto::random_uuid();
  u.identity_id = crypto::random_uuid();
  u.email = email.value();
  u.password_hash = hashed.value();
  u.user_metadata = r.data.dump();
  u.created_at = u.updated_at = now;
  // The lookup above and this insert are separate database calls, so the unique email column
  // decides between simultaneous sign-ups. The second pass then finds the winner's row by address,
  // and `retrying` stops the recursion if the conflict persists.
  auto inserted = m_db.insert_user(u);
  if (!inserted) {
    // Another sign-up of the same address won the race: answer as for an existing account.
    if (inserted.error().code == error_code::user_already_exists && !retrying)
      return signup(r, true);
    return inserted.error();
  }
  if (m_cfg.autoconfirm) return open_session(u, "password", true);
  auto sent = send_code(u, "signup");
  if (!sent) return sent.error();
  u.confirmation_sent_at = now;
  return user_json(u);
}

// A phone number, a malformed address, an unknown address and a wrong password get the same
// invalid_credentials error, so the reply does not say which part failed.
result<json> accounts::sign_in(const std::string& email_in, const std::string& phone,
                               const std::string& pw) {
  if (email_in.empty() && phone.empty())
    return make_error(error_code::validation_failed, "missing email or phone");
  if (!email_in.empty() && !phone.empty())
    return make_error(error_code::validation_failed,
                      "Only an email address or phone number should be provided on login.");
  if (email_in.empty()) return make_error(error_code::invalid_credentials);
  auto email = normalise_email(email_in, m_cfg);
  if (!email) return make_error(error_code::invalid_credentials);
  auto found = m_db.user_by_email(email.value());
  if (!found) return found.error();
  if (!found.value()) {
    check_password(m_decoy_hash, pw);
    return make_error(error_code::invalid_credentials);
  }
  auto user = *found.value();
  if (!check_password(user.password_hash, pw)) return make_error(error_code::invalid_credentials);
  // Checked after the password, so only someone who knows it learns that the account is
  // unconfirmed.
  if (!user.email_confirmed_at) return make_error(error_code::email_not_confirmed);
  return open_session(user, "password", false);
}

// rotate checks and swaps the token in one transaction; session and user are then read back for a
// new access token. The swap is already saved by then, so an error below leaves the presented
// token spent.
result<json> accounts::refresh(const std::string& presented) {
  if (presented.empty()) return make_error(error_code::oauth_invalid_request);
  // The window is converted to microseconds to match now_us: 10 seconds is passed as 10000000. The
  // callback supplies the token text because the secret is kept here; it runs under the database
  // lock and must not call m_db.
  auto rotated = m_db.rotate(presented, now_us(), m_cfg.refresh_reuse_window_s * 1000000,
                             [this](const std::string& sid, std::int64_t generation) {
                               return refresh_token(sid, generation);
                             });
  if (!rotated) return rotated.error();
  switch (rotated->outcome) {
    case store::refresh_outcome::not_found:
      return make_error(error_code::refresh_token_not_found);
    case store::refresh_outcome::reused:
      return make_error(error_code::refresh_token_already_used);
    case store::refresh_outcome::rotated:
      break;
  }
  auto session = m_db.session(rotated->session_id);
  if (!session) return session.error();
  if (!session.value()) {
    auto e =
        make_error(error_code::session_not_found, "Invalid Refresh Token: No Valid Session Found");
    e.status = 400;
    return e;
  }
  auto user = m_db.user_by_id(session.value()->user_id);
  if (!user) return user.error();
  if (!user.value()) return make_error(error_code::refresh_token_not_found);
  return session_json(*user.value(), *session.value(), rotated->token);
}

// Tries the code against the stored codes that the requested type allows and turns the first match
// into a confirmed user with a new session. Unknown users, missing codes, wrong codes and stale
// ones get the same `expired` answer.
result<json> accounts::verify(const verify_request& r) {
  if (r.type.empty())
    return make_error(error_code::validation_failed, "Verify requires a verification type");
  if (r.token.empty() == r.token_hash.empty())
    return make_error(error_code::validation_failed,
                      "Verify requires either a token or a token hash");
  static const std::vector<std::string> known = {
      "signup", "invite", "magiclink", "recovery", "email_change", "email", "sms", "phone_change"};
  if (std::find(known.begin(), known.end(), r.type) == known.end())
    return make_error(error_code::validation_failed, "Unsupported verification type");
  // Only codes are ever sent from here, never links.
  if (!r.token_hash.empty())
    return make_error(error_code::otp_expired, "Email link is invalid or has expired");
  const auto expired = make_error(error_code::otp_expired);
  if (r.email.empty()) return expired;
  auto email = normalise_email(r.email, m_cfg);
  if (!email) {
    auto e = make_error(error_code::validation_failed, "Invalid email format");
    e.status = 422;
    return e;
  }
  // `email` covers both purposes that codes are mailed for. Types that are known but not issued
  // here, such as `magiclink`, end as expired rather than as unsupported.
  std::vector<std::string> types;
  if (r.type == "signup")
    types = {"signup"};
  else if (r.type == "email")
    types = {"signup", "recovery"};
  else if (r.type == "recovery")
    types = {"recovery"};
  else
    return expired;

  auto found = m_db.user_by_email(email.value());
  if (!found) return found.error();
  if (!found.value()) return expired;
  auto user = *found.value();
  const auto now = now_us();
  for (const auto& type : types) {
    auto stored = m_db.code(user.id, type);
    if (!stored) return stored.error();
    if (!stored.value()) continue;
    const auto digest = codes::digest(m_secret, user.id, type, r.token);
    switch (codes::judge(*stored.value(), digest, now, m_cfg)) {
      // With type `email` and two pending codes, a token can be judged against both, so one wrong
      // entry may add a try to each.
      case codes::verdict::wrong: {
        auto counted = m_db.count_wrong_try(user.id, type, m_cfg.code_max_wrong_tries);
        if (!counted) return counted.error();
        continue;
      }
      case codes::verdict::expired:
      case codes::verdict::exhausted:
        continue;
      case codes::verdict::accepted:
        break;
    }
    // Either purpose proves the address belongs to the caller, so both confirm it.
    const auto fresh = prepare_session(user, "otp", true, now);
    // The code was judged from an earlier read, so redeem_code matches the digest again inside its
    // transaction, where it also saves the user, session and token digest.
    auto redeemed = m_db.redeem_code(type, digest, fresh.user, fresh.session,
                                     store::token_digest(fresh.refresh_token));
    if (!redeemed) return redeemed.error();
    if (!redeemed.value()) return expired;  // spent by a concurrent request
    return session_json(fresh.user, fresh.session, fresh.refresh_token);
  }
  return expired;
}

result<nothing> accounts::resend(const std::string& email_in, const std::string& type) {
  if (type != "signup" && type != "email_change" && type != "sms" && type != "phone_change")
    return make_error(error_code::validation_failed,
                      "Missing one of these types: signup, email_change, sms, phone_change");
  if (type != "signup") return nothing{};  // no address or phone change is ever pending here
  if (email_in.empty())
    return make_error(error_code::validation_failed, "Type provided requires an email address");
  auto email = normalise_email(email_in, m_cfg);
  if (!email) return email.error();
  auto found = m_db.user_by_email(email.value());
  if (!found) return found.error();
  // An unknown address and an already confirmed one get the same success as a sent code, without
  // anything going out.
  if (!found.value() || found.value()->email_confirmed_at) return nothing{};
  return send_code(*found.value(), "signup");
}

result<nothing> accounts::recover(const std::string& email_in) {
  if (email_in.empty())
    return make_error(error_code::validation_failed, "Password recovery requires an email");
  auto email = normalise_email(email_in, m_cfg);
  if (!email) return email.error();
  auto found = m_db.user_by_email(email.value());
  if (!found) return found.error();
  // An unknown address looks like success here too. Unconfirmed accounts are let through, because
  // redeeming a recovery code also confirms the address.
  if (!found.value()) return nothing{};
  return send_code(*found.value(), "recovery");
}

// A valid signature is not enough: the session named in the token must still exist and belong to
// `sub`, so signing out cuts off access tokens that have not expired yet. A token without a
// `session_id` claim skips that check and leaves session_id empty.
result<caller> accounts::authenticate(const std::string& header) {
  constexpr std::string_view prefix = "bearer ";
  // The length test rejects a prefix with no token and keeps std::equal from reading past a short
  // header. Only the header side is lowered, so the prefix has to stay in lower case.
  if (header.size() <= prefix.size() ||
      !std::equal(prefix.begin(), prefix.end(), header.begin(),
                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
    return make_error(error_code::no_authorization);
  auto claims =
      jwt::verify(std::string_view(header).substr(prefix.size()), m_secret, now_us() / 1000000);
  if (!claims) return claims.error();
  const auto sub = claims.value()["sub"].get<std::string>();
  caller c;
  c.claims = claims.value();
  if (auto sid = claims.value().find("session_id");
      sid != claims.value().end() && sid->is_string()) {
    auto session = m_db.session(sid->get<std::string>());
    if (!session) return session.error();
    if (!session.value() || session.value()->user_id != sub)
      return make_error(error_code::session_not_found);
    c.session_id = session.value()->id;
  }
  auto user = m_db.user_by_id(sub);
  if (!user) return user.error();
  if (!user.value()) return make_error(error_code::user_not_found);
  c.user = *user.value();
  return c;
}

// Works on a copy of the row that authenticate loaded and saves once at the end, so an error on
// the way leaves the account unchanged.
result<json> accounts::update_user(const caller& c, const user_update& up) {
  auto user = c.user;
  if (up.email && !up.email->empty()) {
    auto email = normalise_email(*up.email, m_cfg);
    if (!email) return email.error();
    if (email.value() != user.email)
      return make_error(error_code::validation_failed,
                        "Changing the email address is not supported by this service");
  }
  bool password_changed = false;
  if (up.password) {
    if (auto weak = password::check_new(*up.password, m_cfg)) return *weak;
    if (check_password(user.password_hash, *up.password))
      return make_error(error_code::same_password);
    auto hashed = hash_password(*up.password);
    if (!hashed) return hashed.error();
    user.password_hash = hashed.value();
    password_changed = true;
  }
  // Merges top-level keys: {"a":1,"b":2} updated with {"a":null,"c":3} becomes {"b":2,"c":3}. A
  // nested object replaces the old value as a whole.
  if (up.data.is_object()) {
    auto meta = parse_metadata(user.user_metadata);
    for (const auto& [key, value] : up.data.items()) {
      if (value.is_null())
        meta.erase(key);
      else
        meta[key] = value;
    }
    user.user_metadata = meta.dump();
  }
  user.updated_at = now_us();
  // A new password ends every other session: whoever held the old one is signed out.
  auto saved = password_changed ? m_db.update_user_ending_sessions(user, c.session_id)
                                : m_db.update_user(user);
  if (!saved) return saved.error();
  return user_json(user);
}

// Ends sessions by deleting their rows, which makes authenticate refuse access tokens tied to
// them. An absent scope means global; `others` spares the caller's session, and `local` without a
// session succeeds with nothing to do.
result<nothing> accounts::logout(const caller& c, const std::string& scope) {
  if (scope.empty() || scope == "global") return m_db.end_sessions(c.user.id, "");
  if (scope == "local")
    return c.session_id.empty() ? result<nothing>(nothing{}) : m_db.end_session(c.session_id);
  if (scope == "others") return m_db.end_sessions(c.user.id, c.session_id);
  return make_error(error_code::validation_failed, "Unsupported logout scope \"" + scope + "\"");
}

}  // namespace authd::service
