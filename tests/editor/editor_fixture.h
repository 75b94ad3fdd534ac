#pragma once
// Banks made on disk for the editor tests, and runs of the editor that stop
// where the key script runs out.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "editor/question_editor.h"
#include "support/test_rig.h"

namespace kwz::test {

// A record whose fields (by number) hold the given CP437 texts; the rest blank.
inline QuestionRecord Record(std::initializer_list<std::pair<const int, std::string>> fields) {
  QuestionRecord r;
  for (const auto& [k, text] : fields) r.SetField(k, text);
  return r;
}

inline std::string BankBytes(const std::vector<QuestionRecord>& records) {
  std::string bytes;
  for (const QuestionRecord& r : records) bytes += r.Bytes();
  return bytes;
}

// <name>.FIL with the records and <name>.REC with the count line as given.
inline void MakeBank(TestRig& rig, const std::string& name, const std::vector<QuestionRecord>& records,
                     const std::string& countFile) {
  rig.folder.Write(name + ".FIL", BankBytes(records));
  rig.folder.Write(name + ".REC", countFile);
}

inline std::vector<QuestionRecord> BlankRecords(int n) { return std::vector<QuestionRecord>(n); }

// Record n (from 1) of <name>.FIL as it is now on disk.
inline QuestionRecord RecordOnDisk(const TestRig& rig, const std::string& name, int n) {
  return QuestionRecord::FromBytes(rig.folder.Read(name + ".FIL").substr((n - 1) * kRecordLength, kRecordLength));
}

// Runs the editor on the script given so far. True when the teacher quit;
// false when the script ran out, leaving the screen as it then was.
inline bool RunEditor(TestRig& rig) {
  try {
    RunQuestionEditor(rig.context);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

// A screen row built from texts placed at columns (from 1), as RowText shows it.
inline std::string RowOf(std::initializer_list<std::pair<const int, std::string>> pieces) {
  std::string row;
  int column = 1;
  for (const auto& [at, text] : pieces) {
    for (; column < at; ++column) row += ' ';
    row += text;
    // Count glyphs, not UTF-8 bytes.
    for (unsigned char ch : text) {
      if ((ch & 0xC0) != 0x80) ++column;
    }
  }
  return row;
}

inline std::string Repeat(const std::string& glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

}  // namespace kwz::test
