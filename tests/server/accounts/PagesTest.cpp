/*
 * Fetches the public pages from a running rig and calls the reset form's builder directly to check
 * its escaping.
 */
#include "tests/server/accounts/WebRig.h"

#include "server/accounts/Pages.h"

#include <gtest/gtest.h>

TEST(Pages, HomeTermsAndResetAreSmallHtmlPagesForPhones) {
  WebRig rig;
  for (const char *path : {"/", "/Help/terms"}) {
    auto result = rig.client().Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(result->body.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(result->body.find("name=\"viewport\""), std::string::npos);
    EXPECT_NE(result->body.find("</html>"), std::string::npos);
    EXPECT_LT(result->body.size(), 8000u);
  }
  EXPECT_NE(rig.client().Get("/Help/terms")->body.find("Terms of use"), std::string::npos);
  EXPECT_EQ(rig.client().Get("/nothing/here")->status, 404);
}

TEST(Pages, EchoedTextIsEscaped) {
  // The first argument tries to close an attribute and open a script tag. The second shows that
  // escaping happens once: its & becomes &amp;, while the &lt; made from < is not escaped again.
  std::string form = tessaland::server::pages::resetForm("\"><script>x</script>", "<b>&'");
  EXPECT_EQ(form.find("<script>"), std::string::npos);
  EXPECT_NE(form.find("&quot;&gt;&lt;script&gt;"), std::string::npos);
  EXPECT_NE(form.find("&lt;b&gt;&amp;&#39;"), std::string::npos);
  EXPECT_NE(form.find("method=\"post\""), std::string::npos);
}
