#pragma once
// The two keys kept in the data folder: the signing secret of access tokens (never leaves the
// folder, mode 0600) and the publishable key clients send in `apikey`.

#include <optional>
#include <string>

namespace authd::store {

struct keys {
  std::string signing_secret;   // raw bytes
  std::string publishable_key;  // sb_publishable_…
};

// Creates the folder and whichever key is missing; returns the keys already there otherwise,
// so that every call for one folder yields the same publishable key. Safe against two processes
// creating the same folder at once: a key file appears whole or not at all.
std::optional<keys> ensure_keys(const std::string& data_dir, std::string& error);

}  // namespace authd::store
