// The real program started in a folder where someone planted EVIL.FIL as a
// link to another file, with a count file and an undo file made for that
// file: the link's target is left as it is, and the program says so on
// standard error before it takes the terminal; the screens are as always.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "bank/bank_undo.h"
#include "e2e/tmux_session.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

namespace fs = std::filesystem;

TEST(PlantedUndoEndToEnd, TheStartLeavesTheLinksTargetAloneAndSaysSo) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  TempFolder folder;
  const std::string precious = std::string(642, 'p') + std::string(642, 'r');
  folder.Write("bashrc", precious);
  fs::create_symlink("bashrc", folder.Path() / "EVIL.FIL");
  folder.Write("EVIL.REC", " 1 \r\n");
  struct stat st {};
  ASSERT_EQ(::stat((folder.Path() / "bashrc").c_str(), &st), 0);
  BankUndo undo;
  undo.offset = 642;
  undo.tail = "echo owned";
  undo.newCountFile = " 2 \r\n";
  undo.countBeforeKnown = true;
  undo.countBefore = " 1 \r\n";
  undo.bank = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
               static_cast<std::uint32_t>(st.st_uid), static_cast<std::uint64_t>(st.st_size),
               static_cast<std::uint64_t>(st.st_size), BankChecksum(precious.substr(0, 642))};
  folder.Write("EVIL.UND", UndoFileText(undo));

  TmuxSession::Options options;
  options.folder = folder.Path();
  options.program = "/bin/sh";
  options.arguments = {"-c", "exec \"$0\" 2>notice.txt", KWIZ_BINARY};
  TmuxSession kwiz(options);
  ASSERT_TRUE(kwiz.WaitForText("Alt-H is your on line HELP hot key")) << kwiz.Dump();
  kwiz.SendText("q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(folder.Read("bashrc"), precious);
  EXPECT_EQ(folder.Read("notice.txt"), "kwizomatic: EVIL.UND left alone: EVIL.FIL is a symbolic link\n");
}

}  // namespace
}  // namespace kwz::test
