#pragma once
// The REST gateway's function route (`POST /rest/v1/rpc/<name>`) as the hosted service answers
// it: which names may be called, and the status and body of a refusal. Pure, so it can be
// tested and fuzzed without a database.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace authd::cloud {

// A refusal in the gateway's shape: {"code", "details", "hint", "message"}; `code` is a
// PostgreSQL SQLSTATE for errors the database raised, "PGRST…" for the gateway's own.
struct rpc_error {
  int status = 500;
  std::string code;
  std::string message;
  std::string details;  // empty: null on the wire
  std::string hint;     // empty: null on the wire
};

nlohmann::json to_json(const rpc_error& e);

// Only plain lower-case identifiers name a function: they are quoted into the call as they
// are, so nothing else may pass.
bool plain_identifier(std::string_view name);

// The HTTP status for an error the database raised, as the hosted gateway maps SQLSTATEs; an
// insufficient privilege is 401 for a caller without a session and 403 for a signed-in one.
int status_for_sqlstate(std::string_view sqlstate, bool signed_in);

}  // namespace authd::cloud
