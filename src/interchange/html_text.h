#pragma once
// The HTML that learning platforms write into question text, read with
// libxml2's HTML parser as a browser would show it: tags dropped, entities
// decoded, white space run together, <br> and the blocks (<p>, <div>, <li>,
// headings) as line breaks. What cannot be text at all (an image, a table,
// a video) makes the text refused.
#include <string>
#include <string_view>

namespace kwz {

struct HtmlText {
  std::string text;     // UTF-8, lines separated by '\n', no empty lines
  std::string refused;  // why the text cannot be held, or empty
};

HtmlText TextOfHtml(std::string_view html);

// True when the text holds a tag HTML knows (<p>, <b>, <br/>...) or an
// entity (&amp; &#233;), which text meant as plain would rarely hold.
bool LooksLikeHtml(std::string_view text);

}  // namespace kwz
