/*
 * Checks the text form in which a booklet is kept on disk. Small builders make booklets, which go
 * through BookletRecordText and ParseBookletRecord in memory, or through WriteBookletRecord and
 * ReadBookletRecord in a temporary folder, and must come back with the same values. The exact
 * lines are pinned as well, so a writer and a reader that changed together would still be caught.
 * The rest feeds in missing, shortened and altered records and expects failure 54 for a missing
 * one and 72 for a damaged one.
 */
#include "booklet/booklet_record.h"

#include <gtest/gtest.h>

#include <string>

#include "booklet/booklet.h"
#include "platform/base/failure.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::FailureNumberOf;
using test::TempFolder;

// Fields are set by number, and those not listed stay as a new QuestionRecord leaves them, so a
// test names just the fields it cares about.
QuestionRecord Record(std::initializer_list<std::pair<int, std::string>> fields) {
  QuestionRecord record;
  for (const auto& [field, text] : fields) record.SetField(field, text);
  return record;
}

// The key is given apart from the record's field 10, since a booklet holds both and they may
// differ.
BookletQuestion Question(int number, int bankRecord, QuestionType type, std::string key, int points,
                         QuestionRecord record) {
  BookletQuestion q;
  q.number = number;
  q.bankRecord = bankRecord;
  q.type = type;
  q.key = std::move(key);
  q.points = points;
  q.record = std::move(record);
  return q;
}

// A booklet of every type, with the bytes a record file could lose: a
// backslash, a TAB, code 0, DEL, CP437's high letters and the last byte.
Booklet AwkwardBooklet() {
  // The values are picked so that a mix-up shows: the two shuffle flags are opposites, and the
  // question numbers differ from the bank record numbers.
  Booklet b;
  b.testName = "MIDTERM";
  b.bankName = "SAMPLE";
  b.heading = "   Chapter 3 \x82tude \\ review";
  b.bookletNumber = "7";
  b.paperSize = "Letter";
  // This is 2^64 - 1, the largest 64-bit seed; a reader going through a signed number or a double
  // would not bring it back.
  b.seed = 18446744073709551615ULL;
  b.questionsShuffled = true;
  b.choicesShuffled = false;
  b.questions.push_back(Question(1, 17, QuestionType::TrueFalse, "T", 2,
                                 Record({{1, "The sky is blue."}, {5, "+"}, {6, "-"}, {10, "T"}})));
  b.questions.push_back(Question(2, 3, QuestionType::MultipleChoice, "B", 3,
                                 Record({{1, "Pick\tone\\"}, {2, std::string("code 0: ") + '\0' + " and \x7F"},
                                         {5, "\xE1 beta"}, {6, "\xFF last byte"}, {7, "none of these"},
                                         {10, "B"}})));
  // The key has 12 letters and field 10 has 14, so a reader that rebuilt the key from the record
  // would fail here. The points are negative, so the sign has to survive too.
  b.questions.push_back(Question(3, 300, QuestionType::FillInTheBlank, "photosynthes", -1,
                                 Record({{1, "Plants make food by ______."}, {10, "photosynthesis"}})));
  // A short answer has no use for choices, yet text in a choice field must still be kept.
  b.questions.push_back(Question(4, 1, QuestionType::ShortAnswer, "X", 10,
                                 Record({{1, "Explain."}, {5, "ignored choice"}, {10, "X"}})));
  return b;
}

// The code page is not compared here; a test that sets one has to check it itself.
void ExpectSameBooklet(const Booklet& a, const Booklet& b) {
  EXPECT_EQ(a.testName, b.testName);
  EXPECT_EQ(a.bankName, b.bankName);
  EXPECT_EQ(a.heading, b.heading);
  EXPECT_EQ(a.bookletNumber, b.bookletNumber);
  EXPECT_EQ(a.paperSize, b.paperSize);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.questionsShuffled, b.questionsShuffled);
  EXPECT_EQ(a.choicesShuffled, b.choicesShuffled);
  // The sizes must match before the loop indexes both lists. ASSERT_EQ leaves just this helper, so
  // the calling test goes on after a mismatch.
  ASSERT_EQ(a.questions.size(), b.questions.size());
  for (std::size_t i = 0; i < a.questions.size(); ++i) {
    const BookletQuestion& x = a.questions[i];
    const BookletQuestion& y = b.questions[i];
    EXPECT_EQ(x.number, y.number) << i;
    EXPECT_EQ(x.bankRecord, y.bankRecord) << i;
    EXPECT_EQ(x.type, y.type) << i;
    EXPECT_EQ(x.key, y.key) << i;
    EXPECT_EQ(x.points, y.points) << i;
    EXPECT_EQ(x.record.Bytes(), y.record.Bytes()) << i;
  }
}

TEST(BookletRecord, IsNamedForTheBookletBesideItsKey) {
  EXPECT_EQ(BookletRecordName("7"), "X7.BKL");
  EXPECT_EQ(BookletRecordName("12"), "X12.BKL");
  // An empty booklet number still gives a usable name, which the round trip of the plain booklet
  // below depends on.
  EXPECT_EQ(BookletRecordName(""), "X.BKL");
}

TEST(BookletRecord, EveryByteOfTheBookletComesBackFromTheFile) {
  TempFolder folder;
  const FileTable files(folder.Path());
  const Booklet booklet = AwkwardBooklet();
  WriteBookletRecord(files, booklet);
  ASSERT_TRUE(folder.Exists("X7.BKL"));
  ExpectSameBooklet(ReadBookletRecord(files, "7"), booklet);
  // 2 + 3 - 1 + 10 = 14: the negative points are added as they stand, not skipped.
  EXPECT_EQ(TotalPoints(booklet), 14);

  Booklet plain;  // no number, nothing drawn, no questions
  plain.paperSize = "A4";
  WriteBookletRecord(files, plain);
  ExpectSameBooklet(ReadBookletRecord(files, ""), plain);
}

TEST(BookletRecord, ABookletOfAnotherCodePageReadsInItsPageAndComesBack) {
  for (const CodePage page : {CodePage::Cp866, CodePage::Cp1252}) {
    SCOPED_TRACE(CodePageNumber(page));
    Booklet booklet = AwkwardBooklet();
    booklet.codePage = page;
    // Every byte in a field, the ones 1252 leaves undefined among them.
    std::string bytes;
    // Codes 128 to 197 make 70 bytes. The five that 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90
    // and 0x9D) all lie in this range.
    for (int code = 128; code < 198; ++code) bytes += static_cast<char>(code);
    booklet.questions[1].record.SetField(3, bytes);
    const std::string text = BookletRecordText(booklet);
    // The leading line end and the paper line pin the place of the codepage line: directly after
    // the paper size.
    EXPECT_NE(text.find("\npaper\tLetter\ncodepage\t" + std::to_string(CodePageNumber(page)) + "\n"), std::string::npos);
    const Booklet back = ParseBookletRecord(text, "X7.BKL");
    EXPECT_EQ(back.codePage, page);
    ExpectSameBooklet(back, booklet);
  }
  Booklet russian = AwkwardBooklet();
  russian.codePage = CodePage::Cp866;
  // The same byte means another letter in each page: 0x83 is U+0413 in 866 but an accented Latin a
  // in 437. The expected UTF-8 thus shows that the booklet's own page was used.
  russian.heading = "\x83\xA5\xAE\xA3\xE0\xA0\xE4\xA8\xEF";
  EXPECT_NE(BookletRecordText(russian).find("heading\t\u0413\u0435\u043E\u0433\u0440\u0430\u0444\u0438\u044F\n"),
            std::string::npos);
  // A 437 booklet's record names no page, and a record that names 437 or an unknown page is damaged.
  EXPECT_EQ(BookletRecordText(AwkwardBooklet()).find("codepage"), std::string::npos);
  std::string named = BookletRecordText(russian);
  // The 12 is the length of "codepage", the tab and "866". The Russian booklet is the starting
  // point because its text has such a line to replace.
  named.replace(named.find("codepage\t866"), 12, "codepage\t437");
  EXPECT_THROW(ParseBookletRecord(named, "X7.BKL"), Failure);
}

TEST(BookletRecord, IsUtf8TextWithOnlyTabsAndLineEndsForControls) {
  const std::string text = BookletRecordText(AwkwardBooklet());
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(text.rfind("KWIZOMATIC BOOKLET 1\n", 0), 0u);
  for (const char ch : text) {
    // Plain char may be signed, and then the bytes of a UTF-8 letter would be negative and fail
    // the test for 32 and up.
    const auto code = static_cast<unsigned char>(ch);
    EXPECT_TRUE(code >= 32 || ch == '\t' || ch == '\n') << "control byte " << int(code);
    EXPECT_NE(code, 127);
  }
  // Byte 0x82 of CP437 becomes the two bytes C3 A9, the leading spaces stay and the backslash is
  // doubled.
  EXPECT_NE(text.find("heading\t   Chapter 3 \xC3\xA9tude \\\\ review\n"), std::string::npos) << text;
  // A tab inside a field is escaped because a bare one separates columns.
  EXPECT_NE(text.find("Pick\\x09one\\\\"), std::string::npos) << text;
  EXPECT_NE(text.find("code 0: \\x00 and \\x7F"), std::string::npos) << text;
}

// The form other programs read: fixed here, so a change to it is seen.
TEST(BookletRecord, ItsLinesAreTheDocumentedOnes) {
  Booklet b;
  b.testName = "QUIZ";
  b.bankName = "BIO";
  b.heading = "Cells";
  b.bookletNumber = "2";
  b.paperSize = "A4";
  b.seed = 42;
  b.choicesShuffled = true;
  b.questions.push_back(Question(1, 5, QuestionType::MultipleChoice, "C", 4,
                                 Record({{1, "Which?"}, {5, "a"}, {6, "b"}, {7, "c"}, {10, "C"}})));
  // After the question's number come bank record 5, the type, points 4 and key C, then the ten
  // fields in order. Fields 2 to 4, 8 and 9 are empty but keep their tabs, so every column stays
  // in its place.
  EXPECT_EQ(BookletRecordText(b),
            "KWIZOMATIC BOOKLET 1\n"
            "test\tQUIZ\n"
            "bank\tBIO\n"
            "heading\tCells\n"
            "booklet\t2\n"
            "paper\tA4\n"
            "seed\t42\n"
            "order\tkept\n"
            "choices\tshuffled\n"
            "questions\t1\n"
            "question\t1\t5\tMultipleChoice\t4\tC\tWhich?\t\t\t\ta\tb\tc\t\t\tC\n"
            "end\n");
}

TEST(BookletRecord, AMissingRecordIsNotFound) {
  TempFolder folder;
  const FileTable files(folder.Path());
  try {
    ReadBookletRecord(files, "3");
    ADD_FAILURE() << "read a record that is not there";
  } catch (const Failure& f) {
    EXPECT_EQ(f.failureNumber, 54);
    EXPECT_EQ(f.reason, "Booklet record file not found: " + (folder.Path() / "X3.BKL").string());
  }
}

TEST(BookletRecord, ARecordCutShortAnywhereIsDamaged) {
  const std::string text = BookletRecordText(AwkwardBooklet());
  // The lengths run from the empty text to the one lacking just the final line end, so even "end"
  // without its line end is damaged.
  for (std::size_t length = 0; length < text.size(); ++length)
    EXPECT_EQ(FailureNumberOf([&] { ParseBookletRecord(text.substr(0, length), "X7.BKL"); }), 72) << length;
}

TEST(BookletRecord, ADamagedRecordFailsWithItsPath) {
  Booklet b;
  b.bookletNumber = "1";
  b.paperSize = "A4";
  b.questions.push_back(Question(1, 5, QuestionType::TrueFalse, "T", 1, Record({{1, "Q"}, {5, "+"}, {10, "T"}})));
  const std::string good = BookletRecordText(b);
  // Changes the first match in a fresh copy of the good text, so each case differs from it in one
  // place. For example, the first T between two tabs is the key column, as field 10 ends its line.
  // If nothing matches, the expectation fails and replace then throws std::out_of_range.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string cases[] = {
      replaced("BOOKLET 1", "BOOKLET 2"),                // a later form
      replaced("seed\t0", "seed\t-1"),                   // no whole number
      replaced("seed\t0", "seed\t12x"),
      replaced("order\tkept", "order\tmaybe"),
      replaced("questions\t1", "questions\t2"),          // fewer question lines than said
      replaced("questions\t1", "questions\t0"),          // more
      replaced("questions\t1", "questions\t301"),
      replaced("question\t1\t5", "question\t2\t5"),      // out of order
      replaced("\t5\tTrueFalse", "\t0\tTrueFalse"),      // no bank record 0
      replaced("TrueFalse", "Essay"),
      replaced("\tQ\t", "\tQ\\q\t"),                     // an escape that is none
      replaced("\tQ\t", "\tQ\\x41\t"),                   // a printable byte escaped
      replaced("\tQ\t", "\tQ\xC3\t"),                    // no UTF-8
      replaced("\tQ\t", "\tQ\xE2\x82\xAC\t"),            // a character CP437 lacks
      replaced("\tQ\t", "\tQ\r\t"),
      replaced("\tQ\t", "\t" + std::string(71, 'Q') + "\t"),  // wider than the field
      replaced("\tT\t", "\tT\tT\t"),                     // a column too many
      replaced("end\n", "end\nmore\n"),
      replaced("end\n", "end"),
      replaced("test\t", "name\t"),
  };
  for (const std::string& text : cases) {
    try {
      // The parser works on the text alone; the path is passed in to be named in the failure, so
      // no such file is needed.
      ParseBookletRecord(text, "/here/X1.BKL");
      ADD_FAILURE() << "read as whole:\n" << text;
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, 72) << text;
      EXPECT_EQ(f.reason, "Booklet record file is damaged: /here/X1.BKL") << text;
    }
  }
}

TEST(BookletRecord, ADamagedFileOnDiskFailsAsDamaged) {
  TempFolder folder;
  const FileTable files(folder.Path());
  // The first two lines are well formed and then the file stops, so the failure must be 72 for
  // damage, not 54 for a missing file.
  folder.Write("X4.BKL", "KWIZOMATIC BOOKLET 1\ntest\tT\n");
  EXPECT_EQ(FailureNumberOf([&] { ReadBookletRecord(files, "4"); }), 72);
}

}  // namespace
}  // namespace kwz
