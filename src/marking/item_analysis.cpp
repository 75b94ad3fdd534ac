/*
 * Works out how each question and the class as a whole did, from the marks already given.
 * AnalyseItems gathers the marks by bank record, so a question that stands in several booklets
 * becomes one row, and then computes difficulty, discrimination and a hint that the key may be
 * wrong. SummariseClass needs those rows as well as the marks, because the reliability figure uses
 * each question's share of right answers. ItemsCsv turns the rows into text and leaves cells empty
 * where a figure could not be computed.
 */
#include "marking/item_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "interchange/csv_table.h"
#include "marking/marks_csv.h"

namespace kwz {
namespace {

// The best students: the top 27% by points (at least one), the usual share for a key check.
constexpr double kTopShare = 0.27;
const char* const kLetters[] = {"A", "B", "C", "D", "E", "T", "F"};

// The Pearson correlation of two lists that must be equally long, since y is read by x's index.
// There is no result for fewer than three pairs.
std::optional<double> Correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = x.size();
  if (n < 3) return std::nullopt;
  const double mx = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(n);
  const double my = std::accumulate(y.begin(), y.end(), 0.0) / static_cast<double>(n);
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  // When one list has no variation the quotient would divide by zero, for example when all
  // students got full points for the question.
  if (sxx <= 0 || syy <= 0) return std::nullopt;
  return sxy / std::sqrt(sxx * syy);
}

bool IsLetterQuestion(QuestionType type) {
  return type == QuestionType::TrueFalse || type == QuestionType::MultipleChoice;
}

}  // namespace

std::vector<ItemRow> AnalyseItems(const Marking& marking) {
  std::map<int, ItemRow> rows;
  // These lists are filled together, one entry per mark, so the same index in scoreOf and restOf
  // means the same student's mark.
  std::map<int, std::vector<double>> scoreOf, restOf;  // record -> per student
  std::map<int, std::vector<std::pair<long, const QuestionMark*>>> marksOf;  // record -> (student points, mark)
  for (const StudentMarks& s : marking.students) {
    for (std::size_t i = 0; i < s.questions.size(); ++i) {
      const QuestionMark& m = s.questions[i];
      // Marks and booklet questions are paired by position, so the two lists must have the same
      // order and length.
      const BookletQuestion& q = s.booklet->questions[i];
      ItemRow& row = rows[m.bankRecord];
      row.record = m.bankRecord;
      row.type = q.type;
      const std::string place = s.booklet->bookletNumber + ":" + std::to_string(q.number);
      if (std::find(row.places.begin(), row.places.end(), place) == row.places.end()) row.places.push_back(place);
      if (std::find(row.keys.begin(), row.keys.end(), q.key) == row.keys.end()) row.keys.push_back(q.key);
      ++row.students;
      switch (m.status) {
        case AnswerStatus::Right: ++row.right, ++row.answered; break;
        case AnswerStatus::Wrong: ++row.answered; break;
        case AnswerStatus::Several: ++row.several, ++row.answered; break;
        case AnswerStatus::Blank:
        case AnswerStatus::Doubtful:
        // Doubtful and unscanned answers count as blank, so for the statuses listed here answered
        // and blank add up to students.
        case AnswerStatus::NotScanned: ++row.blank; break;
      }
      for (const std::string& letter : m.letters) ++row.chosen[letter];
      // Points become a share of the maximum: 3 of 4 gives 0.75. A question worth nothing counts
      // as 0 instead of dividing by zero.
      scoreOf[m.bankRecord].push_back(m.outOf > 0 ? static_cast<double>(m.points) / static_cast<double>(m.outOf) : 0);
      // The question's own points are taken out of the total; otherwise it would be correlated
      // partly with itself and look better than it is.
      restOf[m.bankRecord].push_back(static_cast<double>(s.points - m.points));
      // The pointer leads into the caller's marking, which stays unchanged while this function
      // runs.
      marksOf[m.bankRecord].push_back({s.points, &m});
    }
  }
  std::vector<ItemRow> items;
  for (auto& [record, row] : rows) {
    const std::vector<double>& scores = scoreOf[record];
    if (!scores.empty())
      row.difficulty = std::accumulate(scores.begin(), scores.end(), 0.0) / static_cast<double>(scores.size());
    row.discrimination = Correlation(scores, restOf[record]);
    if (IsLetterQuestion(row.type)) {
      std::vector<std::pair<long, const QuestionMark*>> ranked = marksOf[record];
      // The stable sort keeps students with equal points in their original order, so who falls
      // inside the top group is repeatable.
      std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      // The share is rounded up: of 10 students 2.7 becomes 3, and a single student still forms a
      // group.
      const auto top = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(kTopShare * ranked.size())));
      std::map<std::string, int> topChosen;
      int topRight = 0;
      for (std::size_t i = 0; i < top && i < ranked.size(); ++i) {
        const QuestionMark& m = *ranked[i].second;
        if (m.status == AnswerStatus::Right) ++topRight;
        // Only a single wrong letter speaks for another key; answers with several letters and
        // blanks say nothing about which one.
        if (m.letters.size() == 1 && m.status == AnswerStatus::Wrong) ++topChosen[m.letters.front()];
      }
      for (const auto& [letter, count] : topChosen) {
        // A letter must beat the right answers, not just equal them. With 3 right, 4 for B and 5
        // for D in the top group, B is taken first and D then replaces it. On a tie the earlier
        // letter stays, as the map is in letter order. The lookup finds an existing entry, so the
        // map does not grow during the loop.
        if (count > topRight && (row.betterLetter.empty() || count > topChosen[row.betterLetter])) {
          row.keyLooksWrong = true;
          row.betterLetter = letter;
        }
      }
    }
    items.push_back(row);
  }
  return items;
}

ClassSummary SummariseClass(const Marking& marking, const std::vector<ItemRow>& items) {
  ClassSummary summary;
  std::vector<double> points;
  for (const StudentMarks& s : marking.students) {
    points.push_back(static_cast<double>(s.points));
    // Students may have different maximums; the class shows the largest, while each percentage
    // uses the student's own.
    summary.outOf = std::max(summary.outOf, s.outOf);
    summary.percents.push_back(s.outOf > 0 ? 100.0 * static_cast<double>(s.points) / static_cast<double>(s.outOf) : 0);
  }
  summary.count = static_cast<int>(points.size());
  // Without students the remaining figures keep their defaults, and the divisions and front()
  // below are not reached.
  if (points.empty()) return summary;
  const double n = static_cast<double>(points.size());
  summary.mean = std::accumulate(points.begin(), points.end(), 0.0) / n;
  std::vector<double> sorted = points;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t mid = sorted.size() / 2;
  // With an even count the two middle values are averaged: 3, 5, 8, 10 gives mid = 2 and a median
  // of 6.5.
  summary.median = sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  summary.lowest = static_cast<long>(sorted.front());
  summary.highest = static_cast<long>(sorted.back());
  double squares = 0;
  for (double p : points) squares += (p - summary.mean) * (p - summary.mean);
  // The spread divides by n - 1, as for a sample, and is 0 for a single student.
  summary.spread = points.size() > 1 ? std::sqrt(squares / (n - 1)) : 0;

  // KR-20 over the questions marked right or not, on the number each student got right.
  const std::size_t k = items.size();
  // The formula divides by k - 1, so one question is not enough.
  if (k > 1 && points.size() > 1) {
    std::vector<double> rights;
    for (const StudentMarks& s : marking.students) {
      double r = 0;
      for (const QuestionMark& m : s.questions) r += m.status == AnswerStatus::Right ? 1 : 0;
      rights.push_back(r);
    }
    const double meanRight = std::accumulate(rights.begin(), rights.end(), 0.0) / n;
    double variance = 0;
    for (double r : rights) variance += (r - meanRight) * (r - meanRight);
    // Here the division is by n, unlike the spread above, to match p * (1 - p), which is also a
    // variance over the whole group.
    variance /= n;
    double pq = 0;
    for (const ItemRow& item : items) {
      const double p = item.students > 0 ? static_cast<double>(item.right) / item.students : 0;
      pq += p * (1 - p);
    }
    // With 10 questions, a pq sum of 2 and a variance of 4 this gives 10/9 * (1 - 0.5), about
    // 0.56. If all students have the same number right, the variance is 0 and no figure is set.
    if (variance > 0) summary.kr20 = static_cast<double>(k) / static_cast<double>(k - 1) * (1 - pq / variance);
  }
  return summary;
}

std::string DecimalText(const std::optional<double>& value, int decimals) {
  // No value gives an empty text, so a figure that could not be computed differs from a real 0 in
  // the table.
  if (!value) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  return text;
}

std::string ItemsCsv(const std::vector<ItemRow>& items) {
  // The order of the names here must match the order in which each row is filled below; nothing
  // else ties a value to its column.
  std::vector<std::string> header = {"record", "questions", "key", "students", "answered", "right"};
  for (const char* letter : kLetters) header.push_back(letter);
  for (const char* column : {"blank", "several", "difficulty", "discrimination", "flag"}) header.push_back(column);
  std::string csv = CsvRowText(header);
  auto joined = [](const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : " ") + p;
    return text;
  };
  for (const ItemRow& item : items) {
    std::vector<std::string> row = {std::to_string(item.record), joined(item.places), SpreadsheetText(joined(item.keys)),
                                    std::to_string(item.students), std::to_string(item.answered),
                                    std::to_string(item.right)};
    // The header loops over the same letters, which keeps the counts under their names. A letter
    // nobody chose is written as 0, and chosen text outside this list gets no column.
    for (const char* letter : kLetters) {
      const auto found = item.chosen.find(letter);
      row.push_back(std::to_string(found == item.chosen.end() ? 0 : found->second));
    }
    row.push_back(std::to_string(item.blank));
    row.push_back(std::to_string(item.several));
    row.push_back(DecimalText(item.difficulty));
    row.push_back(DecimalText(item.discrimination));
    row.push_back(item.keyLooksWrong ? "key? the best chose " + item.betterLetter : "");
    csv += CsvRowText(row);
  }
  return csv;
}

}  // namespace kwz
