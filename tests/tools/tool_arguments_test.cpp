// The one option parser and the synopsis, on a made-up command: every
// command of the table is read and shown by these.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tool_command.h"
#include "tools/tool_commands.h"

namespace kwz {
namespace {

// ToolCommand holds a function to run; reading arguments and showing the synopsis do not need it
// to do anything.
int RunNothing(const ToolArguments&, ToolStreams&) { return 0; }

// The sample has one option of each kind: --name is required (the true), --mode is optional with a
// value, and --quiet is a flag because its value text is empty. The phrase "needs a bank name and
// a file" becomes the end of an error message.
const ToolCommand kSample{"sample",
                          {{"BANK", Completion::Banks}, {"FILE", Completion::Files}},
                          {{"--name", "NAME", true}, {"--mode", "a|b"}, {"--quiet", ""}},
                          "needs a bank name and a file",
                          "",
                          RunNothing};

using Words = std::vector<std::string>;

TEST(ToolArguments, OperandsOptionsAndFlagsAreReadInAnyOrder) {
  // A value may follow "=" or come as the next word, and both forms are mixed here with operands
  // between them. The operands must still come out in their own order.
  const ToolArguments read =
      ReadToolArguments(kSample, {"sample", "--mode=b", "Q", "--name", "-x", "f.csv", "--quiet"});
  EXPECT_EQ(read.operands, (Words{"Q", "f.csv"}));
  EXPECT_EQ(read.Value("--name"), "-x");  // a value may begin with "-"
  EXPECT_EQ(read.Value("--mode"), "b");
  EXPECT_TRUE(read.Has("--quiet"));
  EXPECT_FALSE(ReadToolArguments(kSample, {"sample", "Q", "f", "--name=N"}).Has("--quiet"));
  // An option left out gives nullopt, so it can be told from one given with an empty value.
  EXPECT_EQ(ReadToolArguments(kSample, {"sample", "Q", "f", "--name=N"}).Value("--mode"), std::nullopt);
  // A lone "-" counts as an operand, although "-q" is refused as an unknown option in the next
  // test.
  EXPECT_EQ(ReadToolArguments(kSample, {"sample", "Q", "-", "--name=N"}).operands, (Words{"Q", "-"}));
}

TEST(ToolArguments, ALineTheCommandDoesNotTakeIsAUsageError) {
  // The expected messages fix some finer rules: "--name N" and "--name=M" count as the same option
  // given twice, a flag with "=yes" is unknown, and one operand gets the same message as three.
  const struct {
    Words arguments;
    std::string error;
  } cases[] = {
      {{"sample", "Q", "f", "--name", "N", "--name=M"}, "--name is given twice"},
      {{"sample", "Q", "f", "--name=N", "--quiet", "--quiet"}, "--quiet is given twice"},
      {{"sample", "Q", "f", "--name"}, "--name needs a value"},
      {{"sample", "Q", "f", "--name=N", "--names=M"}, "unknown option --names=M for sample"},
      {{"sample", "Q", "f", "--name=N", "--quiet=yes"}, "unknown option --quiet=yes for sample"},
      {{"sample", "Q", "f", "--name=N", "-q"}, "unknown option -q for sample"},
      {{"sample", "Q", "--name=N"}, "sample needs a bank name and a file"},
      {{"sample", "Q", "f", "g", "--name=N"}, "sample needs a bank name and a file"},
      {{"sample", "Q", "f"}, "sample needs --name"},
  };
  for (const auto& c : cases) {
    try {
      ReadToolArguments(kSample, c.arguments);
      // Reached only when no UsageError was thrown, and it names the case that went through. An
      // exception of another type is not caught here and fails the test.
      ADD_FAILURE() << "taken: " << c.error;
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST(ToolSynopsis, ShowsOptionalOptionsInBracketsAndWrapsUnderTheFirstOperand) {
  EXPECT_EQ(ToolSynopsis(kSample), "  kwizomatic sample BANK FILE --name NAME [--mode a|b] [--quiet]\n");
  // A copy is changed, so kSample stays as the other tests expect it.
  ToolCommand wide = kSample;
  wide.options = {{"--first-option", "SOME-VALUE", true},
                  {"--second-option", "ANOTHER-VALUE"},
                  {"--third", ""},
                  {"--fourth-option-of-many", "VALUE"}};
  // Continued lines begin at column 20, the length of "  kwizomatic sample ". The first line ends
  // at 55 characters; the next option with its brackets would bring it to 87, so it moves down
  // whole and is not split from its value.
  EXPECT_EQ(ToolSynopsis(wide),
            "  kwizomatic sample BANK FILE --first-option SOME-VALUE\n"
            "                    [--second-option ANOTHER-VALUE] [--third]\n"
            "                    [--fourth-option-of-many VALUE]\n");
}

}  // namespace
}  // namespace kwz
