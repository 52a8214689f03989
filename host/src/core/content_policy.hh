#pragma once
// The entry page carries its content security policy in a <meta http-equiv> element, written when
// the bundle is built (it names the auth service's address). Over HTTP the same policy goes out as
// a header too, with what only a header can say: that no other page may frame this one.
#include <string>
#include <string_view>

namespace pondwise {

// The policy of the page's <meta http-equiv="Content-Security-Policy">, with frame-ancestors
// 'none' added, ready for a header (never holding a line break); empty when the page has none.
std::string content_policy_header(std::string_view html);

} // namespace pondwise
