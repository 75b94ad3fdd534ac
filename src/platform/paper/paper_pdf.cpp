#include "platform/paper/paper_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "platform/print/pdf_surface.h"

namespace kwz {
namespace {

// Sizes in points. The body is 12 pt, which reads well at arm's length, with
// room between the blocks so each question stands apart.
constexpr const char* kFamily = "DejaVu Sans,Sans";
constexpr double kBodySize = 12.0;
constexpr double kHeadingSize = 13.0;
constexpr double kPartTitleSize = 13.5;
constexpr double kFooterSize = 9.0;
constexpr double kLineHeight = 15.0;      // one empty line of answer room
constexpr double kNumberColumn = 30.0;    // the question numbers, right-aligned in it
constexpr double kNumberGap = 5.0;        // from a number's point to its question
constexpr double kChoiceIndent = 14.0;    // from the question text to a choice's letter
constexpr double kChoiceLabelWidth = 20.0;
constexpr double kGapAfterText = 6.0;     // between a question's text and its choices
constexpr double kGapAfterBlock = 12.0;
constexpr double kHeadingGap = 18.0;      // the heading to the booklet beside it
constexpr double kRuleWidth = 0.6;
constexpr double kHeaderGap = 6.0;        // header text to its rule
constexpr double kBodyGap = 16.0;         // header rule to the first block
constexpr double kNameLineHeight = 34.0;  // the name, date and class line with the space below it
constexpr double kNameBaseline = 14.0;    // from the top of the body to the name line's letters
constexpr double kFieldGap = 12.0;        // between one line to write on and the next label
constexpr double kFooterGap = 10.0;       // between the body and the page number

struct Piece {
  std::shared_ptr<PangoLayout> layout;
  double x = 0;
  double y = 0;
};

struct Rule {
  double y = 0;
};

// One block laid out: its pieces at places relative to its top left.
struct Box {
  std::vector<Piece> pieces;
  std::vector<Rule> rules;  // full-width lines
  double height = 0;
  bool keepWithNext = false;
};

class Typesetter {
 public:
  Typesetter(cairo_t* cr, double width) : cr_(cr), width_(width) {}

  std::shared_ptr<PangoLayout> Text(const std::string& text, double size, bool bold, double width,
                                    PangoAlignment align = PANGO_ALIGN_LEFT, bool italic = false) {
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    PangoFontDescription* font = pango_font_description_from_string(kFamily);
    // In points of the page: Pango's own sizes assume a 96 dpi screen.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (italic) pango_font_description_set_style(font, PANGO_STYLE_ITALIC);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, width < 0 ? -1 : static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, align);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return {layout, g_object_unref};
  }

  static double Width(const std::shared_ptr<PangoLayout>& layout) {
    int w = 0, h = 0;
    pango_layout_get_size(layout.get(), &w, &h);
    return static_cast<double>(w) / PANGO_SCALE;
  }

  static double Height(const std::shared_ptr<PangoLayout>& layout) {
    int w = 0, h = 0;
    pango_layout_get_size(layout.get(), &w, &h);
    return static_cast<double>(h) / PANGO_SCALE;
  }

  Box Lay(const PaperBlock& block) {
    switch (block.kind) {
      case PaperBlockKind::Directions: return Directions(block);
      case PaperBlockKind::PartHeading: return PartHeading(block);
      case PaperBlockKind::Question: return Question(block);
    }
    return {};
  }

 private:
  Box Directions(const PaperBlock& block) {
    Box box;
    double y = 0;
    auto title = Text(block.title, kBodySize, true, width_);
    box.pieces.push_back({title, 0, y});
    y += Height(title) + 2;
    for (const std::string& line : block.lines) {
      auto text = Text(line, kBodySize, false, width_ - kNumberColumn);
      box.pieces.push_back({text, kNumberColumn, y});
      y += Height(text);
    }
    box.height = y + kGapAfterBlock;
    return box;
  }

  Box PartHeading(const PaperBlock& block) {
    Box box;
    box.keepWithNext = true;
    double y = 0;
    box.rules.push_back({y});
    y += 6;
    auto title = Text(block.title, kPartTitleSize, true, width_);
    box.pieces.push_back({title, 0, y});
    y += Height(title) + 3;
    std::string directions;
    for (const std::string& line : block.lines) directions += (directions.empty() ? "" : " ") + line;
    auto text = Text(directions, kBodySize, false, width_, PANGO_ALIGN_LEFT, true);
    box.pieces.push_back({text, 0, y});
    y += Height(text) + 6;
    box.rules.push_back({y});
    box.height = y + kGapAfterBlock;
    return box;
  }

  Box Question(const PaperBlock& block) {
    Box box;
    const double textWidth = width_ - kNumberColumn;
    auto number = Text(block.title, kBodySize, true, -1);
    box.pieces.push_back({number, kNumberColumn - kNumberGap - Width(number), 0});
    double y = 0;
    for (const std::string& line : block.lines) {
      auto text = Text(line, kBodySize, false, textWidth);
      box.pieces.push_back({text, kNumberColumn, y});
      y += Height(text);
    }
    y += kGapAfterText + block.roomLines * kLineHeight;
    for (const PaperChoice& choice : block.choices) {
      const double x = kNumberColumn + kChoiceIndent;
      if (choice.label.empty()) {
        auto text = Text(choice.text, kBodySize, false, width_ - x);
        box.pieces.push_back({text, x, y});
        y += Height(text) + 2;
        continue;
      }
      auto label = Text(choice.label, kBodySize, false, kChoiceLabelWidth);
      auto text = Text(choice.text, kBodySize, false, width_ - x - kChoiceLabelWidth);
      box.pieces.push_back({label, x, y});
      box.pieces.push_back({text, x + kChoiceLabelWidth, y});
      y += std::max(Height(label), Height(text)) + 2;
    }
    box.height = y + kGapAfterBlock;
    return box;
  }

  cairo_t* cr_;
  double width_;
};

void DrawPiece(cairo_t* cr, const Piece& piece, double left, double top) {
  cairo_move_to(cr, left + piece.x, top + piece.y);
  pango_cairo_show_layout(cr, piece.layout.get());
}

void DrawRule(cairo_t* cr, double x0, double x1, double y, double width = kRuleWidth) {
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y);
  cairo_line_to(cr, x1, y);
  cairo_stroke(cr);
}

// Where each box goes: page by page, the boxes and their tops.
struct Placed {
  std::size_t box;
  double top;
};

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string PaperPdf(const PaperDocument& document, PaperSize paper) {
  std::string bytes;
  cairo_surface_t* surface =
      NewPdfSurface(AppendToString, &bytes, paper, document.heading.empty() ? "Test" : document.heading);
  // No creation date: the same test gives the same bytes, whenever and
  // however it is made (the file's own time says when).
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  {
    const double left = kPaperMarginPoints;
    const double right = paper.width - kPaperMarginPoints;
    const double width = right - left;
    Typesetter set(cr, width);

    // The header: the heading on the left, the booklet on the right.
    auto booklet = set.Text(document.booklet, kHeadingSize, true, -1);
    const double bookletWidth = std::min(Typesetter::Width(booklet), width / 3);
    auto heading = set.Text(document.heading, kHeadingSize, true, width - bookletWidth - kHeadingGap);
    const double headerHeight = std::max({Typesetter::Height(heading), Typesetter::Height(booklet), kHeadingSize});
    const double headerRule = kPaperMarginPoints + headerHeight + kHeaderGap;
    const double bodyTop = headerRule + kBodyGap;
    auto footerHeight = Typesetter::Height(set.Text("Page 1 of 1", kFooterSize, false, width));
    const double bodyBottom = paper.height - kPaperMarginPoints - footerHeight - kFooterGap;

    std::vector<Box> boxes;
    for (const PaperBlock& block : document.blocks) boxes.push_back(set.Lay(block));

    std::vector<std::vector<Placed>> pages(1);
    double y = bodyTop + kNameLineHeight;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      double needed = boxes[i].height;
      if (boxes[i].keepWithNext && i + 1 < boxes.size()) needed += boxes[i + 1].height;
      // The gap below the last block of a page is no part of what must fit.
      needed -= kGapAfterBlock;
      // A block taller than a page starts one and runs over its foot.
      if (y + needed > bodyBottom && !pages.back().empty()) {
        pages.emplace_back();
        y = bodyTop;
      }
      pages.back().push_back({i, y});
      y += boxes[i].height;
    }

    const std::size_t pageCount = pages.size();
    for (std::size_t p = 0; p < pageCount; ++p) {
      cairo_move_to(cr, left, kPaperMarginPoints);
      pango_cairo_show_layout(cr, heading.get());
      cairo_move_to(cr, right - bookletWidth, kPaperMarginPoints);
      pango_cairo_show_layout(cr, booklet.get());
      DrawRule(cr, left, right, headerRule, 0.9);
      if (p == 0) {
        // Name, date and class, each a label and a line to write on.
        const double base = bodyTop + kNameBaseline;
        double x = left;
        const struct {
          const char* label;
          double share;
        } fields[] = {{"Name:", 0.52}, {"Date:", 0.22}, {"Class:", 0.26}};
        for (const auto& field : fields) {
          auto label = set.Text(field.label, kBodySize, false, width);
          int w = 0, h = 0;
          pango_layout_get_size(label.get(), &w, &h);
          const double labelWidth = static_cast<double>(w) / PANGO_SCALE;
          cairo_move_to(cr, x, base - static_cast<double>(pango_layout_get_baseline(label.get())) / PANGO_SCALE);
          pango_cairo_show_layout(cr, label.get());
          const double fieldEnd = x + width * field.share;
          const double end = fieldEnd >= right - 1 ? right : fieldEnd - kFieldGap;
          DrawRule(cr, x + labelWidth + 4, std::min(end, right), base + 2);
          x += width * field.share;
        }
      }
      for (const Placed& placed : pages[p]) {
        const Box& box = boxes[placed.box];
        for (const Rule& rule : box.rules) DrawRule(cr, left, right, placed.top + rule.y);
        for (const Piece& piece : box.pieces) DrawPiece(cr, piece, left, placed.top);
      }
      auto footer = set.Text("Page " + std::to_string(p + 1) + " of " + std::to_string(pageCount), kFooterSize, false,
                             width, PANGO_ALIGN_CENTER);
      cairo_move_to(cr, left, paper.height - kPaperMarginPoints - footerHeight);
      pango_cairo_show_layout(cr, footer.get());
      cairo_show_page(cr);
    }
  }
  const cairo_status_t status = FinishPdf(cr, surface);
  if (status != CAIRO_STATUS_SUCCESS)
    Fail(FAIL_DEVICE_IO, std::string("The test paper could not be made as PDF (") + cairo_status_to_string(status) + ")");
  return bytes;
}

}  // namespace kwz
