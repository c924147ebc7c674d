#pragma once
// Name-value pairs as the web service takes them: URL-encoded, in the query
// of a GET or the body of a form POST. Every request encodes through here.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaland {

// In the order given; a name may repeat.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Letters, digits and "-._~" as they are, a space as "+", every other byte
// as %XX (UTF-8 bytes one by one).
std::string formEncodeComponent(std::string_view text);

// "name=value&name=value".
std::string formEncode(const FormFields& fields);

// The address with the fields as its query, after "?" or, when the address
// already has a query, after "&". No fields: the address unchanged.
std::string withQuery(const std::string& url, const FormFields& fields);

}  // namespace tessaland
