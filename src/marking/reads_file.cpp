/*
 * Keeps a test's reads and the teacher's decisions as text and merges new reads into old ones.
 * ReadsText writes one line a fact and ParseReads takes the lines back in one pass, so a change to
 * a line's fields must be made in both. A "why" line belongs to the page line last seen, which
 * makes the order of lines part of the format. AddReads works on the reads in memory and finds
 * repeats by a key made of student and page, or of the scanned page where no student can be told.
 */
#include "marking/reads_file.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "platform/base/failure.h"

namespace kwz {
namespace {

// The backslash is escaped too, so that a file name holding a backslash and then a t does not come
// back as a TAB. With no raw TAB or line end left in a field, the reader can split on both before
// it unescapes.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += ch;
    }
  }
  return out;
}

// Gives nothing when a backslash ends the text or stands before a character that Escaped does not
// write.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// Seventeen significant digits are enough for a double to read back as exactly the same value.
std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Empty fields are kept, so "a", TAB, TAB, "b" gives three fields, and an empty line gives one
// empty field; f[0] therefore exists for every line. The views point into the caller's text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// The whole field must be the number: "12x", " 12" and an empty field all give nothing, as does a
// value too large for T.
template <typename T>
std::optional<T> NumberOf(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// 1 + 5 + 9 + 1 = 16, so h0 is field 6 and the states are field 15, the positions ParseReads uses.
constexpr std::size_t kPageFields = 16;  // the word, five fields, nine numbers and the states
constexpr char kEmpty = '.', kFilled = '#', kDoubtful = '?';

}  // namespace

std::string ReadsFileName(const std::string& testName) { return testName + ".RDS"; }

std::string ReadsText(const SavedReads& reads) {
  std::string out(kReadsHeader);
  out += "\ntest\t" + Escaped(reads.testName) + "\n";
  for (const PageRead& page : reads.pages) {
    out += "page\t" + Escaped(page.scan) + "\t" + std::to_string(page.scanPage) + "\t" +
           Escaped(BuildSheetCode(page.code)) + "\t" + std::to_string(page.scanWidth) + "\t" +
           std::to_string(page.scanHeight);
    for (double h : page.toScan) out += "\t" + Number(h);
    out += "\t";
    // One character a bubble, in the page's order, so a "why" line can name its bubble by the
    // position in this string.
    for (const BubbleRead& b : page.bubbles)
      out += b.state == MarkState::Filled ? kFilled : b.state == MarkState::Doubtful ? kDoubtful : kEmpty;
    out += "\n";
    for (std::size_t i = 0; i < page.bubbles.size(); ++i)
      if (page.bubbles[i].state == MarkState::Doubtful)
        out += "why\t" + std::to_string(i) + "\t" + Escaped(page.bubbles[i].why) + "\n";
  }
  // A record whose set of letters is empty still gets its line, with an empty last field. It must,
  // because an empty set says that no letter is right, while no entry at all leaves the key in
  // force.
  for (const auto& [record, letters] : reads.decisions.rightLetters) {
    std::string list;
    for (const std::string& letter : letters) list += (list.empty() ? "" : ",") + letter;
    out += "right\t" + std::to_string(record) + "\t" + list + "\n";
  }
  for (int record : reads.decisions.everyoneRight) out += "all\t" + std::to_string(record) + "\n";
  for (const auto& [key, answer] : reads.decisions.corrections)
    out += "correct\t" + Escaped(key.first) + "\t" + std::to_string(key.second) + "\t" + Escaped(answer) + "\n";
  // The last line tells a whole file from one cut off neatly at a line end.
  out += "end\n";
  return out;
}

SavedReads ParseReads(std::string_view text, const std::string& path) {
  SavedReads reads;
  int lineNumber = 0;
  // The checks below go on to use the value they have just tested, so they count on Fail not
  // returning.
  auto damaged = [&](const std::string& why) -> void {
    Fail(FAIL_MEDIA_ERROR, "The saved reads " + path + " are damaged at line " + std::to_string(lineNumber) + ": " + why);
  };
  std::size_t at = 0;
  bool ended = false, named = false;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // A last line without its line end is refused, since it may have lost part of its text.
    if (end == std::string_view::npos) damaged("the file is cut short");
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (ended) damaged("lines after the end");
    if (lineNumber == 1) {
      if (line != kReadsHeader) damaged("this is no file of reads");
      continue;
    }
    const std::vector<std::string_view> f = Fields(line);
    // Inside the loop this hides the parameter of the same name: text(1) is field 1 unescaped,
    // while the loop's own condition still looks at the whole file.
    auto text = [&](std::size_t i) {
      const auto value = Unescaped(f[i]);
      if (!value) damaged("a broken backslash");
      return *value;
    };
    // The number of fields is part of each match, so the indices used in a branch exist; a known
    // word with too few or too many fields ends at the last branch as damaged.
    if (f[0] == "test" && f.size() == 2) {
      reads.testName = text(1);
      named = true;
    } else if (f[0] == "page" && f.size() == kPageFields) {
      PageRead page;
      page.scan = text(1);
      const auto scanPage = NumberOf<int>(f[2]);
      const auto code = ParseSheetCode(text(3));
      const auto width = NumberOf<int>(f[4]), height = NumberOf<int>(f[5]);
      if (!scanPage || !code || !width || !height) damaged("a page that cannot be read back");
      page.scanPage = *scanPage;
      page.code = *code;
      page.scanWidth = *width;
      page.scanHeight = *height;
      for (std::size_t i = 0; i < page.toScan.size(); ++i) {
        const auto h = NumberOf<double>(f[6 + i]);
        if (!h) damaged("a page's place on its scan cannot be read back");
        page.toScan[i] = *h;
      }
      for (char state : f[15]) {
        if (state != kEmpty && state != kFilled && state != kDoubtful) damaged("a bubble's state is none of . # ?");
        page.bubbles.push_back({state == kFilled ? MarkState::Filled : state == kDoubtful ? MarkState::Doubtful
                                                                                         : MarkState::Empty,
                                ""});
      }
      reads.pages.push_back(std::move(page));
    } else if (f[0] == "why" && f.size() == 3) {
      const auto index = NumberOf<std::size_t>(f[1]);
      // The emptiness test comes first because back() needs a page, and the index must fall within
      // that page's bubbles.
      if (reads.pages.empty() || !index || *index >= reads.pages.back().bubbles.size())
        damaged("a reason for no bubble of the page before it");
      reads.pages.back().bubbles[*index].why = text(2);
    } else if (f[0] == "right" && f.size() == 3) {
      const auto record = NumberOf<int>(f[1]);
      if (!record) damaged("no bank record");
      // Looking the record up creates its entry, so an empty list comes back as an empty set and
      // not as a missing one. "B,C" inserts B, then C.
      std::set<std::string>& letters = reads.decisions.rightLetters[*record];
      std::string_view list = f[2];
      while (!list.empty()) {
        const std::size_t comma = list.find(',');
        letters.insert(std::string(list.substr(0, comma)));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
      }
    } else if (f[0] == "all" && f.size() == 2) {
      const auto record = NumberOf<int>(f[1]);
      if (!record) damaged("no bank record");
      reads.decisions.everyoneRight.insert(*record);
    } else if (f[0] == "correct" && f.size() == 4) {
      const auto question = NumberOf<int>(f[2]);
      if (!question) damaged("no question number");
      reads.decisions.corrections[{text(1), *question}] = text(3);
    } else if (f[0] == "end" && f.size() == 1) {
      ended = true;
    } else {
      damaged("a line of no known kind");
    }
  }
  // Both the "test" line and the "end" line are required, so an empty text fails here too.
  if (!ended || !named) damaged("the file is cut short");
  return reads;
}

int AddReads(std::vector<PageRead>& kept, const std::vector<PageRead>& fresh, const std::vector<Booklet>& booklets,
             bool replace, std::vector<std::string>& notes) {
  // Each read's key: the student and page where the page names one, else the scanned page itself.
  auto keyOf = [&booklets](const PageRead& read) {
    // A student's key reads like "student 1042 page 2" and is the same for any scan of that page.
    // StudentOfPage pairs bubbles by position, so it is asked only when the layout has as many
    // bubbles as the read; otherwise the key falls back to the file and page.
    const Booklet* booklet = FindBooklet(booklets, read.code.bookletNumber);
    if (booklet != nullptr) {
      const SheetPageLayout layout = LayoutOfRead(read, *booklet);
      if (layout.bubbles.size() == read.bubbles.size()) {
        const PageStudent student = StudentOfPage(read, layout);
        if (student.id) return "student " + *student.id + " page " + std::to_string(read.code.page);
      }
    }
    return "scan " + PlaceOf(read);
  };
  std::map<std::string, std::size_t> where;
  // Where two kept reads share a key, emplace holds on to the first one's place.
  for (std::size_t i = 0; i < kept.size(); ++i) where.emplace(keyOf(kept[i]), i);
  int twice = 0;
  for (const PageRead& read : fresh) {
    const std::string key = keyOf(read);
    const auto found = where.find(key);
    // The new read's index is the size before push_back. Entering its key also lets a later read
    // of the same batch be recognised as a repeat of this one.
    if (found == where.end()) {
      where.emplace(key, kept.size());
      kept.push_back(read);
      continue;
    }
    PageRead& earlier = kept[found->second];
    const bool samePage = earlier.scan == read.scan && earlier.scanPage == read.scanPage;
    if (replace) {
      // The note names the earlier scan, so it has to be written before the assignment overwrites
      // it.
      notes.push_back(PlaceOf(read) + ": " + key + " was read before from " + PlaceOf(earlier) +
                      ": this read replaces it (--replace)");
      earlier = read;
    } else {
      notes.push_back(PlaceOf(read) + ": " + key + " was read before from " + PlaceOf(earlier) +
                      ": the earlier read is kept (--replace takes the new one)");
      // Reading the same file's same page again is noted but not counted; only a different scan of
      // the page raises the number returned.
      if (!samePage) ++twice;
    }
  }
  return twice;
}

}  // namespace kwz
