/*
 * Sets up the HTTP server and turns each request into a call on the account service or the cloud
 * database. A request first passes the pre-routing handler, which answers preflights and checks
 * the apikey; dispatch then picks the function route by prefix or looks up path and method in a
 * table. Account handlers read the body through with_body and fields and answer with reply or
 * write_error, while the function route has its own error shape. CORS headers are added last, to
 * refusals as well. The constructor only wires this up: bind must succeed before run, and stop
 * ends run from another thread.
 */
#include "http/server.hh"

#include <httplib.h>

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "auth/crypto.hh"
#include "http/request.hh"

namespace authd::http {
namespace {

using nlohmann::json;
constexpr std::string_view prefix = "/auth/v1";
// Used for a preflight that names no headers of its own.
constexpr const char* allowed_headers =
    "apikey, authorization, content-type, x-client-info, x-supabase-api-version";
constexpr const char* allowed_methods = "GET, POST, PUT, DELETE, OPTIONS";

// Picks one of three body shapes. For a 413, the older shape has 413 under "code" and the name
// under "error_code", while the 2024 shape has the name under "code" and leaves the number to the
// status line. The OAuth shape carries neither the version nor the x-sb-error-code header.
void write_error(const httplib::Request& req, httplib::Response& res, const api_error& e) {
  res.status = e.status;
  const auto code = to_string(e.code);
  json body;
  if (e.code == error_code::oauth_invalid_request) {
    body = {{"error", code}, {"error_description", e.message}};
  } else {
    res.set_header("x-sb-error-code", code);
    if (wants_2024(req.get_header_value("X-Supabase-Api-Version"))) {
      res.set_header("X-Supabase-Api-Version", "2024-01-01");
      body = {{"code", code}, {"message", e.message}};
    } else {
      body = {{"code", e.status}, {"error_code", code}, {"msg", e.message}};
    }
    // Added to both non-OAuth shapes, so clients of either version can show why a password was
    // refused.
    if (e.code == error_code::weak_password)
      body["weak_password"] = {{"reasons", e.weak_password_reasons}};
  }
  res.set_content(body.dump(), "application/json");
}

void write_json(httplib::Response& res, const json& body) {
  res.status = 200;
  res.set_content(body.dump(), "application/json");
}

using handler = std::function<void(const httplib::Request&, httplib::Response&)>;

}  // namespace

// The handlers capture `this`, and the object keeps references to cfg and accounts and a bare
// pointer to cloud. All three must outlive the server, and the server owns none of them.
server::server(const config& cfg, service::accounts& accounts, cloud::database* cloud,
               std::string publishable_key)
    : m_cfg(cfg),
      m_accounts(accounts),
      m_cloud(cloud),
      m_key(std::move(publishable_key)),
      m_svr(std::make_unique<httplib::Server>()) {
  auto& svr = *m_svr;
  const int threads = cfg.worker_threads;
  // httplib takes ownership of the pool returned here, so the bare new is not a leak. The thread
  // count is captured by value because the lambda runs later, when listening starts.
  svr.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // A larger body makes httplib set 413 by itself; the error handler below gives that answer its
  // JSON body.
  svr.set_payload_max_length(cfg.body_max_bytes);
  svr.set_keep_alive_max_count(cfg.keep_alive_max_requests);
  svr.set_keep_alive_timeout(cfg.keep_alive_idle_s);
  // The second argument is microseconds on top of the whole seconds.
  svr.set_read_timeout(cfg.read_timeout_s, 0);
  svr.set_write_timeout(cfg.write_timeout_s, 0);
  // Sends small answers at once instead of holding them back to fill a packet.
  svr.set_tcp_nodelay(true);

  // Any origin may call: the desktop web view (pondwise://localhost) and loopback test pages.
  // Nothing here rides on cookies, so no credentials are allowed.
  svr.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_header("Access-Control-Allow-Origin", "*");
    // Scripts in a browser can read only a few basic headers from another origin unless the rest
    // are named here.
    res.set_header("Access-Control-Expose-Headers", "X-Supabase-Api-Version, x-sb-error-code");
  });

  // Runs before any route. Handled ends the request with what is in `res`; Unhandled lets it go on
  // to dispatch.
  svr.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // Counted ahead of the checks, so preflights and refused requests count as activity too.
    // Relaxed order is enough, as no other data is published through the counter.
    m_requests.fetch_add(1, std::memory_order_relaxed);
    // Must come before the apikey check: a browser sends a preflight without the custom headers it
    // is asking about, so demanding the key here would block every cross-origin call that needs
    // one.
    if (req.method == "OPTIONS") {
      auto requested = req.get_header_value("Access-Control-Request-Headers");
      res.status = 200;
      // Echoes the names the browser asked for, so a client library that sends a new header needs
      // no change here.
      res.set_header("Access-Control-Allow-Headers",
                     requested.empty() ? allowed_headers : requested);
      res.set_header("Access-Control-Allow-Methods", allowed_methods);
      res.set_header("Access-Control-Max-Age", "600");
      return httplib::Server::HandlerResponse::Handled;
    }
    // Lets a probe ask without the key. Only the path is compared, so another method also passes
    // here and gets its 405 from dispatch.
    if (req.path == std::string(prefix) + "/health")
      return httplib::Server::HandlerResponse::Unhandled;
    const auto key = req.get_header_value("apikey");
    if (key.empty()) {
      write_error(req, res, make_error(error_code::no_api_key));
      return httplib::Server::HandlerResponse::Handled;
    }
    // Constant time, so the duration does not tell how much of a guessed key was right.
    if (!crypto::equal_constant_time(key, m_key)) {
      write_error(req, res, make_error(error_code::invalid_api_key));
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // Status codes httplib sets on its own (unknown path, body too large, unreadable request)
  // still get a JSON body.
  svr.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        // httplib calls this for every status of 400 and up, including those set by our own
        // handlers. Their answers already have a body and must not be replaced.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        error_code code = error_code::validation_failed;
        if (res.status == 404)
          code = error_code::not_found;
        else if (res.status == 413)
          code = error_code::request_entity_too_large;
        else if (res.status == 405)
          code = error_code::method_not_allowed;
        else if (res.status >= 500)
          code = error_code::unexpected_failure;
        auto e = make_error(code, code == error_code::validation_failed ? "Bad request" : "");
        // Keeps the status httplib chose: a 414 is reported with the general validation_failed
        // code but still goes out as 414.
        e.status = res.status;
        write_error(req, res, e);
        return httplib::Server::HandlerResponse::Handled;
      }));

  // Catches what a handler throws. The exception's text goes to the log only; the client gets a
  // general error without internal details.
  svr.set_exception_handler([](const httplib::Request& req, httplib::Response& res,
                               std::exception_ptr ep) {
    try {
      // Rethrowing is the way to get at the type and message behind an exception_ptr.
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& ex) {
      std::cerr << "pondwise-authd: " << req.method << " " << req.path << ": " << ex.what() << "\n";
    } catch (...) {
    }
    write_error(req, res, make_error(error_code::unexpected_failure));
  });

  auto reply = [](const httplib::Request& req, httplib::Response& res, const result<json>& r) {
    if (r)
      write_json(res, r.value());
    else
      write_error(req, res, r.error());
  };
  // For flows that have no data to return: success is sent as {} so that clients can still parse
  // the answer as JSON.
  auto reply_empty = [](const httplib::Request& req, httplib::Response& res,
                        const result<nothing>& r) {
    if (r)
      write_json(res, json::object());
    else
      write_error(req, res, r.error());
  };
  // Runs `fn` with the parsed body, or answers with why the body cannot be read.
  auto with_body = [this](const httplib::Request& req, httplib::Response& res,
                          const std::function<void(fields&)>& fn) {
    auto body = parse_body(req.body, m_cfg.json_max_depth);
    if (!body) return write_error(req, res, body.error());
    // `f` refers to the local `body`, so `fn` must finish its work before it returns and keep no
    // reference to the fields.
    fields f{body.value(), std::nullopt};
    fn(f);
  };

  // Path first, then method. The two levels let dispatch tell an unknown path (404) from a known
  // path with the wrong method (405).
  std::map<std::string, std::map<std::string, handler>> routes;
  const std::string p(prefix);

  routes[p + "/health"]["GET"] = [](const httplib::Request&, httplib::Response& res) {
    write_json(res, {{"name", "pondwise-authd"},
                     {"version", "0.1.0"},
                     {"description", "Local account service for Pondwise"}});
  };
  // Only mailer_autoconfirm follows the configuration; the other values are fixed.
  routes[p + "/settings"]["GET"] = [this](const httplib::Request&, httplib::Response& res) {
    write_json(res, {{"external", {{"email", true}, {"phone", false}, {"anonymous_users", false}}},
                     {"disable_signup", false},
                     {"mailer_autoconfirm", m_cfg.autoconfirm},
                     {"phone_autoconfirm", false},
                     {"sms_provider", ""},
                     {"saml_enabled", false}});
  };
  // Tokens are HS256, whose key is never published.
  routes[p + "/.well-known/jwks.json"]["GET"] = [](const httplib::Request&,
                                                   httplib::Response& res) {
    res.set_header("Cache-Control", "public, max-age=600");
    // An empty set is still a valid answer for clients that look for public keys.
    write_json(res, {{"keys", json::array()}});
  };

  // The helpers are locals of this constructor, so route handlers copy them with [=]; a reference
  // would dangle once the constructor returns. The inner [&] is fine because with_body calls it
  // before returning.
  routes[p + "/signup"]["POST"] = [=, this](const httplib::Request& req, httplib::Response& res) {
    with_body(req, res, [&](fields& f) {
      service::signup_request r;
      r.email = f.text("email");
      r.phone = f.text("phone");
      r.password = f.text("password");
      auto data = f.object("data");
      // After the first malformed field the remaining reads return empty values, so one check
      // after the last read is enough, but it must come before any value is used.
      if (f.error) return write_error(req, res, *f.error);
      // An absent or null "data" arrives as JSON null and is turned into {}.
      r.data = data.is_object() ? data : json::object();
      reply(req, res, m_accounts.signup(r));
    });
  };

  routes[p + "/token"]["POST"] = [=, this](const httplib::Request& req, httplib::Response& res) {
    const auto grant = req.get_param_value("grant_type");
    // Tested before the body is read, so a wrong grant type gets this answer whatever the body
    // holds.
    if (grant != "password" && grant != "refresh_token")
      return write_error(req, res,
                         make_error(error_code::invalid_credentials, "unsupported_grant_type"));
    with_body(req, res, [&](fields& f) {
      if (grant == "password") {
        auto email = f.text("email");
        auto phone = f.text("phone");
        auto password = f.text("password");
        if (f.error) return write_error(req, res, *f.error);
        return reply(req, res, m_accounts.sign_in(email, phone, password));
      }
      auto token = f.text("refresh_token");
      if (f.error) return write_error(req, res, *f.error);
      reply(req, res, m_accounts.refresh(token));
    });
  };

  routes[p + "/verify"]["POST"] = [=, this](const httplib::Request& req, httplib::Response& res) {
    with_body(req, res, [&](fields& f) {
      service::verify_request r;
      r.email = f.text("email");
      r.token = f.text("token");
      r.token_hash = f.text("token_hash");
      r.type = f.text("type");
      if (f.error) return write_error(req, res, *f.error);
      reply(req, res, m_accounts.verify(r));
    });
  };

  routes[p + "/resend"]["POST"] = [=, this](const httplib::Request& req, httplib::Response& res) {
    with_body(req, res, [&](fields& f) {
      auto email = f.text("email");
      auto type = f.text("type");
      if (f.error) return write_error(req, res, *f.error);
      reply_empty(req, res, m_accounts.resend(email, type));
    });
  };

  routes[p + "/recover"]["POST"] = [=, this](const httplib::Request& req, httplib::Response& res) {
    with_body(req, res, [&](fields& f) {
      auto email = f.text("email");
      if (f.error) return write_error(req, res, *f.error);
      reply_empty(req, res, m_accounts.recover(email));
    });
  };

  routes[p + "/user"]["GET"] = [=, this](const httplib::Request& req, httplib::Response& res) {
    auto who = m_accounts.authenticate(req.get_header_value("Authorization"));
    if (!who) return write_error(req, res, who.error());
    write_json(res, m_accounts.user_json(who->user));
  };

  routes[p + "/user"]["PUT"] = [=, this](const httplib::Request& req, httplib::Response& res) {
    // The session is checked before the body, so a caller without one learns nothing about the
    // body's faults.
    auto who = m_accounts.authenticate(req.get_header_value("Authorization"));
    if (!who) return write_error(req, res, who.error());
    with_body(req, res, [&](fields& f) {
      service::user_update u;
      // maybe_text keeps "not sent" apart from "sent as empty", which plain text() would merge.
      // `data` likewise stays null when absent, unlike in signup.
      u.password = f.maybe_text("password");
      u.email = f.maybe_text("email");
      u.data = f.object("data");
      if (f.error) return write_error(req, res, *f.error);
      reply(req, res, m_accounts.update_user(who.value(), u));
    });
  };

  routes[p + "/logout"]["POST"] = [=, this](const httplib::Request& req, httplib::Response& res) {
    auto who = m_accounts.authenticate(req.get_header_value("Authorization"));
    if (!who) return write_error(req, res, who.error());
    // A missing scope parameter is passed on as an empty string.
    auto done = m_accounts.logout(who.value(), req.get_param_value("scope"));
    if (!done) return write_error(req, res, done.error());
    // 204 means success without content, so no body is set.
    res.status = 204;
  };

  // The gateway's function route. The session token is checked as for /auth/v1/user; a request
  // without one (or with only the project key) runs as `anon`, which may call nothing of ours.
  const std::string rpc_prefix = "/rest/v1/rpc/";
  auto rpc = [this](const std::string& function, const httplib::Request& req,
                    httplib::Response& res) {
    // Errors on this route use the REST gateway's shape with PGRST codes, not the one write_error
    // produces.
    auto refuse = [&](const cloud::rpc_error& e) {
      res.status = e.status;
      res.set_content(cloud::to_json(e).dump(), "application/json; charset=utf-8");
    };
    if (req.method != "POST") {
      res.set_header("Allow", "POST");
      return refuse({405, "PGRST117", "Unsupported HTTP method: " + req.method, "", ""});
    }
    const auto profile = req.get_header_value("Content-Profile");
    if (!profile.empty() && profile != "public")
      return refuse({406, "PGRST106", "Invalid schema: " + profile,
                     "Only the following schemas are exposed: public", ""});
    // Stays null unless a session token is verified below; null claims are what mark the call as
    // anonymous.
    nlohmann::json claims;
    const auto authorization = req.get_header_value("Authorization");
    // Client libraries send the project key as the bearer token when nobody is signed in. It is
    // not a session token, so it must not reach authenticate, which would turn an anonymous call
    // into a 401.
    const bool project_key_only = authorization.empty() ||
                                  crypto::equal_constant_time(authorization, "Bearer " + m_key);
    if (!project_key_only) {
      auto who = m_accounts.authenticate(authorization);
      if (!who) {
        // Told apart by the wording of the message, so the word "expired" in the account service's
        // error is part of this contract.
        const bool expired = who.error().message.find("expired") != std::string::npos;
        res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        return refuse({401, expired ? "PGRST303" : "PGRST301",
                       expired ? "JWT expired" : who.error().message, "", ""});
      }
      claims = who->claims;
    }
    // The name is whatever follows the prefix in the path, slashes included. One that is not a
    // plain identifier is answered like a function that does not exist and never reaches the
    // database.
    if (!cloud::plain_identifier(function))
      return refuse({404, "PGRST202",
                     "Could not find the function public." + function + " in the schema cache",
                     "", ""});
    // The body is checked but not parsed into a document, since the original text is what gets
    // passed on. Any JSON value will do here, not just an object; an empty body counts as invalid.
    switch (check_json(req.body, m_cfg.json_max_depth)) {
      case json_fault::none:
        break;
      case json_fault::too_deep:
        return refuse({400, "PGRST102", "Empty or invalid json",
                       "Arrays and objects nest deeper than " +
                           std::to_string(m_cfg.json_max_depth) + " levels",
                       ""});
      case json_fault::nul:
        return refuse({400, "PGRST102", "Empty or invalid json",
                       "A text holds the character U+0000, which the database cannot store", ""});
      case json_fault::invalid:
        return refuse({400, "PGRST102", "Empty or invalid json", "", ""});
    }
    // Tested last, so a faulty request gets its own error even when no database is configured.
    if (!m_cloud)
      return refuse({503, "PGRST000", "No database is set up behind this gateway",
                     "Start pondwise-authd with --cloud-db or PONDWISE_CLOUD_DB", ""});
    auto answer = m_cloud->call(function, claims, req.body);
    res.status = answer.status;
    res.set_content(answer.body, "application/json; charset=utf-8");
  };

  // Takes the table over by move, so every route must be registered above this point. From here on
  // it is only read, which lets the worker threads share it without a lock.
  auto dispatch = [routes = std::move(routes), rpc, rpc_prefix](const httplib::Request& req,
                                                                 httplib::Response& res) {
    if (req.path.starts_with(rpc_prefix))
      return rpc(req.path.substr(rpc_prefix.size()), req, res);
    const auto path = routes.find(req.path);
    if (path == routes.end())
      return write_error(req, res, make_error(error_code::not_found, "Not found: " + req.path));
    // httplib sends HEAD through the GET handlers and leaves the body out of the answer, so a GET
    // entry serves both.
    const auto method = req.method == "HEAD" ? std::string("GET") : req.method;
    const auto h = path->second.find(method);
    if (h == path->second.end()) {
      std::string allow;
      // Joins the known methods in map order: DELETE on /auth/v1/user yields "GET, PUT".
      for (const auto& [m, _] : path->second) allow += (allow.empty() ? "" : ", ") + m;
      res.set_header("Allow", allow);
      return write_error(req, res,
                         make_error(error_code::method_not_allowed,
                                    "Method " + req.method + " is not allowed here"));
    }
    h->second(req, res);
  };
  // One catch-all for each method leaves the choice to dispatch, so unknown paths and wrong
  // methods get our error bodies.
  svr.Get(".*", dispatch);
  svr.Post(".*", dispatch);
  svr.Put(".*", dispatch);
  svr.Delete(".*", dispatch);
  svr.Patch(".*", dispatch);
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// full type to delete it.
server::~server() = default;

bool server::bind(std::string& error) {
  if (!m_svr->bind_to_port(m_cfg.listen_host, m_cfg.listen_port)) {
    error = "cannot listen on " + m_cfg.listen_host + ":" + std::to_string(m_cfg.listen_port);
    return false;
  }
  return true;
}

// Blocks the calling thread until the server ends; false means that listening failed.
bool server::run() { return m_svr->listen_after_bind(); }

void server::stop() { m_svr->stop(); }

}  // namespace authd::http
