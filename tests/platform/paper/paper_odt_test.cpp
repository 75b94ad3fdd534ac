// The OpenDocument test paper unpacked (libzip), its XML parsed (libxml2),
// and, where LibreOffice is installed, opened and printed to PDF by it.
#include "platform/paper/paper_odt.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/pdf_text.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

// One file of the unpacked package; stored is true when it lies in the archive uncompressed.
struct Entry {
  std::string name;
  std::string bytes;
  bool stored = false;
};

// Returns the entries in archive order, which the package test relies on to see that mimetype
// comes first. The bytes are copied out, so the result may outlive odt.
std::vector<Entry> Unpacked(const std::string& odt) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer: it still belongs to odt, which must stay alive
  // until the archive is closed.
  zip_source_t* source = zip_source_buffer_create(odt.data(), odt.size(), 0, &error);
  // ZIP_CHECKCONS adds stricter consistency checks, so an archive whose headers disagree fails to
  // open here.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  std::vector<Entry> entries;
  if (archive == nullptr) {
    ADD_FAILURE() << "not a zip file: " << zip_error_strerror(&error);
    // A failed opening leaves the source with the caller. After a successful one the archive owns
    // it, and zip_close frees it.
    zip_source_free(source);
    zip_error_fini(&error);
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    // The string is sized to the uncompressed length beforehand, because zip_fread writes straight
    // into it.
    Entry entry{stat.name, std::string(static_cast<std::size_t>(stat.size), '\0'), stat.comp_method == ZIP_CM_STORE};
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    EXPECT_EQ(zip_fread(file, entry.bytes.data(), stat.size), static_cast<zip_int64_t>(stat.size));
    zip_fclose(file);
    entries.push_back(entry);
  }
  zip_close(archive);
  zip_error_fini(&error);
  return entries;
}

// Parses without recovery, so libxml2 returns null for XML that is not well-formed. The options
// forbid network access and keep the parser's messages out of the test output.
bool WellFormed(const std::string& xml) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "part.xml", "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const bool ok = doc != nullptr;
  // xmlFreeDoc accepts null, so a failed parse needs no branch of its own.
  xmlFreeDoc(doc);
  return ok;
}

// Counts matches that do not overlap, as each search resumes behind the last match: "aa" is found
// twice in "aaaa". The text sought must not be empty, or the search would not advance.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Builds a block in one expression; headings and directions leave out the choices and the room for
// an answer.
PaperBlock Block(PaperBlockKind kind, std::string title, std::vector<std::string> lines,
                 std::vector<PaperChoice> choices = {}, int room = 0) {
  PaperBlock block;
  block.kind = kind;
  block.title = std::move(title);
  block.lines = std::move(lines);
  block.choices = std::move(choices);
  block.roomLines = room;
  return block;
}

// A test of every kind of block, with text that needs escaping.
PaperDocument Sample(int multipleChoice = 2) {
  // The title holds an ampersand, angle brackets, quotes and a letter outside ASCII, so the header
  // checks cover escaping as well.
  PaperDocument paper{"Rivers & <España> \"7B\"", "Booklet 3", {}};
  paper.blocks.push_back(Block(PaperBlockKind::Directions, "Directions (GENERAL):", {"Use pencil!", "There are 9 points."}));
  paper.blocks.push_back(Block(PaperBlockKind::PartHeading, "PART 1 TRUE/FALSE", {"Select the best answer", "(2 PTS.)"}));
  // A true/false question has a single choice with an empty label, which is printed without a
  // label and tab in front.
  paper.blocks.push_back(Block(PaperBlockKind::Question, "1.", {"The Ebro's mouth is in Spain."}, {{"", "<T>rue  or  <F>alse"}}));
  paper.blocks.push_back(Block(PaperBlockKind::PartHeading, "PART 2 MULTIPLE CHOICE", {"Select", "(3 PTS.)"}));
  // Questions are numbered from 2, after the true/false one. Each gets words of its own, such as
  // q2 and a2 to d2, by which the PDF test finds the page it landed on.
  for (int n = 2; n < 2 + multipleChoice; ++n)
    paper.blocks.push_back(Block(PaperBlockKind::Question, std::to_string(n) + ".",
                                 {"Which q" + std::to_string(n) + " river flows through Zaragoza on its way to the Mediterranean?"},
                                 {{"A.", "a" + std::to_string(n)}, {"B.", "b" + std::to_string(n)}, {"C.", "c" + std::to_string(n)},
                                  {"D.", "d" + std::to_string(n)}}));
  paper.blocks.push_back(Block(PaperBlockKind::PartHeading, "PART 3 FILL IN THE BLANK", {"Write", "(4 PTS.)"}));
  // Takes the number after the multiple choice questions, 4 by default and 16 when there are 14 of
  // them, and asks for two lines of room.
  paper.blocks.push_back(Block(PaperBlockKind::Question, std::to_string(2 + multipleChoice) + ".", {"The capital is ____ ½."}, {}, 2));
  return paper;
}

TEST(PaperOdt, ThePackageIsAnOpenDocumentTextWithWellFormedParts) {
  const std::string odt = PaperOdt(Sample(), kA4Paper);
  // A reader knows the file by its first bytes: the mimetype entry, uncompressed.
  EXPECT_EQ(odt.substr(0, 2), "PK");
  // A zip local header has 30 fixed bytes, then the name, then any extra field, then the data. The
  // name mimetype fills bytes 30 to 37, so the 39 characters of the type start at 38 only if there
  // is no extra field and no compression.
  EXPECT_EQ(odt.substr(30, 8), "mimetype");
  EXPECT_EQ(odt.substr(38, 39), kOdtMimeType);
  const std::vector<Entry> entries = Unpacked(odt);
  // The mimetype entry and the four XML parts checked below.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].name, "mimetype");
  EXPECT_TRUE(entries[0].stored);
  std::map<std::string, std::string> parts;
  for (const Entry& e : entries) parts[e.name] = e.bytes;
  for (const char* name : {"META-INF/manifest.xml", "content.xml", "styles.xml", "meta.xml"}) {
    ASSERT_EQ(parts.count(name), 1u) << name;
    EXPECT_TRUE(WellFormed(parts[name])) << name << "\n" << parts[name];
  }
  for (const char* name : {"content.xml", "styles.xml", "meta.xml"})
    EXPECT_NE(parts["META-INF/manifest.xml"].find(std::string("manifest:full-path=\"") + name + "\""), std::string::npos) << name;
  // The same test packs to the same bytes.
  EXPECT_EQ(PaperOdt(Sample(), kA4Paper), odt);
}

// Looks for exact pieces of the generated XML, so a change in attribute order or indentation fails
// here even if the document would look the same.
TEST(PaperOdt, HeaderHeadingsKeepWithNextIndentedChoicesAndRoom) {
  std::map<std::string, std::string> parts;
  for (const Entry& e : Unpacked(PaperOdt(Sample(), kLetterPaper))) parts[e.name] = e.bytes;
  const std::string& content = parts["content.xml"];
  const std::string& styles = parts["styles.xml"];
  // The heading and the booklet in the header of every page, escaped; the page numbers in the footer.
  EXPECT_NE(styles.find("<style:header><text:p text:style-name=\"Header\">Rivers &amp; &lt;España&gt; &quot;7B&quot;"
                        "<text:tab/>Booklet 3</text:p></style:header>"),
            std::string::npos) << styles;
  EXPECT_NE(styles.find("Page <text:page-number text:select-page=\"current\">1</text:page-number> of <text:page-count>"),
            std::string::npos);
  // Letter paper is 8.5 by 11 inches; at 2.54 cm to the inch that is 21.59 by 27.94 cm.
  EXPECT_NE(styles.find("fo:page-width=\"21.590cm\" fo:page-height=\"27.940cm\""), std::string::npos);
  EXPECT_NE(styles.find("fo:margin-left=\"2.000cm\""), std::string::npos);
  // Part titles are headings; every question's paragraphs but its last keep with the next.
  EXPECT_EQ(Count(content, "<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">PART "), 3u);
  EXPECT_NE(content.find(">PART 2 MULTIPLE CHOICE</text:h>"), std::string::npos);
  EXPECT_NE(content.find("<text:p text:style-name=\"Question\"><text:span text:style-name=\"Strong\">1.</text:span>"
                         "<text:tab/>The Ebro&apos;s mouth is in Spain.</text:p>"),
            std::string::npos) << content;
  // The second of two blanks becomes a text:s element, because readers of OpenDocument collapse a
  // run of plain blanks into one. Being the only choice, this line has the style of a last one.
  EXPECT_NE(content.find("<text:p text:style-name=\"ChoiceLast\">&lt;T&gt;rue <text:s/>or <text:s/>&lt;F&gt;alse</text:p>"),
            std::string::npos);
  EXPECT_EQ(Count(content, "<text:p text:style-name=\"Choice\">"), 6u);      // A to C of two questions
  EXPECT_EQ(Count(content, "<text:p text:style-name=\"ChoiceLast\">"), 3u);  // D of each, and the true/false line
  EXPECT_NE(content.find("<text:p text:style-name=\"ChoiceLast\">D.<text:tab/>d3</text:p>"), std::string::npos);
  // Two lines of room give one Room paragraph and a closing RoomLast.
  EXPECT_NE(content.find("The capital is ____ ½.</text:p>\n   <text:p text:style-name=\"Room\"/>\n   <text:p "
                         "text:style-name=\"RoomLast\"/>\n"),
            std::string::npos) << content;
  // The styles for paragraphs that something must follow on the same page; ChoiceLast and RoomLast
  // close a question and are not in this list.
  for (const char* style : {"Question", "Choice", "Room", "Heading_20_1", "PartDirections"}) {
    // The closing quote is part of the search, so Choice does not match ChoiceLast.
    const std::size_t at = styles.find(std::string("style:name=\"") + style + "\"");
    ASSERT_NE(at, std::string::npos) << style;
    // Looks only between the style's name and its end tag, so that the setting of a neighbouring
    // style cannot satisfy the check.
    EXPECT_NE(styles.substr(at, styles.find("</style:style>", at) - at).find("fo:keep-with-next=\"always\""),
              std::string::npos) << style;
  }
  EXPECT_NE(styles.find("style:name=\"Choice\" style:family=\"paragraph\" style:parent-style-name=\"Standard\">\n"
                        "   <style:paragraph-properties fo:margin-left=\"2.3cm\""),
            std::string::npos);
}

TEST(PaperOdt, TextIsEscapedAndItsBlanksKept) {
  // The first blank of a run stays plain and the rest go into one element: four blanks give one
  // plain blank and a count of 3. A leading blank has no plain part, since a reader would drop it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d &quot;e&quot; &apos;f&apos;"},
      {"two  blanks", "two <text:s/>blanks"},
      {"four    blanks", "four <text:s text:c=\"3\"/>blanks"},
      {" leading", "<text:s/>leading"},
      {"España ½ ╔═╗", "España ½ ╔═╗"},
      {"", ""},
  };
  for (const auto& [text, xml] : cases) EXPECT_EQ(OdtText(text), xml) << text;
}

// LibreOffice opens the document and prints it to PDF: every page has the
// header and its number, and no question is parted from its choices.
TEST(PaperOdt, LibreOfficeOpensAndPrintsIt) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice: LibreOffice is not installed";
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  test::TempFolder folder;
  // The stream is a temporary, closed at the end of this statement, so the whole file is written
  // before LibreOffice opens it. Fourteen multiple choice questions are meant to push the paper
  // beyond one page.
  std::ofstream(folder.Path() / "paper.odt", std::ios::binary) << PaperOdt(Sample(14), kA4Paper);
  // Its own profile, so that it neither meets a running LibreOffice nor the user's settings;
  // a generous time for a busy machine.
  const std::string command = "cd " + test::ShellQuoted(folder.Path().string()) +
                              " && timeout 240 soffice --headless --norestore -env:UserInstallation=file://" +
                              test::ShellQuoted((folder.Path() / "profile").string()) +
                              " --convert-to pdf --outdir out paper.odt >/dev/null 2>&1";
  // The exit status also covers the time limit: timeout returns a nonzero status when it has to
  // stop the program.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<test::PdfPage> pages = test::PdfWordBoxes(folder.Path() / "out" / "paper.pdf");
  // With a single page the checks on page breaks would prove nothing.
  ASSERT_GE(pages.size(), 2u);
  // Maps each word to the last page it appears on, as later pages overwrite earlier ones. The
  // words looked up for the questions are unique to them.
  std::map<std::string, std::size_t> pageOf;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const test::PdfWord& w : pages[p].words) pageOf[w.text] = p;
    const std::string page = std::to_string(p + 1);
    // Takes the text of one page at a time, so the header and page number must be found on that
    // very page.
    const std::string text = test::CommandOutput("pdftotext -enc UTF-8 -f " + page + " -l " + page + " " +
                                                 test::ShellQuoted((folder.Path() / "out" / "paper.pdf").string()) + " -");
    for (const std::string& expected : {std::string("Rivers & <España> \"7B\""), std::string("Booklet 3"),
                                        "Page " + page + " of " + std::to_string(pages.size())})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " on page " << page << ":\n" << text;
    // The line for the name belongs on the first page and on no other.
    EXPECT_EQ(text.find("Name:") != std::string::npos, p == 0);
  }
  for (int n = 2; n < 16; ++n) {
    const std::string id = std::to_string(n);
    // Checked before the lookups below, since operator[] would quietly enter a missing word as
    // page 0.
    ASSERT_EQ(pageOf.count("q" + id), 1u) << n;
    for (const char* letter : {"a", "b", "c", "d"}) EXPECT_EQ(pageOf[letter + id], pageOf["q" + id]) << letter << n;
  }
  // PART occurs in every part heading, so its last page is that of part 3, whose only question
  // holds the word capital.
  EXPECT_EQ(pageOf["PART"], pageOf["capital"]) << "the last part's heading stays with its question";
}

}  // namespace
}  // namespace kwz
