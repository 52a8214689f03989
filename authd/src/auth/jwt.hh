#pragma once
// HS256 access tokens: compact JWS with a JSON claims object.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "auth/error.hh"

namespace authd::jwt {

std::string sign(const nlohmann::json& claims, std::string_view secret);

// Checks the form, the algorithm (HS256 only: a token naming "none" or another algorithm is
// refused), the signature and `exp` against now_s; returns the claims.
result<nlohmann::json> verify(std::string_view token, std::string_view secret, std::int64_t now_s);

}  // namespace authd::jwt
