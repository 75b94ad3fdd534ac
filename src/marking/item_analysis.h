#pragma once
// The class at a glance and each question's analysis, as a test's item
// analysis has them: how many answered and got it right, each letter chosen,
// difficulty (the share of the points won), discrimination (the
// point-biserial correlation of the question's score with the rest of the
// score) and a flag where the key looks wrong (the best students chose
// another letter); for the class the count, mean, median, spread and the
// test's reliability (KR-20).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "marking/sheet_marks.h"

namespace kwz {

struct ItemRow {
  int record = 0;                   // the bank record
  QuestionType type = QuestionType::TrueFalse;
  std::vector<std::string> places;  // "1:3": booklet 1, question 3
  std::vector<std::string> keys;    // each booklet's key, the same one once
  int students = 0;
  int answered = 0;
  int right = 0;
  int blank = 0;  // no answer, or a doubtful one
  int several = 0;
  std::map<std::string, int> chosen;  // letter -> students who filled it (alone or with others)
  std::optional<double> difficulty;
  std::optional<double> discrimination;
  bool keyLooksWrong = false;
  std::string betterLetter;  // the letter the best students chose instead
};

std::vector<ItemRow> AnalyseItems(const Marking& marking);

struct ClassSummary {
  int count = 0;
  double mean = 0;
  double median = 0;
  double spread = 0;  // the standard deviation of the points
  long lowest = 0;
  long highest = 0;
  long outOf = 0;     // the most points of a booklet
  std::optional<double> kr20;
  std::vector<double> percents;  // each student's, in the marks' order
};

ClassSummary SummariseClass(const Marking& marking, const std::vector<ItemRow>& items);

std::string ItemsCsv(const std::vector<ItemRow>& items);

// "0.42"; empty for none.
std::string DecimalText(const std::optional<double>& value, int decimals = 2);

}  // namespace kwz
