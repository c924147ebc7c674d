/*
 * Pins the exact output of the Base64 encoder and of the form and query encoding, as plain
 * functions checked against tables of input and expected text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/net/Base64.h"
#include "app/net/FormEncoding.h"

namespace tessaland {
namespace {

TEST(Base64Test, KnownVectors) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Inputs of one, two and three bytes cover both paddings and none: "f" is 0x66, whose bits split
  // into 25 and 32, hence Zg and two = signs. Inputs with zero bytes need an explicit length, or
  // the string would end at the first one.
  const std::vector<Case> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      // The two letters past the alphabet, and bytes with the high bit set.
      {std::string("\xFB\xEF\xBE", 3), "++++"},
      {std::string("\xFF\xFF\xFF", 3), "////"},
      {std::string("\x00\x00", 2), "AAA="},
      {std::string("\x89PNG\r\n\x1A\n", 8), "iVBORw0KGgo="},
  };
  for (const Case& c : cases) EXPECT_EQ(base64Encode(c.in), c.out) << c.out;
}

TEST(Base64Test, ByteSpanAndTextAgree) {
  // Values from 128 up would turn negative as signed chars, so the text version has to read them
  // as unsigned to agree.
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 253, 254, 255, 128};
  EXPECT_EQ(base64Encode(bytes), base64Encode(std::string(bytes.begin(), bytes.end())));
  EXPECT_EQ(base64Encode(bytes), "AAEC/f7/gA==");
}

TEST(FormEncodingTest, ComponentEscapesEverythingButUnreserved) {
  struct Case {
    std::string in;
    std::string out;
  };
  // A space becomes +, so a real + has to become %2B. Text outside ASCII is escaped byte by byte:
  // é gives two escapes.
  const std::vector<Case> cases = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a+b"},
      {"1+1=2&x", "1%2B1%3D2%26x"},
      {"line\nnext\r", "line%0Anext%0D"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"/?#%", "%2F%3F%23%25"},
  };
  for (const Case& c : cases) EXPECT_EQ(formEncodeComponent(c.in), c.out) << c.in;
}

// An address that already has a ? gets its fields after &, and without fields it stays unchanged.
// An empty value keeps its name and the = sign.
TEST(FormEncodingTest, FieldsKeepTheirOrderAndQueryJoinsTheAddress) {
  const FormFields fields = {{"username", "ann b"}, {"gameID", "tessaland"}, {"e", ""}};
  EXPECT_EQ(formEncode(fields), "username=ann+b&gameID=tessaland&e=");
  EXPECT_EQ(withQuery("http://h/p", fields), "http://h/p?username=ann+b&gameID=tessaland&e=");
  EXPECT_EQ(withQuery("http://h/p?x=1", {{"y", "2"}}), "http://h/p?x=1&y=2");
  EXPECT_EQ(withQuery("http://h/p", {}), "http://h/p");
}

}  // namespace
}  // namespace tessaland
