// kwizomatic print as the teacher runs it: the real program in a folder of
// its own, no terminal, four booklets printed as PDF files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assembly/assembly_fixture.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

// A status of -1 means the shell command itself failed, so no exit code of the program was read.
struct ToolOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The program run by the shell in `folder` with `arguments` (already quoted).
ToolOutcome Kwizomatic(const TempFolder& folder, const std::string& environment, const std::string& arguments) {
  const std::string dir = ShellQuoted(folder.Path().string());
  // The redirections follow the cd, so stdout, stderr and status land in the test's folder. The
  // environment text goes in unquoted, as an assignment before the program's name, and may be
  // empty. The closing echo makes the shell succeed even when the program fails, so the program's
  // own exit code comes from the status file.
  const std::string command = "cd " + dir + " && " + environment + " " + ShellQuoted(KWIZ_BINARY) + " " + arguments +
                              " </dev/null >stdout 2>stderr; echo $? >status";
  ToolOutcome run;
  if (std::system(command.c_str()) != 0) return run;
  run.status = std::stoi(folder.Read("status"));
  run.out = folder.Read("stdout");
  run.err = folder.Read("stderr");
  return run;
}

TEST(PrintEndToEnd, FourBookletsOfTheirOwnInOneCommand) {
  TempFolder folder;
  WriteBank(folder, "GEO.FIL", EveryTypeBank());
  folder.Write("GEO.REC", " 5 \r\n");
  folder.Write("PATH.WP", "wp\\\r\n");
  std::filesystem::create_directory(folder.Path() / "wp");
  // The literal is split after \xb1 because a hex escape takes in every hex digit that follows,
  // and the next letter, a, is one. The two bytes are ñ in UTF-8.
  const ToolOutcome run = Kwizomatic(folder, "KWIZOMATIC_PRINTER=pdf:pages",
                             "print GEO --output GEO7B --heading 'Rivers of Espa\xc3\xb1" "a' --count 5 "
                             "--points 1,2,3,5 --booklet 1-4 --shuffle");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // For booklet 1 this looks for wp/GEO7B1.TXT, .PDF and .ODT, X1.ANS, pages/1-key.pdf and
  // pages/1-sheet.pdf.
  for (const char* b : {"1", "2", "3", "4"}) {
    const std::string booklet = b;
    for (const char* extension : {".TXT", ".PDF", ".ODT"})
      EXPECT_TRUE(folder.Exists("wp/GEO7B" + booklet + extension)) << booklet << extension;
    EXPECT_TRUE(folder.Exists("X" + booklet + ".ANS")) << booklet;
    EXPECT_TRUE(folder.Exists("pages/" + booklet + "-key.pdf")) << booklet;
    EXPECT_TRUE(folder.Exists("pages/" + booklet + "-sheet.pdf")) << booklet;
    EXPECT_NE(run.out.find("Booklet " + booklet + ": answer sheet printed to "), std::string::npos) << run.out;
  }
}

TEST(PrintEndToEnd, BadUsageIsExitTwoAndTheHelpShowsTheCommand) {
  TempFolder folder;
  // The heading is left out, and the folder holds no bank either: the missing option must be what
  // is reported.
  const ToolOutcome bad = Kwizomatic(folder, "", "print GEO --output GEO7B --count 5");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  // Searching backwards from position 0 can match only at the very start, so the message must come
  // first while more text may follow it.
  EXPECT_EQ(bad.err.rfind("kwizomatic: print needs --heading\n", 0), 0u) << bad.err;
  const ToolOutcome help = Kwizomatic(folder, "", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("kwizomatic print BANK --output NAME --heading TEXT --count N"), std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("--booklet 1-4 --shuffle"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace kwz::test
