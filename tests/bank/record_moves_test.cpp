// Taking a question out of a bank and putting a blank one in, on the bank
// file's bytes: which records move, which is left blank, what stays.
#include "bank/record_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/question_record.h"

namespace kwz {
namespace {

// A bank file of records named by letters ('.' a blank record), and what
// such a file is read back as.
std::string BankOf(const std::string& letters, const std::string& tail = "") {
  std::string bank;
  for (char letter : letters) bank += letter == '.' ? QuestionRecord().Bytes() : std::string(kRecordLength, letter);
  return bank + tail;
}

std::string LettersOf(const std::string& bank) {
  std::string letters;
  for (std::size_t at = 0; at + kRecordLength <= bank.size(); at += kRecordLength) {
    const std::string record = bank.substr(at, kRecordLength);
    letters += record == QuestionRecord().Bytes() ? '.' : record[0];
  }
  return letters;
}

struct MoveCase {
  const char* bank;  // records 1, 2, ... by letter
  long record;
  long activeCount;
  const char* after;
};

TEST(RecordMoves, TakingOutMovesUpTheRecordsInUseAfterIt) {
  const std::vector<MoveCase> cases = {
      {"ABCDE", 2, 4, "ACD.E"},  // E is above the count and stays
      {"ABCDE", 1, 5, "BCDE."},
      {"ABCDE", 4, 4, "ABC.E"},  // the last in use: only blanked
      {"A....", 1, 1, "....."},  // the only one
      {"ABCDE", 5, 3, "ABCD."},  // above the count: only blanked
      {"ABC", 2, 7, "AC."},      // a count past the file: the file's end is the last
      {"ABC", 4, 3, "ABC"},      // no such record: nothing changes
  };
  for (const MoveCase& k : cases) {
    SCOPED_TRACE(std::string(k.bank) + " take out " + std::to_string(k.record));
    EXPECT_EQ(LettersOf(WithRecordTakenOut(BankOf(k.bank), k.record, k.activeCount)), k.after);
  }
}

TEST(RecordMoves, PuttingInMovesDownTheRecordInUseAndThoseAfterIt) {
  const std::vector<MoveCase> cases = {
      {"ABC..", 2, 3, "A.BC."},
      {"ABC.Z", 1, 3, ".ABCZ"},  // Z, past the record after the count, stays
      {"ABCD.", 4, 4, "ABC.D"},
      {"A.", 1, 1, ".A"},
      {"ABC", 2, 3, "ABC"},  // the file is full: nothing changes
      {"ABC.", 4, 3, "ABC."},  // not in use: nothing changes
  };
  for (const MoveCase& k : cases) {
    SCOPED_TRACE(std::string(k.bank) + " put in at " + std::to_string(k.record));
    EXPECT_EQ(LettersOf(WithBlankRecordPutIn(BankOf(k.bank), k.record, k.activeCount)), k.after);
  }
}

TEST(RecordMoves, BytesPastTheLastWholeRecordStay) {
  const std::string tail = "odd bytes";
  const std::string out = WithRecordTakenOut(BankOf("AB", tail), 1, 2);
  EXPECT_EQ(out, BankOf("B.", tail));
  EXPECT_EQ(WithBlankRecordPutIn(BankOf("A.", tail), 1, 1), BankOf(".A", tail));
}

TEST(RecordMoves, RoomAndCounts) {
  struct Case {
    long record, activeCount, capacity;
    bool room;
  };
  for (Case k : {Case{1, 1, 2, true}, Case{3, 3, 300, true}, Case{1, 2, 2, false}, Case{2, 299, 300, true},
                 Case{1, 300, 300, false}, Case{1, 300, 400, false}, Case{4, 3, 10, false}, Case{0, 3, 10, false}}) {
    SCOPED_TRACE(std::to_string(k.record) + " of " + std::to_string(k.activeCount) + " in " +
                 std::to_string(k.capacity));
    EXPECT_EQ(RoomForOneMore(k.record, k.activeCount, k.capacity), k.room);
  }
  EXPECT_EQ(CountAfterTakingOut(2, 5), 4);
  EXPECT_EQ(CountAfterTakingOut(1, 1), 1);  // a bank keeps one question in use
  EXPECT_EQ(CountAfterTakingOut(6, 5), 5);  // above the count: the count stays
}

}  // namespace
}  // namespace kwz
