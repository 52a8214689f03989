#pragma once
// Errors are values with a closed set of codes; nothing throws across a GLib callback or an HTTP
// handler.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace pondwise {

enum class error_code {
    asset_not_found,
    corrupt_asset,
    bad_address,
    not_loopback,
    socket_failed,
    bad_arguments,
    window_failed,
    instance_failed,
};

constexpr std::string_view to_string(error_code code) {
    switch (code) {
    case error_code::asset_not_found: return "asset not found";
    case error_code::corrupt_asset: return "embedded asset is corrupt";
    case error_code::bad_address: return "bad address";
    case error_code::not_loopback: return "not a loopback address";
    case error_code::socket_failed: return "socket error";
    case error_code::bad_arguments: return "bad arguments";
    case error_code::window_failed: return "window could not be created";
    case error_code::instance_failed: return "the data folder is held by another start that does not answer";
    }
    return "unknown error";
}

struct error {
    error_code code;
    std::string detail;

    std::string message() const {
        std::string m(to_string(code));
        if (!detail.empty()) m += ": " + detail;
        return m;
    }
};

// The value or the error, never both.
template <typename T> class result {
public:
    result(T value) : m_value(std::move(value)) {}
    result(error err) : m_value(std::move(err)) {}

    bool ok() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(m_value); }
    const T& value() const { return std::get<T>(m_value); }
    const error& err() const { return std::get<error>(m_value); }

private:
    std::variant<T, error> m_value;
};

} // namespace pondwise
