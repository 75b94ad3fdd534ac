// A booklet of a bank in code page 866: the test text file and the printed
// key (on a printer of bytes) hold the bank's bytes, the test paper and the PDF pages of the key
// read as Russian, and P's heading is typed in the bank's page.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "shell/main_menu.h"
#include "support/pdf_text.h"
#include "support/test_rig.h"
#include "tools/tool_run.h"

namespace kwz {
namespace {

using test::Record;
using test::TempFolder;
using test::TestRig;
using test::Tool;
using test::ToolRun;

class PrinterSetting {
 public:
  explicit PrinterSetting(const std::string& value) { ::setenv("KWIZOMATIC_PRINTER", value.c_str(), 1); }
  ~PrinterSetting() { ::unsetenv("KWIZOMATIC_PRINTER"); }
};

// "Столица России?" with its choices, and "Река в Москве: ___" with the answer "Москва".
const std::string kCapital = "\x91\xE2\xAE\xAB\xA8\xE6\xA0 \x90\xAE\xE1\xE1\xA8\xA8?";
const std::string kMoscow = "\x8C\xAE\xE1\xAA\xA2\xA0";

void WriteRussianBank(const TempFolder& folder) {
  test::WriteBank(folder, "RU.FIL",
                  {Record({{1, kCapital}, {5, kMoscow}, {6, "\x8A\xA8\xA5\xA2"}, {10, "A"}}),
                   Record({{1, "\x90\xA5\xAA\xA0 \xA2 \x8C\xAE\xE1\xAA\xA2\xA5: ___"}, {10, kMoscow}})});
  folder.Write("RU.REC", " 2 \r\n");
  folder.Write("RU.CP", "866\r\n");
  folder.Write("PATH.WP", "wp\\\r\n");
  std::filesystem::create_directory(folder.Path() / "WP");
}

std::string AllText(const std::vector<std::vector<std::string>>& pages) {
  std::string text;
  for (const auto& page : pages)
    for (const std::string& line : page) text += line + "\n";
  return text;
}

TEST(CodePagePrint, TheFilesHoldTheBanksBytesAndThePapersReadAsRussian) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  TempFolder folder;
  WriteRussianBank(folder);
  const PrinterSetting printer("pdf:" + (folder.Path() / "pages").string());
  const ToolRun run = Tool(folder, {"print", "RU", "--output", "EXAM", "--heading", "\u0413\u0435\u043E\u0433\u0440\u0430\u0444\u0438\u044F",
                                    "--count", "2", "--points", "1,1,1,1", "--booklet", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = folder.Read("WP/EXAM.TXT");
  EXPECT_NE(text.find(kCapital), std::string::npos);
  const std::string paper = AllText(test::PdfPageLines(folder.Path() / "WP/EXAM.PDF"));
  EXPECT_NE(paper.find("\u0413\u0435\u043E\u0433\u0440\u0430\u0444\u0438\u044F"), std::string::npos) << paper;
  EXPECT_NE(paper.find("\u0421\u0442\u043E\u043B\u0438\u0446\u0430 \u0420\u043E\u0441\u0441\u0438\u0438?"),
            std::string::npos)
      << paper;
  // The teacher's key, printed as PDF pages, reads the answer in Russian.
  std::string keyPages;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "pages"))
    keyPages += AllText(test::PdfPageLines(entry.path()));
  EXPECT_NE(keyPages.find("\u041C\u043E\u0441\u043A\u0432\u0430"), std::string::npos) << keyPages;
  EXPECT_NE(keyPages.find("\u0413\u0435\u043E\u0433\u0440\u0430\u0444\u0438\u044F"), std::string::npos) << keyPages;
}

TEST(CodePagePrint, PTypesTheHeadingInTheBanksPageAndMakesWhatPrintMakes) {
  TestRig rig;
  WriteRussianBank(rig.folder);
  rig.Type("P").Line("RU").Line("EXAM").Type("N").Line("\u0413\u0435\u043E\u0433\u0440\u0430\u0444\u0438\u044F").Line("2");
  rig.Type("1").Press(KEY_ENTER);
  rig.Line("1").Line("1").Line("1").Line("1").Type("N");
  rig.Type("Y x").Type("Y x").Type("Q");
  RunMenuLoop(rig.context);
  ASSERT_FALSE(rig.printer.jobs.empty());
  // The printed key holds the bank's bytes: the answer and the heading in 866.
  EXPECT_NE(rig.printer.jobs.front().find(kMoscow), std::string::npos);
  EXPECT_NE(rig.printer.jobs.front().find("\x83\xA5\xAE\xA3\xE0\xA0\xE4\xA8\xEF"), std::string::npos);

  TempFolder folder;
  WriteRussianBank(folder);
  const PrinterSetting printer((folder.Path() / "printed.prn").string());
  const ToolRun run = Tool(folder, {"print", "RU", "--output", "EXAM", "--heading", "\u0413\u0435\u043E\u0433\u0440\u0430\u0444\u0438\u044F",
                                    "--count", "2", "--points", "1,1,1,1", "--booklet", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.Read("WP/EXAM.TXT"), rig.folder.Read("WP/EXAM.TXT"));
  EXPECT_EQ(folder.Read("WP/EXAM.PDF"), rig.folder.Read("WP/EXAM.PDF"));
  EXPECT_EQ(folder.Read("X1.ANS"), rig.folder.Read("X1.ANS"));
}

}  // namespace
}  // namespace kwz
