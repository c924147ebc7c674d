/*
 * Builds complete HTML pages as strings, without templates or shared state. Each public page
 * function puts together a body and passes it to one frame function, which adds the head, the
 * style sheet and the closing tags. The frame escapes the title but takes the body as finished
 * HTML, so whoever builds a body must escape the outside text in it. The pages use inline styles
 * and no scripts, and the response headers that the web service sends have to allow what they use.
 */
#include "server/accounts/Pages.h"

namespace tessaland::server::pages {

namespace {

// The title must arrive unescaped and the body already escaped: a title escaped by the caller
// would show "&amp;" to the reader.
std::string page(std::string_view title, const std::string &body) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  html += escape(title);
  html += " - Tessaland</title>\n<style>\n"
          "body{font-family:sans-serif;max-width:36em;margin:0 auto;padding:1em;line-height:1.5;"
          "background:#f4ecd8;color:#3b2a14}\n"
          "h1{color:#4d7a2a;font-size:1.6em}\n"
          "label{display:block;margin-top:1em}\n"
          "input{font-size:1.1em;width:100%;box-sizing:border-box;padding:.4em}\n"
          "button{font-size:1.1em;margin-top:1em;padding:.5em 1.5em}\n"
          ".message{color:#a0301c}\n"
          "</style>\n</head>\n<body>\n";
  html += body;
  html += "</body>\n</html>\n";
  return html;
}

} // namespace

// Works in one pass, so the "&" of an entity just written is not escaped again; calling it twice
// on one text would do that. Both quote marks are replaced because the result is also used inside
// attribute values. Bytes of multi-byte UTF-8 characters match no case and pass through unchanged.
std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out += c;
    }
  }
  return out;
}

// The std::string around the last piece is needed because a literal and the path pointer cannot be
// joined with +.
std::string home() {
  return page("Welcome",
              "<h1>Tessaland</h1>\n"
              "<p>A tile-laying game on the farm: draw a tile, lay it edge to edge, put a farmer on a road, a "
              "field, a cloister or a windmill, or a tractor on a farm, and score when they are finished.</p>\n"
              "<p>Play against robots, pass the device around, or play online against other people: choose "
              "PLAY ONLINE in the game and log in or register there.</p>\n" +
                  std::string("<p><a href=\"") + TERMS_PATH + "\">Terms of use</a></p>\n");
}

// The list makes statements about how passwords and player data are handled, so a change in that
// handling needs a change of this text too.
std::string terms() {
  return page("Terms of use",
              "<h1>Terms of use</h1>\n"
              "<p>An account of this service lets you play Tessaland online. By registering you agree to "
              "these terms.</p>\n"
              "<ul>\n"
              "<li>Choose a name that offends nobody. Names are unique, whatever their case.</li>\n"
              "<li>Keep your password to yourself. The service stores it only as a one-way hash and never "
              "sends it by mail; a lost password is replaced through a link sent to your e-mail address.</li>\n"
              "<li>Play fairly and be kind in the chat. Accounts that cheat, abuse other players or attack "
              "the service may be closed.</li>\n"
              "<li>The service keeps your name, e-mail address, rating and games to run the game, and the "
              "bug reports you send (with their screenshot) to fix faults. It shares them with nobody.</li>\n"
              "<li>The service is offered as it is, without a promise that it is always available.</li>\n"
              "</ul>\n" +
                  std::string("<p><a href=\"") + HOME_PATH + "\">Tessaland</a></p>\n");
}

// The token travels in a hidden field, so the posted form carries it back and a form shown again
// after an error still works on the same link. The passwords are not filled in again.
std::string resetForm(std::string_view token, std::string_view message) {
  std::string body = "<h1>Set a new password</h1>\n";
  if (!message.empty()) {
    body += "<p class=\"message\">" + escape(message) + "</p>\n";
  }
  // The names password and password2 must match the fields the web service reads. The length
  // limits only guide the browser; 64 UTF-16 units take at most 192 bytes of UTF-8, which stays
  // within the 256 the password check allows.
  body += std::string("<form method=\"post\" action=\"") + RESET_PATH +
          "\">\n"
          "<input type=\"hidden\" name=\"" + RESET_TOKEN_FIELD + "\" value=\"" +
          escape(token) +
          "\">\n"
          "<label for=\"password\">New password</label>\n"
          "<input id=\"password\" name=\"password\" type=\"password\" minlength=\"4\" maxlength=\"64\" required "
          "autocomplete=\"new-password\">\n"
          "<label for=\"password2\">The new password again</label>\n"
          "<input id=\"password2\" name=\"password2\" type=\"password\" minlength=\"4\" maxlength=\"64\" "
          "required autocomplete=\"new-password\">\n"
          "<button type=\"submit\">Set password</button>\n"
          "</form>\n";
  return page("Set a new password", body);
}

// The title is escaped here for the heading and separately by the frame for the title element, so
// it is passed on raw.
std::string notice(std::string_view title, std::string_view text) {
  return page(title, "<h1>" + escape(title) + "</h1>\n<p>" + escape(text) + "</p>\n");
}

} // namespace tessaland::server::pages
