// A bank in another code page than 437 through the tools: made by an import
// with --code-page, kept beside the bank, used by every later import and
// export, and never changed under the bank's records.
#include <gtest/gtest.h>

#include <string>

#include "bank/question_record.h"
#include "support/test_rig.h"
#include "tools/tool_run.h"

namespace kwz {
namespace {

using test::TempFolder;
using test::Tool;
using test::ToolRun;

// "What is the capital of Russia?" with its four choices, and "Is Volga a river?".
const std::string kRussian =
    "::Q1:: \u0421\u0442\u043E\u043B\u0438\u0446\u0430 \u0420\u043E\u0441\u0441\u0438\u0438? "
    "{=\u041C\u043E\u0441\u043A\u0432\u0430 ~\u041A\u0438\u0435\u0432 ~\u041C\u0438\u043D\u0441\u043A ~\u0420\u0438\u0433\u0430}\n\n"
    "::Q2:: \u0412\u043E\u043B\u0433\u0430 \u2014 \u0440\u0435\u043A\u0430. {T}\n";

TEST(CodePageTools, AnImportMakesABankInTheCodePageAskedAndExportGivesTheTextBack) {
  TempFolder folder;
  folder.Write("ru.gift", kRussian);
  const ToolRun run = Tool(folder, {"import", "RU", "ru.gift", "--code-page", "866"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 2 questions into the new bank RU in code page 866 as records 1 to 2\n");
  EXPECT_EQ(folder.Read("RU.CP"), "866\r\n");
  const std::string records = folder.Read("RU.FIL");
  ASSERT_EQ(records.size(), 300u * kRecordLength);
  // The record holds the bytes of code page 866: one byte a letter.
  EXPECT_EQ(records.substr(0, 16), "\x91\xE2\xAE\xAB\xA8\xE6\xA0 \x90\xAE\xE1\xE1\xA8\xA8? ");
  EXPECT_EQ(records.substr(4 * 70, 6), "\x8C\xAE\xE1\xAA\xA2\xA0");
  // The dash, which 866 lacks, came in as its look-alike.
  EXPECT_EQ(records.substr(kRecordLength, 13), "\x82\xAE\xAB\xA3\xA0 - \xE0\xA5\xAA\xA0.");

  const ToolRun csv = Tool(folder, {"export", "RU"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.out.find("\u0421\u0442\u043E\u043B\u0438\u0446\u0430 \u0420\u043E\u0441\u0441\u0438\u0438?,,,,"
                         "\u041C\u043E\u0441\u043A\u0432\u0430,"),
            std::string::npos)
      << csv.out;
  const ToolRun gift = Tool(folder, {"export", "RU", "--format", "gift"});
  EXPECT_NE(gift.out.find("{=\u041C\u043E\u0441\u043A\u0432\u0430 ~\u041A\u0438\u0435\u0432"), std::string::npos)
      << gift.out;

  // The next import goes into the bank's own page without being told.
  folder.Write("more.csv", "Question,Answer\r\n\u0413\u043E\u0434?,1961\r\n");
  const ToolRun more = Tool(folder, {"import", "RU", "more.csv"});
  ASSERT_EQ(more.status, 0) << more.err;
  EXPECT_EQ(more.out, "Imported 1 question into RU as records 3 to 3\n");
  EXPECT_EQ(folder.Read("RU.FIL").substr(2 * kRecordLength, 4), "\x83\xAE\xA4?");
}

TEST(CodePageTools, ABanksPageIsNeverChangedUnderItsRecords) {
  TempFolder folder;
  folder.Write("ru.gift", kRussian);
  ASSERT_EQ(Tool(folder, {"import", "RU", "ru.gift", "--code-page", "866"}).status, 0);
  const std::string records = folder.Read("RU.FIL");
  folder.Write("fr.csv", "Question,Answer\r\nO\u00F9 est Paris?,France\r\n");
  const ToolRun other = Tool(folder, {"import", "RU", "fr.csv", "--code-page", "850"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err,
            "kwizomatic: The bank RU holds its questions in code page 866, not 850: a bank's code page is not changed "
            "under its records\n");
  EXPECT_EQ(folder.Read("RU.FIL"), records);
  EXPECT_EQ(folder.Read("RU.CP"), "866\r\n");
  // Without the option the bank's page refuses what it cannot hold, and names the pages that have it.
  const ToolRun refused = Tool(folder, {"import", "RU", "fr.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("fr.csv:2:2: the character \u00F9 (U+00F9) is not in code page 866, which the bank "
                             "holds; code pages 437, 850 and 1252 have it"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(folder.Read("RU.FIL"), records);

  // A 437 bank (no code page file) refuses Cyrillic and says which page holds it.
  folder.Write("EN.FIL", std::string(kRecordLength, ' '));
  folder.Write("EN.REC", " 1 \r\n");
  const ToolRun english = Tool(folder, {"import", "EN", "ru.gift"});
  EXPECT_EQ(english.status, 1);
  EXPECT_NE(english.err.find("the character \u0421 (U+0421) is not in code page 437, which the bank holds; code page "
                             "866 has it"),
            std::string::npos)
      << english.err;
  EXPECT_FALSE(folder.Exists("EN.CP"));
}

TEST(CodePageTools, ABankOfBlankRecordsTakesAPageAndAnUnknownPageIsBadUsage) {
  TempFolder folder;
  // As Initialize leaves a bank: blank records and the count 1.
  folder.Write("PL.FIL", std::string(300 * kRecordLength, ' '));
  folder.Write("PL.REC", " 1 \r\n");
  folder.Write("pl.csv", "Question,Answer\r\nZa\u017C\u00F3\u0142\u0107?,g\u0119\u015Bl\u0105\r\n");
  const ToolRun run = Tool(folder, {"import", "PL", "pl.csv", "--code-page", "852"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 1 question into PL in code page 852 as records 1 to 1\n");
  EXPECT_EQ(folder.Read("PL.CP"), "852\r\n");
  EXPECT_EQ(folder.Read("PL.FIL").substr(0, 7), "Za\xBE\xA2\x88\x86?");

  const ToolRun unknown = Tool(folder, {"import", "NEW", "pl.csv", "--code-page", "1251"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown code page \"1251\" (a bank holds 437, 737, 850, 852, 866 and 1252)"),
            std::string::npos)
      << unknown.err;
  EXPECT_FALSE(folder.Exists("NEW.FIL"));

  // A code page file that names no page is damage, not 437.
  folder.Write("PL.CP", "1251\r\n");
  const ToolRun damaged = Tool(folder, {"export", "PL"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("names no code page a bank can hold"), std::string::npos) << damaged.err;
}

}  // namespace
}  // namespace kwz
