/*
 * Writes a test paper as an OpenDocument text, a zip package of XML parts built wholly in memory.
 * PaperOdt composes the content, styles and metadata as strings, hands them to Package in the
 * order they are to stand, and takes the finished bytes from it. Content refers by name to the
 * paragraph styles that Styles defines, so the two must change together. Text from the document
 * goes through OdtText, which escapes it and keeps its runs of blanks. A libzip failure ends in
 * NotPacked, and the Package destructor then releases what is held.
 */
#include "platform/paper/paper_odt.h"

#include <zip.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "platform/base/failure_words.h"

namespace kwz {
namespace {

// An inch is 72 points or 2.54 cm, so a centimetre is about 28.35 points.
constexpr double kPointsPerCm = 72.0 / 2.54;
// Every entry of the package carries this time (1 January 2000), so the same
// test always packs to the same bytes.
constexpr time_t kEntryTime = 946684800;

// Gives a length as the styles want it, to a hundredth of a millimetre: 72 points become
// "2.540cm".
std::string Cm(double points) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3fcm", points / kPointsPerCm);
  return text;
}

// Names the XML parts that PaperOdt adds; a part added there needs its entry here too.
constexpr const char* kManifest = R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:version="1.2" manifest:media-type="application/vnd.oasis.opendocument.text"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
)";

// Starts with a blank because DocumentOpening sets it right behind the tag's name. A prefix used
// in one of the parts must be declared here, or the XML is not well formed.
constexpr const char* kNamespaces =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")"
    R"( xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0")"
    R"( xmlns:dc="http://purl.org/dc/elements/1.1/")"
    R"( office:version="1.2")";

// The XML declaration and the opening tag, with every namespace, of the
// package's `kind` of document ("styles", "content", "meta").
std::string DocumentOpening(const char* kind) {
  // The tag is left open: "meta" opens office:document-meta, and the caller must end its text with
  // the matching closing tag.
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-)") + kind + kNamespaces + ">\n";
}

// The paragraph styles: the body in DejaVu Sans 12 pt as on the PDF paper; a
// question's paragraphs are kept with the next one up to its last, which
// carries the space below the question.
std::string Styles(const PaperDocument& document, PaperSize paper) {
  const std::string margin = Cm(kPaperMarginPoints);
  // Where the header's right tab stop stands, so that the booklet ends at the right margin. A page
  // 600 points wide with margins of 50 would give 500 points, or 17.639cm.
  const std::string textWidth = Cm(paper.width - 2 * kPaperMarginPoints);
  // A style whose name ends in Last inherits from its plain one and must set keep-with-next back
  // to "auto", or the whole paper would be chained together. Hanging indents are a left margin
  // with a negative first line: a choice's label starts at 2.3 - 0.75 = 1.55 cm, and the tab after
  // it leads to the text at 2.3 cm.
  std::string xml = DocumentOpening("styles") + R"( <office:font-face-decls>
  <style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'" style:font-family-generic="swiss"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:paragraph-properties fo:orphans="2" fo:widows="2"/>
   <style:text-properties style:font-name="DejaVu Sans" fo:font-size="12pt" fo:language="en" fo:country="US"/>
  </style:default-style>
  <style:style style:name="Standard" style:family="paragraph" style:class="text"/>
  <style:style style:name="Header" style:family="paragraph" style:parent-style-name="Standard" style:class="extra">
   <style:paragraph-properties fo:padding-bottom="0.1cm" fo:border-bottom="0.5pt solid #000000">
    <style:tab-stops><style:tab-stop style:position=")" +
                    textWidth + R"(" style:type="right"/></style:tab-stops>
   </style:paragraph-properties>
   <style:text-properties fo:font-size="13pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Footer" style:family="paragraph" style:parent-style-name="Standard" style:class="extra">
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-size="9pt"/>
  </style:style>
  <style:style style:name="NameLine" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-top="0.2cm" fo:margin-bottom="0.5cm"/>
  </style:style>
  <style:style style:name="DirectionsTitle" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:keep-with-next="always"/>
   <style:text-properties fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Directions" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-left="1.05cm" fo:keep-with-next="always"/>
  </style:style>
  <style:style style:name="DirectionsLast" style:family="paragraph" style:parent-style-name="Directions">
   <style:paragraph-properties fo:margin-bottom="0.4cm" fo:keep-with-next="auto"/>
  </style:style>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph" style:parent-style-name="Standard" style:default-outline-level="1" style:class="text">
   <style:paragraph-properties fo:margin-top="0.3cm" fo:margin-bottom="0.1cm" fo:padding-top="0.15cm" fo:border-top="0.5pt solid #000000" fo:keep-with-next="always"/>
   <style:text-properties fo:font-size="13.5pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="PartDirections" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-bottom="0.4cm" fo:padding-bottom="0.15cm" fo:border-bottom="0.5pt solid #000000" fo:keep-with-next="always"/>
   <style:text-properties fo:font-style="italic"/>
  </style:style>
  <style:style style:name="Question" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-left="1.05cm" fo:text-indent="-1.05cm" fo:margin-bottom="0.2cm" fo:keep-with-next="always">
    <style:tab-stops><style:tab-stop style:position="0cm"/></style:tab-stops>
   </style:paragraph-properties>
  </style:style>
  <style:style style:name="QuestionLast" style:family="paragraph" style:parent-style-name="Question">
   <style:paragraph-properties fo:margin-bottom="0.45cm" fo:keep-with-next="auto"/>
  </style:style>
  <style:style style:name="Room" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:keep-with-next="always"/>
  </style:style>
  <style:style style:name="RoomLast" style:family="paragraph" style:parent-style-name="Room">
   <style:paragraph-properties fo:margin-bottom="0.45cm" fo:keep-with-next="auto"/>
  </style:style>
  <style:style style:name="Choice" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-left="2.3cm" fo:text-indent="-0.75cm" fo:keep-with-next="always">
    <style:tab-stops><style:tab-stop style:position="0cm"/></style:tab-stops>
   </style:paragraph-properties>
  </style:style>
  <style:style style:name="ChoiceLast" style:family="paragraph" style:parent-style-name="Choice">
   <style:paragraph-properties fo:margin-bottom="0.45cm" fo:keep-with-next="auto"/>
  </style:style>
  <style:style style:name="Strong" style:family="text">
   <style:text-properties fo:font-weight="bold"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="Page">
   <style:page-layout-properties fo:page-width=")" +
                    Cm(paper.width) + R"(" fo:page-height=")" + Cm(paper.height) +
                    R"(" style:print-orientation="portrait" fo:margin-top=")" + margin + R"(" fo:margin-bottom=")" +
                    margin + R"(" fo:margin-left=")" + margin + R"(" fo:margin-right=")" + margin + R"("/>
   <style:header-style><style:header-footer-properties fo:min-height="0cm" fo:margin-bottom="0.5cm"/></style:header-style>
   <style:footer-style><style:header-footer-properties fo:min-height="0cm" fo:margin-top="0.4cm"/></style:footer-style>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="Page">
   <style:header><text:p text:style-name="Header">)" +
                    OdtText(document.heading) + "<text:tab/>" + OdtText(document.booklet) + R"(</text:p></style:header>
   <style:footer><text:p text:style-name="Footer">Page <text:page-number text:select-page="current">1</text:page-number> of <text:page-count>1</text:page-count></text:p></style:footer>
  </style:master-page>
 </office:master-styles>
</office:document-styles>
)";
  return xml;
}

// Puts `xmlText` in as it stands, so plain text must have gone through OdtText first; this lets
// callers pass spans, tabs and line breaks.
std::string Paragraph(const char* style, const std::string& xmlText) {
  return std::string("   <text:p text:style-name=\"") + style + "\">" + xmlText + "</text:p>\n";
}

// Turns the blocks into paragraphs in their order. For directions and questions, the code finds
// the paragraph that ends the block and gives it the Last style, which adds the space below and
// allows a page break after it.
std::string Content(const PaperDocument& document) {
  std::string body;
  body += Paragraph("NameLine", "Name: ______________________________<text:s text:c=\"3\"/>Date: ____________<text:s "
                                "text:c=\"3\"/>Class: ____________");
  for (const PaperBlock& block : document.blocks) {
    switch (block.kind) {
      case PaperBlockKind::Directions:
        // Without lines the title stands alone, and its style keeps it with whatever follows.
        body += Paragraph("DirectionsTitle", OdtText(block.title));
        for (std::size_t i = 0; i < block.lines.size(); ++i)
          body += Paragraph(i + 1 == block.lines.size() ? "DirectionsLast" : "Directions", OdtText(block.lines[i]));
        break;
      case PaperBlockKind::PartHeading: {
        body += "   <text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">" + OdtText(block.title) +
                "</text:h>\n";
        // The part's directions are joined with single blanks into one paragraph, which the
        // reader's program wraps anew. It is written even when there are no lines, and its style
        // keeps it on the page of the first question.
        std::string directions;
        for (const std::string& line : block.lines) directions += (directions.empty() ? "" : " ") + line;
        body += Paragraph("PartDirections", OdtText(directions));
        break;
      }
      case PaperBlockKind::Question: {
        // With neither room nor choices after it, the question's own paragraph is the last of the
        // block.
        const bool alone = block.roomLines == 0 && block.choices.empty();
        // The tab carries the text from the number to the hanging indent. Further lines follow as
        // line breaks inside the same paragraph, so they line up under the first and need no style
        // of their own.
        std::string question = "<text:span text:style-name=\"Strong\">" + OdtText(block.title) + "</text:span><text:tab/>";
        for (std::size_t i = 0; i < block.lines.size(); ++i)
          question += (i == 0 ? "" : "<text:line-break/>") + OdtText(block.lines[i]);
        body += Paragraph(alone ? "QuestionLast" : "Question", question);
        // Room is one empty paragraph a line. Three lines without choices become Room, Room,
        // RoomLast; with choices after them all three are Room, and the last choice closes the
        // block.
        for (int room = 0; room < block.roomLines; ++room)
          body += "   <text:p text:style-name=\"" +
                  std::string(room + 1 == block.roomLines && block.choices.empty() ? "RoomLast" : "Room") + "\"/>\n";
        for (std::size_t i = 0; i < block.choices.size(); ++i) {
          const PaperChoice& choice = block.choices[i];
          // A choice without a label gets no tab, so its text starts where a label would.
          const std::string text =
              choice.label.empty() ? OdtText(choice.text) : OdtText(choice.label) + "<text:tab/>" + OdtText(choice.text);
          body += Paragraph(i + 1 == block.choices.size() ? "ChoiceLast" : "Choice", text);
        }
        break;
      }
    }
  }
  return DocumentOpening("content") + R"( <office:body>
  <office:text>
)" + body + R"(  </office:text>
 </office:body>
</office:document-content>
)";
}

std::string Meta(const PaperDocument& document) {
  return DocumentOpening("meta") + R"( <office:meta>
  <meta:generator>KWIZOMATIC</meta:generator>
  <dc:title>)" + OdtText(document.heading) +
         R"(</dc:title>
 </office:meta>
</office:document-meta>
)";
}

// Does not return, so the checks in Package can go straight on with the pointer or index they
// tested.
[[noreturn]] void NotPacked(const std::string& why) {
  Fail(FAIL_DEVICE_IO, OdtNotPackedReason(why));
}

// The package, built in memory.
class Package {
 public:
  // Opens a new archive over a memory buffer that libzip enlarges as needed. The extra reference
  // taken on the source belongs to this object, while the archive uses up the other when it is
  // closed or discarded.
  Package() {
    zip_error_init(&error_);
    source_ = zip_source_buffer_create(nullptr, 0, 0, &error_);
    if (source_ == nullptr) NotPacked(zip_error_strerror(&error_));
    zip_source_keep(source_);  // its bytes are read after the archive is closed
    // ZIP_TRUNCATE starts an empty archive instead of looking for an existing one in the buffer.
    archive_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error_);
    if (archive_ == nullptr) {
      zip_source_free(source_);
      NotPacked(zip_error_strerror(&error_));
    }
  }
  ~Package() {
    // Still set only if Bytes did not close the archive, as after a failure in Add; discarding
    // drops it without writing.
    if (archive_ != nullptr) zip_discard(archive_);
    zip_source_free(source_);
    zip_error_fini(&error_);
  }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // Adds one entry. Entries stand in the package in the order of these calls, and `stored` leaves
  // the bytes uncompressed.
  void Add(const char* name, std::string bytes, bool stored) {
    entries_.push_back(std::move(bytes));  // kept until the archive is written
    const std::string& kept = entries_.back();
    zip_source_t* entry = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
    if (entry == nullptr) NotPacked(zip_strerror(archive_));
    const zip_int64_t index = zip_file_add(archive_, name, entry, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // libzip takes the entry's source over only when the adding succeeds; until then it must be
      // freed here.
      zip_source_free(entry);
      NotPacked(zip_strerror(archive_));
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive_, i, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_mtime(archive_, i, kEntryTime, 0) != 0)
      NotPacked(zip_strerror(archive_));
  }

  // Writes the archive into the buffer and reads it back. It is called once, after the last Add,
  // because the archive is gone afterwards.
  std::string Bytes() {
    if (zip_close(archive_) != 0) NotPacked(zip_strerror(archive_));
    // A successful zip_close has freed the archive, so the destructor must not discard it. After a
    // failed one the pointer stays set and the destructor does.
    archive_ = nullptr;
    std::string bytes;
    zip_stat_t stat;
    if (zip_source_stat(source_, &stat) != 0 || zip_source_open(source_) != 0) NotPacked("the package cannot be read");
    bytes.resize(static_cast<std::size_t>(stat.size));
    // The buffer is read in one call for its full size; fewer bytes would be a cut-off package and
    // count as a failure.
    const zip_int64_t read = zip_source_read(source_, bytes.data(), stat.size);
    zip_source_close(source_);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) NotPacked("the package cannot be read");
    return bytes;
  }

 private:
  zip_error_t error_;
  zip_source_t* source_ = nullptr;
  zip_t* archive_ = nullptr;
  std::vector<std::string> entries_;
};

}  // namespace

// Makes plain text fit for an XML paragraph. OpenDocument readers fold a run of blanks into one
// and drop those at a paragraph's start, so the blanks beyond that are written as text:s elements.
// "a   b" becomes the a, one blank, a text:s with a count of 2, and the b.
std::string OdtText(const std::string& utf8) {
  std::string out;
  // Blanks are only counted until another character or the end of the text shows how long the run
  // is.
  std::size_t blanks = 0;
  auto flush = [&] {
    if (blanks == 0) return;
    // The first blank of a run stays a blank, unless the run starts the text.
    std::size_t kept = out.empty() ? 0 : 1;
    // Two blanks at the start of the text give kept = 0, hence a text:s with a count of 2 and no
    // plain blank; a single one gives a text:s without a count.
    if (kept == 1) out += ' ';
    if (blanks > kept)
      out += blanks - kept == 1 ? std::string("<text:s/>") : "<text:s text:c=\"" + std::to_string(blanks - kept) + "\"/>";
    blanks = 0;
  };
  for (char c : utf8) {
    if (c == ' ') {
      ++blanks;
      continue;
    }
    flush();
    // Works byte by byte: the bytes of a longer UTF-8 character are all above the ASCII range, so
    // they match no case and pass unchanged.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  // Blanks at the end of the text have no character after them to write them out.
  flush();
  return out;
}

std::string PaperOdt(const PaperDocument& document, PaperSize paper) {
  // If a step throws, this local's destructor frees the archive and its buffer.
  Package package;
  // The mimetype comes first and uncompressed, so a reader knows the file by its first bytes.
  package.Add("mimetype", kOdtMimeType, true);
  package.Add("META-INF/manifest.xml", kManifest, false);
  package.Add("content.xml", Content(document), false);
  package.Add("styles.xml", Styles(document, paper), false);
  package.Add("meta.xml", Meta(document), false);
  return package.Bytes();
}

}  // namespace kwz
