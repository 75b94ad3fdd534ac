#pragma once
// Banks made on disk for the editor tests, and runs of the editor that stop
// where the key script runs out.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bank/question_record.h"
#include "editor/question_editor.h"
#include "platform/base/keyboard.h"
#include "platform/base/utf8.h"
#include "support/screen_picture.h"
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

// The rig's keys, with something done just before key number `at` (from 0) is taken.
class KeyboardWithHooks : public Keyboard {
 public:
  explicit KeyboardWithHooks(test::ScriptedKeyboard& keys) : keys_(keys) {}
  void At(std::size_t at, std::function<void()> hook) { hooks_.emplace_back(at, std::move(hook)); }
  KeyCode PollKey() override {
    Check();
    return keys_.PollKey();
  }
  KeyCode WaitKey() override {
    Check();
    return keys_.WaitKey();
  }

 private:
  void Check() {
    for (auto& [at, hook] : hooks_) {
      if (hook && keys_.Taken() == at) {
        auto run = std::move(hook);
        hook = nullptr;
        run();
      }
    }
  }
  test::ScriptedKeyboard& keys_;
  std::vector<std::pair<std::size_t, std::function<void()>>> hooks_;
};

// A screen row built from texts placed at columns (from 1), as RowText shows it.
inline std::string RowOf(std::initializer_list<std::pair<const int, std::string>> pieces) {
  std::string row;
  int column = 1;
  for (const auto& [at, text] : pieces) {
    for (; column < at; ++column) row += ' ';
    row += text;
    // Count glyphs, not UTF-8 bytes.
    for (std::size_t byte = 0; byte < text.size(); ++column)
      byte += std::max<std::size_t>(DecodeUtf8At(text, byte).length, 1);
  }
  return row;
}

// The record header as the editor centres it on row 2 (one- and two-digit
// numbers from column 35).
inline std::string RecordHeader(int record) {
  return RowOf({{record >= 100 ? 34 : 35, "Record # " + std::to_string(record)}});
}

inline constexpr char kEditorKeyLine[] =
    "F1>FRST F2>LAST F3>SRCH F4>PREV F5>NEXT F6>GOTO F7>DEL  F8>INS  F9>     F0>QUIT";

// The editor's screen with every field blank: the header, the ten labelled
// fields, the hint box and the key line.
inline constexpr std::string_view kEditorScreen = R"(

                                  Record # 1

Q.Pt 1:
Q.Pt 2:
Q.Pt 3:
Q.Pt 4:
Choi A:
Choi B:
Choi C:
Choi D:
Choi E:
Answer:


      ╔═════════════════════════════════════════════════════════════════╗
      ║    Alt-H is your Help hot key                                   ║
      ║    True/False   <+ for True & - for False in CHOI field A and B>║
      ║                 <T or F in ANSWER field>                        ║
      ║    Multiple Ch.                                                 ║
      ║    Fill In      <ANSWER field must be more than 1 character>    ║
      ║    Short Answer <X in ANSWER field>                             ║
      ╚═════════════════════════════════════════════════════════════════╝

F1>FRST F2>LAST F3>SRCH F4>PREV F5>NEXT F6>GOTO F7>DEL  F8>INS  F9>     F0>QUIT
)";

// The editor's screen with row 2, the text of question line 1 and row 25 as
// given, the other fields blank.
inline std::string EditorScreen(std::string_view rowTwo, std::string_view questionLineOne,
                                std::string_view rowTwentyFive = kEditorKeyLine) {
  std::string picture = WithRow(kEditorScreen, 2, rowTwo);
  picture = WithRow(picture, 4, "Q.Pt 1: " + std::string(questionLineOne));
  return WithRow(picture, 25, rowTwentyFive);
}

inline std::string Repeat(const std::string& glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

}  // namespace kwz::test
