/*
 * Encodes names and values byte by byte and joins them into a form body or a query, so that "&" or
 * "=" inside a value is not taken for a separator.
 */
#include "app/net/FormEncoding.h"

namespace tessaland {

namespace {

// Plain ASCII ranges, so the locale plays no part and bytes from 0x80 up are encoded.
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string formEncodeComponent(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high half comes first: "&" is 0x26 and becomes "%26".
      out += HEX[c >> 4];
      out += HEX[c & 0x0F];
    }
  }
  return out;
}

std::string formEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // After the first pair `out` holds at least "=", so even an empty name and value are followed
    // by "&".
    if (!out.empty()) out += '&';
    out += formEncodeComponent(name);
    out += '=';
    out += formEncodeComponent(value);
  }
  return out;
}

std::string withQuery(const std::string& url, const FormFields& fields) {
  if (fields.empty()) return url;
  return url + (url.find('?') == std::string::npos ? '?' : '&') + formEncode(fields);
}

}  // namespace tessaland
