#pragma once
#include <string>

#include "auth/error.hh"
#include "config.hh"

namespace authd {

// An address the service accepts, lower-cased; an error naming what is wrong otherwise.
result<std::string> normalise_email(const std::string& email, const config& cfg);

}  // namespace authd
