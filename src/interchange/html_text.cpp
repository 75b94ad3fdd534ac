/*
 * Turns an HTML fragment into plain lines of text, and judges from raw characters whether a string
 * holds HTML. TextOfHtml parses the fragment into a libxml2 tree and walks it in document order,
 * while AppendText and AppendBreak build up one output string. An element that cannot be text sets
 * a refusal reason but does not stop the walk, so text may be filled in even when refused is set.
 * LooksLikeHtml shares nothing with the parser.
 */
#include "interchange/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace kwz {
namespace {

// Elements whose content is no text: what the bank cannot hold.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kNotText = {{
    {"img", "an image"},
    {"image", "an image"},
    {"picture", "an image"},
    {"svg", "a drawing"},
    {"canvas", "a drawing"},
    {"math", "a formula"},
    {"table", "a table"},
    {"video", "a video"},
    {"audio", "a sound"},
    {"iframe", "an embedded page"},
    {"object", "an embedded object"},
    {"embed", "an embedded object"},
}};

// Elements that stand on lines of their own.
constexpr std::array<std::string_view, 25> kBlocks = {
    "p",  "div", "br",   "li",      "ul",     "ol",      "h1",     "h2",     "h3",
    "h4", "h5",  "h6",   "tr",      "blockquote", "pre", "hr",     "dl",     "dt",
    "dd", "section", "article", "header", "footer", "center", "address"};

// Elements whose content is not shown.
constexpr std::array<std::string_view, 4> kHidden = {"script", "style", "head", "template"};

template <std::size_t N>
bool In(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string_view NameOf(const xmlNode* node) {
  return node->name ? std::string_view(reinterpret_cast<const char*>(node->name)) : std::string_view();
}

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Appends text with its white space run together, as a browser shows it.
void AppendText(std::string& out, std::string_view text) {
  for (char c : text) {
    if (IsHtmlSpace(c)) {
      // The test looks at the output, not at this call's text, so white space also runs together
      // across nodes: "a " followed by " b" gives "a b". At the start or after a line break it is
      // dropped.
      if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
      continue;
    }
    out += c;
  }
}

// Does nothing on empty output or straight after another break, so nested or adjacent blocks give
// one line break, not several.
void AppendBreak(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (!out.empty() && out.back() != '\n') out += '\n';
}

}  // namespace

HtmlText TextOfHtml(std::string_view html) {
  HtmlText result;
  // Inside one block: at the top level the parser would put the text after
  // an inline element (<b>Bold</b> sky) into a paragraph of its own.
  const std::string wrapped = "<div>" + std::string(html) + "</div>";
  // NOIMPLIED keeps the parser from adding html and body elements around the div; NONET forbids
  // network access.
  const htmlDocPtr doc =
      htmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, "UTF-8",
                     HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED);
  if (doc == nullptr) return result;
  // Walked without recursion: the nesting of the text decides nothing.
  xmlNode* node = doc->children;
  while (node != nullptr) {
    bool enter = false;
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      if (node->content) AppendText(result.text, reinterpret_cast<const char*>(node->content));
    } else if (node->type == XML_ELEMENT_NODE) {
      const std::string_view name = NameOf(node);
      // Only the first such element in document order gives the reason. Its children are still
      // walked, so the words in a table's cells reach the text too.
      for (const auto& [tag, what] : kNotText)
        if (name == tag && result.refused.empty())
          result.refused = "HTML <" + std::string(tag) + "> (" + std::string(what) + ") cannot be text: the bank holds plain text";
      if (In(kBlocks, name)) AppendBreak(result.text);
      enter = !In(kHidden, name);
    }
    // A node without children, such as <br>, falls through to the leaving loop. Its second
    // AppendBreak then finds the break already there and adds nothing.
    if (enter && node->children != nullptr) {
      node = node->children;
      continue;
    }
    // Leaving the node: on to its next sibling, or up, closing each block left.
    for (;;) {
      if (node->type == XML_ELEMENT_NODE && In(kBlocks, NameOf(node))) AppendBreak(result.text);
      if (node->next != nullptr) {
        node = node->next;
        break;
      }
      node = node->parent;
      // Above the outermost element stands the document node, which is no element: reaching it
      // ends the walk.
      if (node == nullptr || node->type != XML_ELEMENT_NODE) {
        node = nullptr;
        break;
      }
    }
  }
  // Frees every node, and with them the characters that NameOf's views point to; the text was
  // copied out before.
  xmlFreeDoc(doc);
  // No blank at the ends of a line, no empty line.
  std::string& text = result.text;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  const std::size_t start = text.find_first_not_of(" \n");
  text.erase(0, start == std::string::npos ? text.size() : start);
  std::string tidy;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == ' ' && !tidy.empty() && tidy.back() == '\n') continue;
    tidy += text[i];
  }
  text = std::move(tidy);
  return result;
}

bool LooksLikeHtml(std::string_view text) {
  static constexpr std::array<std::string_view, 34> kTags = {
      "p",  "br", "b",  "i",  "u",  "em", "strong", "span", "div", "img", "a",  "sub",  "sup",   "ul",   "ol",  "li",   "table",
      "tr", "td", "th", "h1", "h2", "h3", "h4",     "h5",   "h6",  "hr",  "pre", "code", "font", "small", "big", "tt", "blockquote"};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      std::size_t k = i + 1;
      if (k < text.size() && text[k] == '/') ++k;
      std::string name;
      // The name is compared in lower case, so </P> reads as "p". The limit of 12 exceeds the
      // longest listed tag, "blockquote" with 10.
      while (k < text.size() && std::isalnum(static_cast<unsigned char>(text[k])) && name.size() < 12)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[k++])));
      // In "1 < 2" the name is empty and matches no tag; in "a<b" the text ends before a closing
      // character, so it stays plain.
      const bool ends = k < text.size() && (text[k] == '>' || text[k] == ' ' || text[k] == '/');
      if (ends && std::find(kTags.begin(), kTags.end(), name) != kTags.end()) return true;
    }
    if (text[i] == '&') {
      std::size_t k = i + 1;
      if (k < text.size() && text[k] == '#') ++k;
      std::size_t letters = 0;
      while (k < text.size() && std::isalnum(static_cast<unsigned char>(text[k])) && letters < 12) ++k, ++letters;
      // The entity's name is not looked up: &#233; passes with three characters and a semicolon,
      // while "Q & A" has none after the ampersand.
      if (letters > 0 && k < text.size() && text[k] == ';') return true;
    }
  }
  return false;
}

}  // namespace kwz
