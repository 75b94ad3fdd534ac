// Alt-H everywhere a key is read: the page of the place shown in the
// program's frame, and, once left, the screen exactly as before and the work
// going on as if Alt-H had never been pressed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "bank/classification.h"
#include "grading/grading_fixtures.h"
#include "help/help_words.h"
#include "kernel/help_topics.h"
#include "kernel/help_viewer.h"
#include "platform/base/failure.h"
#include "platform/print/pdf_printer.h"
#include "platform/print/printer.h"
#include "shell/main_menu.h"
#include "support/screen_picture.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::ScriptedKeyboard;
using test::TempFolder;
using test::TestRig;

using Keys = std::vector<KeyCode>;

// Turns a script into key codes, so that "QUIZ\n" becomes four letters and KEY_ENTER. The cast to
// unsigned char keeps a byte above 127 from becoming a negative key code where char is signed.
Keys Text(std::string_view text) {
  Keys keys;
  for (char ch : text) keys.push_back(ch == '\n' ? KEY_ENTER : static_cast<unsigned char>(ch));
  return keys;
}

// Takes a list of Keys so that scripts, named pieces and bare codes such as {KEY_F10} can stand
// side by side in one call. The parts are put together in the order given, and an empty part adds
// nothing.
Keys Join(std::initializer_list<Keys> parts) {
  Keys all;
  for (const Keys& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Hands out the scripted keys and keeps the screen as it stood when the
// first Alt-H was handed out, when the key after it was asked for (the help
// page is up) and when the key after the one that left the help (Esc, F10
// or Alt-H) was asked for (the help is gone).
class WatchingKeyboard : public Keyboard {
 public:
  // Keeps references only, so the scripted keyboard and the screen must outlive this object. The
  // copies of the screen are taken in Hand.
  WatchingKeyboard(ScriptedKeyboard& keys, const Screen& screen) : keys_(keys), screen_(screen) {}
  // Both ways of reading go through Hand, so Alt-H is noticed whether the program polls for a key
  // or waits for one.
  KeyCode PollKey() override { return Hand(false); }
  KeyCode WaitKey() override { return Hand(true); }

  // Each holds a full copy of the screen, not a reference, because the screen is painted over
  // later. One that is still empty means its moment never came, so check it before reading it.
  std::optional<Screen> atAltH, helpShown, afterHelp;

 private:
  // A request for a key shows that the program has finished with the key before it, so the copies
  // of the help page and of the screen after it are taken before the next key is fetched. With
  // Alt-H, Esc, q: the first request hands out Alt-H and sets phase 1, the second copies the help
  // page, hands out Esc and sets phase 2, the third copies the restored screen, sets phase 3 and
  // hands out q.
  KeyCode Hand(bool wait) {
    // Only the first request inside the help makes the copy, so turning pages afterwards does not
    // replace the first page.
    if (phase_ == 1 && !helpShown) helpShown = screen_;
    // Phase 3 is final: a second Alt-H later in the same run leaves all three copies as they are.
    if (phase_ == 2) {
      afterHelp = screen_;
      phase_ = 3;
    }
    const KeyCode key = wait ? keys_.WaitKey() : keys_.PollKey();
    // Copied before the key is returned, so the program has not yet been able to react to it. The
    // same key counts as a leaving key only in phase 1, which is why the two tests are joined by
    // else.
    if (phase_ == 0 && key == KEY_ALT_H) {
      atAltH = screen_;
      phase_ = 1;
    } else if (phase_ == 1 && (key == KEY_ESC || key == KEY_F10 || key == KEY_ALT_H)) {
      phase_ = 2;
    }
    return key;
  }

  ScriptedKeyboard& keys_;
  const Screen& screen_;
  int phase_ = 0;
};

// The folder every case starts from: the bank QUIZ of five questions of
// every type, PATH.WP naming WP, and the key of booklet 42.
void PrepareFolder(const TempFolder& folder) {
  test::WriteBank(folder, "QUIZ.FIL", test::EveryTypeBank());
  folder.Write("QUIZ.REC", " 5 \r\n");
  folder.Write("PATH.WP", "WP\\\r\n");
  folder.Write("X42.ANS", test::KeyFileOf("TB"));
  fs::create_directory(folder.Path() / "WP");
}

// Reads every regular file, those in subfolders too, under its path relative to the folder. Each
// rig has a folder of its own, so absolute paths would make two equal runs look different.
// Directories are left out, so an extra empty one would not show in a comparison.
std::map<std::string, std::string> FilesIn(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder.Path()).string()] = folder.Read(fs::relative(entry.path(), folder.Path()).string());
  return files;
}

// The order of the members matters: watching refers to the keyboard and screen in rig, and context
// is built around watching, so they must be destroyed in the reverse order. The two optionals stay
// empty until RunKeys fills them. Do not copy or move a run that has been used, as its references
// would still lead to the old rig.
struct ProgramRun {
  TestRig rig;
  std::optional<WatchingKeyboard> watching;
  std::optional<Context> context;
};

// Runs the program on the keys to the end (the keys end with Q at the menu).
void RunKeys(ProgramRun& run, const Keys& keys) {
  PrepareFolder(run.rig.folder);
  for (KeyCode k : keys) run.rig.keyboard.Add(k);
  // The watcher is built inside the run, not as a local, because the tests read its three copies
  // after the program has ended.
  run.watching.emplace(run.rig.keyboard, run.rig.screen);
  // The machine gets the watcher in place of the rig's own keyboard. The keys still come from the
  // rig, but each one read through the context is seen on the way.
  run.context.emplace(Machine{run.rig.screen, *run.watching, run.rig.bell, run.rig.clock, run.rig.printer, run.rig.files});
  RunMenuLoop(*run.context);
}

// Keys of a P activity from the menu to the menu: every question answered,
// the teacher's key printed, N to the answer sheet.
const Keys kAssemblyBank = Text("pQU");
// The pieces are cut where a case presses Alt-H, some in the middle of an entry: "pQU" and "IZ"
// make the bank name QUIZ, and "4" and "2" make booklet 42. The N that begins kHeadingStart
// answers the path question, and "Unit" is already the heading. Moving a character from one piece
// to the next changes the place where the help is asked for.
const Keys kAssemblyRest = Text("IZ\nEXAM1\n");
const Keys kHeadingStart = Text("NUnit");
const Keys kHeadingRest = Text(" 1, Plants\n");
const Keys kCount = Text("5\n");
const Keys kBookletStart = Text("4");
const Keys kBookletRest = Text("2\n");
const Keys kPoints = Text("1\n3\n2\n10\n");
const Keys kShuffle = Text("N");
const Keys kGrading = Text("Y");
const Keys kPrinter = Text(" N");

// One place where the help is asked for. The keys before and after, joined, must make a complete
// run of the program on their own, since the same keys are also played without Alt-H for
// comparison.
struct HelpCase {
  const char* where;
  Keys before;  // keys up to the place where Alt-H is pressed
  Keys after;   // the keys after the help was left, to the end
  HelpTopic topic;
};

std::vector<HelpCase> Cases() {
  // Ends the menu loop. Every case must finish with it, back at the menu, or RunKeys would not
  // return after the last scripted key.
  const Keys quit = Text("q");
  // Opens the bank QUIZ in the editor. The cases add the keys that lead from there to a field or a
  // prompt.
  const Keys editorOpen = Text("eQUIZ\n");
  return {
      {"the main menu", {}, quit, HelpTopic::MainMenu},
      {"the I dialogue", Text("iNE"), Join({Text("W\n3\nWP\\\n"), quit}), HelpTopic::Initialize},
      {"the editor's bank question", Text("eQU"), Join({Text("IZ\n"), {KEY_F10}, Text("Y"), quit}),
       HelpTopic::EditorBankName},
      {"an editor field in overwrite mode", Join({editorOpen, {KEY_F1, KEY_INSERT}, Text("ab"), {KEY_LEFT}}),
       Join({Text("X"), {KEY_INSERT, KEY_F10}, Text("Y"), quit}), HelpTopic::EditorQuestionLine1},
      {"choice A", Join({editorOpen, {KEY_F1, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}}),
       Join({{KEY_F10}, Text("Y"), quit}), HelpTopic::EditorChoiceA},
      {"the answer field", Join({editorOpen, {KEY_F1, KEY_UP}}), Join({{KEY_F10}, Text("Y"), quit}),
       HelpTopic::EditorAnswer},
      {"the search prompt", Join({editorOpen, {KEY_F3}, Text("ear")}), Join({Text("th\n"), {KEY_F10}, Text("Y"), quit}),
       HelpTopic::EditorSearch},
      {"the go-to prompt", Join({editorOpen, {KEY_F6}, Text("0")}), Join({Text("2\n"), {KEY_F10}, Text("Y"), quit}),
       HelpTopic::EditorGoTo},
      {"the quit question", Join({editorOpen, {KEY_F10}}), Join({Text("Y"), quit}), HelpTopic::EditorQuit},
      {"the delete question", Join({editorOpen, {KEY_F7}}), Join({Text("N"), {KEY_F10}, Text("Y"), quit}),
       HelpTopic::EditorDelete},
      {"the bank and test names", kAssemblyBank,
       Join({kAssemblyRest, kHeadingStart, kHeadingRest, kCount, kBookletStart, kBookletRest, kPoints, kShuffle,
             kGrading, kPrinter, quit}),
       HelpTopic::AssemblyNames},
      {"the path question", Join({kAssemblyBank, kAssemblyRest}),
       Join({kHeadingStart, kHeadingRest, kCount, kBookletStart, kBookletRest, kPoints, kShuffle, kGrading,
             kPrinter, quit}),
       HelpTopic::AssemblyPath},
      {"the heading", Join({kAssemblyBank, kAssemblyRest, kHeadingStart}),
       Join({kHeadingRest, kCount, kBookletStart, kBookletRest, kPoints, kShuffle, kGrading, kPrinter, quit}),
       HelpTopic::AssemblyHeading},
      {"the number of questions", Join({kAssemblyBank, kAssemblyRest, kHeadingStart, kHeadingRest}),
       Join({kCount, kBookletStart, kBookletRest, kPoints, kShuffle, kGrading, kPrinter, quit}),
       HelpTopic::AssemblyCount},
      {"the booklet field", Join({kAssemblyBank, kAssemblyRest, kHeadingStart, kHeadingRest, kCount, kBookletStart}),
       Join({kBookletRest, kPoints, kShuffle, kGrading, kPrinter, quit}), HelpTopic::AssemblyBooklet},
      {"the points", Join({kAssemblyBank, kAssemblyRest, kHeadingStart, kHeadingRest, kCount, kBookletStart,
                          kBookletRest, Text("1")}),
       Join({Text("\n3\n2\n10\n"), kShuffle, kGrading, kPrinter, quit}), HelpTopic::AssemblyPoints},
      {"the order question", Join({kAssemblyBank, kAssemblyRest, kHeadingStart, kHeadingRest, kCount, kBookletStart,
                                  kBookletRest, kPoints}),
       Join({kShuffle, kGrading, kPrinter, quit}), HelpTopic::AssemblyShuffle},
      {"the grading question", Join({kAssemblyBank, kAssemblyRest, kHeadingStart, kHeadingRest, kCount,
                                    kBookletStart, kBookletRest, kPoints, kShuffle}),
       Join({kGrading, kPrinter, quit}), HelpTopic::AssemblyGrading},
      {"the printer prompt", Join({kAssemblyBank, kAssemblyRest, kHeadingStart, kHeadingRest, kCount, kBookletStart,
                                  kBookletRest, kPoints, kShuffle, kGrading}),
       Join({kPrinter, quit}), HelpTopic::AssemblyPrinter},
      {"the G booklet field", Text("g4"), Join({Text("2\n1\n "), {KEY_ESC}, quit}), HelpTopic::GradingBooklet},
      {"the G sheet count", Text("g42\n"), Join({Text("1\n "), {KEY_ESC}, quit}), HelpTopic::GradingCount},
      {"the wait between sheets", Text("g42\n1\n"), Join({Text(" "), {KEY_ESC}, quit}), HelpTopic::GradingSheets},
      {"the failure handler", Text("eNOBANK\n"), Join({Text(" "), quit}), HelpTopic::Failures},
  };
}

TEST(HelpKey, EveryPlaceShowsItsPageAndLeavesNoTrace) {
  for (const HelpCase& k : Cases()) {
    SCOPED_TRACE(k.where);
    ProgramRun plain;
    // The run to compare with: the same keys in a fresh folder, without the help.
    RunKeys(plain, Join({k.before, k.after}));
    ProgramRun helped;
    // Only Alt-H and Esc are added, exactly at the place under test, so any difference between the
    // two runs comes from the help.
    RunKeys(helped, Join({k.before, {KEY_ALT_H, KEY_ESC}, k.after}));
    const WatchingKeyboard& w = *helped.watching;
    // The copies are dereferenced below, so an empty one must stop the test here. ASSERT leaves
    // the whole test function, so the cases after a failing one are not tried.
    ASSERT_TRUE(w.atAltH && w.helpShown && w.afterHelp) << "Alt-H was not read";

    // The page of the place, in the program's red frame with a yellow title.
    const Screen& page = *w.helpShown;
    const std::string title = "HELP: " + std::string(HelpTitle(k.topic));
    EXPECT_NE(page.RowGlyphs(2).find(title), std::string::npos) << page.RowGlyphs(2);
    // The top left corner here and the bottom right corner at row 24, column 79 show that the
    // frame spans its full size, with row 25 left for the keys.
    EXPECT_EQ(page.At(1, 1).character, 201);
    EXPECT_EQ(page.At(1, 1).attribute, 4);
    EXPECT_EQ(page.At(24, 79).character, 188);
    // Column 40 is the middle of a frame 79 columns wide, so a centred title covers it whatever
    // its length.
    EXPECT_EQ(page.At(2, 40).attribute, 14);
    // Only the first 19 characters are compared, which is the length of this text. What follows on
    // the row depends on the number of pages.
    EXPECT_EQ(page.RowGlyphs(25).substr(0, 19), "Esc F10 Alt-H>LEAVE");
    EXPECT_FALSE(page.CursorVisible());

    // Back to the screen exactly as it was, and the work went on as without help.
    EXPECT_TRUE(*w.afterHelp == *w.atAltH) << "the screen changed";
    // Compares the screens at the end of both runs. The check above covers only the moment the
    // help closed, this one whatever the program painted afterwards.
    EXPECT_TRUE(helped.rig.screen == plain.rig.screen);
    EXPECT_EQ(helped.rig.bell.rings, plain.rig.bell.rings);
    EXPECT_EQ(helped.rig.printer.jobs, plain.rig.printer.jobs);
    // Covers all that the program wrote, such as a saved bank, by name and content.
    EXPECT_EQ(FilesIn(helped.rig.folder), FilesIn(plain.rig.folder));
    EXPECT_EQ(helped.context->field.overwriteMode, plain.context->field.overwriteMode);
    // Nothing is left over, so the help took just its own two keys and the program ended on the
    // last key of the script.
    EXPECT_EQ(helped.rig.keyboard.Remaining(), 0u);
  }
}

// The entry goes on with its text and cursor: in overwrite mode "ab", Left,
// help, then X over the b; in insert mode X goes between a and b.
TEST(HelpKey, AFieldGoesOnWithItsTextCursorAndMode) {
  for (const bool overwrite : {true, false}) {
    ProgramRun run;
    // The field is cleared first. Otherwise its old text would stand behind the typed letters, and
    // the blanks expected in the bank below would not be there.
    Keys keys = Join({Text("eQUIZ\n"), {KEY_F1, KEY_CLEAR}});
    if (overwrite) keys.push_back(KEY_INSERT);
    keys = Join({keys, Text("ab"), {KEY_LEFT, KEY_ALT_H, KEY_PAGE_DOWN, KEY_ALT_H}, Text("X")});
    // A second Insert switches overwrite mode off again before the editor is left.
    if (overwrite) keys.push_back(KEY_INSERT);
    keys = Join({keys, {KEY_F10}, Text("Yq")});
    RunKeys(run, keys);
    const std::string bank = run.rig.folder.Read("QUIZ.FIL");
    // The cleared field is the first thing in the bank file and is padded with blanks, so the
    // first four bytes show the result: "aX  " when X replaced the b, "aXb " when it was put in
    // before it.
    EXPECT_EQ(bank.substr(0, 4), overwrite ? "aX  " : "aXb ") << overwrite;
    // No key was refused, neither in the field nor the PgDn inside the help.
    EXPECT_EQ(run.rig.bell.rings, 0);
    // The help page was up, on its second page, and left with Alt-H.
    ASSERT_TRUE(run.watching->helpShown);
    EXPECT_TRUE(*run.watching->afterHelp == *run.watching->atAltH);
  }
}

TEST(HelpKey, PagesTurnWithPgDnAndUpAndStopAtTheEnds) {
  TestRig rig;
  const auto pages = HelpPages(ProgramHelpBook(), HelpTopic::EditorField, HelpFactsOf(rig.files, rig.printer));
  // With three pages or more the loop below uses both PgDn and Down, and there is a page between
  // the first and the last.
  ASSERT_GE(pages.size(), 3u);
  rig.Press(KEY_PAGE_UP);
  // Turns size - 1 times, which leads from the first page to the last. For three pages that is
  // PgDn for n = 1 and Down for n = 2.
  for (std::size_t n = 1; n < pages.size(); ++n) rig.Press(n % 2 ? KEY_PAGE_DOWN : KEY_DOWN);
  // Down is pressed on the last page, Up goes back one page, F1 does nothing in the help, and F10
  // leaves it.
  rig.Press({KEY_DOWN, KEY_UP, KEY_F1, KEY_F10});
  // The rig's keyboard is read directly, as the help keyboard does.
  ShowHelp(rig.context, rig.keyboard, HelpTopic::EditorField);
  // PgUp on the first page, Down on the last and F1 are refused.
  EXPECT_EQ(rig.bell.rings, 3);
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);

  TestRig shown;
  shown.Press({KEY_PAGE_DOWN, KEY_F10});
  // Notes two screen rows each time the help waits for a key, so entry 0 belongs to the page shown
  // first and entry 1 to the page after PgDn. Polling is passed on without a note, so it would not
  // add entries.
  struct PageWatch : Keyboard {
    PageWatch(ScriptedKeyboard& k, const Screen& s) : keys(k), screen(s) {}
    KeyCode PollKey() override { return keys.PollKey(); }
    KeyCode WaitKey() override {
      // Row 4 is the first row of text, below the top edge, the title and the line under it.
      rows.push_back(screen.RowText(4));
      keys25.push_back(screen.RowText(25));
      return keys.WaitKey();
    }
    ScriptedKeyboard& keys;
    const Screen& screen;
    std::vector<std::string> rows, keys25;
  } watch(shown.keyboard, shown.screen);
  ShowHelp(shown.context, watch, HelpTopic::EditorField);
  // One wait for PgDn and one for F10. The entries are indexed below, so the test must stop if
  // there are fewer.
  ASSERT_EQ(watch.rows.size(), 2u);
  EXPECT_NE(watch.rows[0], watch.rows[1]);
  EXPECT_NE(watch.rows[1].find("Only choice A and the answer decide"), std::string::npos) << watch.rows[1];
  // The total is taken from the pages themselves, so a longer help text does not break the check.
  const std::string of = " of " + std::to_string(pages.size());
  EXPECT_NE(watch.keys25[0].find("Page 1" + of), std::string::npos) << watch.keys25[0];
  EXPECT_NE(watch.keys25[1].find("Page 2" + of), std::string::npos) << watch.keys25[1];
}

// Each of the editor's ten fields has a page of its own, with its width,
// before the editor's pages; only choice A and the answer decide the type.
TEST(HelpText, EveryEditorFieldHasItsOwnPageFirst) {
  // Made-up facts will do, because the same ones go into both sets of pages that are compared.
  const HelpFacts facts{"/f", "the printer"};
  const auto editorPages = HelpPages(ProgramHelpBook(), HelpTopic::EditorField, facts);
  std::vector<std::string> titles;
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const HelpTopic topic = EditorFieldTopic(k);
    titles.emplace_back(HelpTitle(topic));
    const auto pages = HelpPages(ProgramHelpBook(), topic, facts);
    // The field's own page is put in front of the shared pages and replaces none of them.
    ASSERT_EQ(pages.size(), editorPages.size() + 1);
    std::string own;
    for (const std::string& line : pages[0]) own += line + "\n";
    // Field 10 is the answer, which is shorter than the other nine.
    EXPECT_NE(own.find(k == 10 ? "up to 12 characters" : "up to 70"), std::string::npos) << own;
    // Field 5 is choice A and field 10 the answer.
    const bool decides = k == 5 || k == 10;
    // Checks both directions at once: the sentence must be missing for the two fields that decide
    // the type and present for the other eight.
    EXPECT_EQ(own.find("decides nothing about the type") == std::string::npos, decides) << own;
    EXPECT_EQ(std::vector(pages.begin() + 1, pages.end()), editorPages);
  }
  // unique only finds equal neighbours, so the titles are sorted first. It returns the end just
  // when no two fields share a title.
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(std::unique(titles.begin(), titles.end()), titles.end());
}

// Alt-H in the answer field shows the answer's own page first.
TEST(HelpKey, TheAnswerFieldShowsItsOwnPage) {
  ProgramRun run;
  // F1 starts at the first field, and Up from there goes round to the last one, the answer.
  RunKeys(run, Join({Text("eQUIZ\n"), {KEY_F1, KEY_UP, KEY_ALT_H, KEY_ESC, KEY_F10}, Text("Yq")}));
  ASSERT_TRUE(run.watching->helpShown);
  // The page count on the last row is the answer's own page and the editor's pages together, so it
  // changes when either text grows by a page.
  EXPECT_TRUE(test::ScreenShows(*run.watching->helpShown, R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║                     HELP: EDITING QUESTIONS: THE ANSWER                     ║
╠═════════════════════════════════════════════════════════════════════════════╣
║ Answer holds the right answer: up to 12 characters. With choice A it        ║
║ decides the type of the question:                                           ║
║   X alone            SHORT ANSWER (x or X), unless choice A begins          ║
║                      with "+"; it is answered on paper                      ║
║   T or F             TRUE/FALSE, with choice A beginning with "+"           ║
║   a letter A to E    MULTIPLE CHOICE, with choice A filled: the letter      ║
║                      of the right choice                                    ║
║   a word or phrase   FILL-IN-THE-BLANK, with choice A empty: 2 to 12        ║
║                      characters, printed on the teacher's key               ║
║ Small and capital letters count the same. When sheets are graded, an X      ║
║ is printed over the answer T, F or A to E; a true/false or multiple-        ║
║ choice question with any other answer gets no X.                            ║
║                                                                             ║
║ PgDn: the keys of the editor, how the type of a question is decided and     ║
║ one question of each type.                                                  ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝
Esc F10 Alt-H>LEAVE   PgUp PgDn Up Down>PAGE   Page 1 of 4
)"));
}

// The printer's pages say where pages go, for a PDF folder and a named
// queue too, and list every value of the setting.
TEST(HelpText, ThePrinterPagesKnowEveryKindOfPrinter) {
  // Holds a function that makes the printer, not the printer itself: the vector is filled from an
  // initializer list, which copies its elements, and a unique_ptr cannot be copied.
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Printer>()> printer;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"a PDF folder", [] { return std::make_unique<PdfPrinter>("/srv/prints"); }, "PDF files in /srv/prints"},
      {"a named queue", [] { return std::make_unique<CupsPrinter>("office"); }, "the print queue office"},
      {"the default queue", [] { return std::make_unique<CupsPrinter>(""); }, "the default print queue (lp)"},
      {"a file", [] { return std::make_unique<FilePrinter>("/dev/lp0"); }, "the file /dev/lp0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TestRig rig;
    const auto printer = k.printer();
    for (HelpTopic topic : {HelpTopic::AssemblyPrinter, HelpTopic::GradingCount, HelpTopic::GradingSheets}) {
      std::string text;
      for (const std::string& line : HelpLines(topic, HelpFactsOf(rig.files, *printer))) text += line + "\n";
      // The full stop and line end are part of the search, so the name of the printer must be
      // complete and end its line.
      EXPECT_NE(text.find(" to " + std::string(k.said) + ".\n"), std::string::npos) << text;
    }
  }
  std::string settings;
  for (const std::string& line : HelpLines(HelpTopic::AssemblyPrinter, HelpFacts{})) settings += line + "\n";
  // The two blanks in front tie each value to an indented entry of the list, not to a mention in
  // running text.
  for (const char* value : {"lp or lp:QUEUE", "pdf:FOLDER", "a file name", "not set"})
    EXPECT_NE(settings.find("  " + std::string(value)), std::string::npos) << value;
}

TEST(HelpText, EveryTopicHasATitleAndFitsInsideTheFrame) {
  const HelpFacts shortFacts{"/f", "the file /f/LPT1.PRN"};
  for (HelpTopic topic : kAllHelpTopics) {
    const std::string title(HelpTitle(topic));
    SCOPED_TRACE(title);
    EXPECT_FALSE(title.empty());
    // The 6 is the length of "HELP: ", and 77 is the room between the two sides of the 79-column
    // frame.
    EXPECT_LE(title.size() + 6, 77u);
    const std::vector<std::string> lines = HelpLines(topic, shortFacts);
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), kHelpTextWidth) << line;
      // A brace left in a line means that a placeholder was not replaced by its fact.
      EXPECT_EQ(line.find('{'), std::string::npos) << "a fact was not put in: " << line;
    }
    // Twenty rows of text fit between the line under the title and the bottom edge, rows 4 to 23.
    for (const auto& page : HelpPages(ProgramHelpBook(), topic, shortFacts)) EXPECT_LE(page.size(), 20u);
  }
  // A long folder's path goes on on the next line instead of leaving the frame.
  const HelpFacts longFacts{std::string(120, 'd'), "the printer"};
  // The folder is 120 letters without a blank, so wrapping at words alone could not bring it
  // within the width.
  for (const auto& page : HelpPages(ProgramHelpBook(), HelpTopic::MainMenu, longFacts))
    for (const std::string& line : page) EXPECT_LE(line.size(), kHelpTextWidth);
}

// The examples of the editor's help are of the type they are shown as, by
// the rule that decides a question's type.
TEST(HelpText, TheExampleOfEachTypeIsOfThatType) {
  const std::map<std::string, QuestionType> named = {{"TRUE/FALSE", QuestionType::TrueFalse},
                                                     {"MULTIPLE CHOICE", QuestionType::MultipleChoice},
                                                     {"FILL-IN-THE-BLANK", QuestionType::FillInTheBlank},
                                                     {"SHORT ANSWER", QuestionType::ShortAnswer}};
  std::map<QuestionType, int> seen;
  std::string shown;
  for (const std::string& line : HelpLines(HelpTopic::EditorField, HelpFacts{})) shown += line + "\n";
  for (const HelpExample& e : HelpExamples()) {
    QuestionRecord record;
    // Fields are numbered as in the editor: 1 is the first question line, the choices start at 5
    // and the answer is 10. Fields 2 to 4 are not set.
    record.SetField(1, std::string(e.question));
    for (std::size_t k = 0; k < e.choices.size(); ++k) record.SetField(5 + static_cast<int>(k), std::string(e.choices[k]));
    record.SetField(10, std::string(e.answer));
    // Stops on an unknown type name, for which at() below would throw.
    ASSERT_EQ(named.count(std::string(e.typeName)), 1u) << e.typeName;
    EXPECT_EQ(ClassifyRecord(record), named.at(std::string(e.typeName))) << e.typeName;
    ++seen[ClassifyRecord(record)];
    // The label in front and the line end behind make this match a whole line, so the example that
    // is classified is exactly the one the reader sees.
    EXPECT_NE(shown.find("  Q.Pt 1: " + std::string(e.question) + "\n"), std::string::npos) << e.question;
    EXPECT_NE(shown.find("  Answer: " + std::string(e.answer) + "\n"), std::string::npos) << e.answer;
  }
  // Counts the different types found, so every one of the four has at least one example.
  EXPECT_EQ(seen.size(), 4u);
}

TEST(HelpText, TheFailuresPageExplainsEveryFailureNumber) {
  std::string page;
  for (const std::string& line : HelpLines(HelpTopic::Failures, HelpFacts{})) page += line + "\n";
  for (int number : {5, 7, 24, 27, 53, 54, 55, 57, 61, 62, 63, 64, 67, 70, 71, 72, 75, 76}) {
    // Numbers are right-aligned in two columns, so 5 is looked for as "  5  " and 24 as " 24  ".
    const std::string entry = (number < 10 ? "  " : " ") + std::to_string(number) + "  ";
    // The line end in front makes the number start a line, so the same digits inside an
    // explanation do not count.
    EXPECT_NE(page.find("\n" + entry), std::string::npos) << number;
  }
}

TEST(HelpText, ThePagesNameTheFolderAndThePrinter) {
  TestRig rig;
  const HelpFacts facts = HelpFactsOf(rig.files, rig.printer);
  EXPECT_EQ(facts.folder, rig.folder.Path().string());
  FilePrinter file("/srv/pages/LPT1.PRN");
  CupsPrinter office("office");
  CupsPrinter standard("");
  // With no setting the printer is looked up when the help names it.
  auto lpstat = [&rig](const std::string& name, const std::string& says, int status) {
    // Writes a small shell script that stands in for lpstat, printing the given words and ending
    // with the given status. The words go between single quotes, so they must not contain one.
    rig.folder.Write(name, "#!/bin/sh\necho '" + says + "'\nexit " + std::to_string(status) + "\n");
    ::chmod((rig.folder.Path() / name).c_str(), 0755);
    return (rig.folder.Path() / name).string();
  };
  // The script names a default destination and succeeds, so the pages go to the default queue. The
  // help names it in general words, not as "office".
  DefaultPrinter queued(rig.folder.Path().string(), kPrinterTimeout,
                        lpstat("lpstat-default", "system default destination: office", 0));
  // Here the script reports no destination and ends with status 1, so the expected place is the
  // file LPT1.PRN in the program's folder.
  DefaultPrinter lpt1(rig.folder.Path().string(), kPrinterTimeout,
                      lpstat("lpstat-none", "no system default destination", 1));
  // Holds plain pointers to the printers above, which stay owned by this function and outlive the
  // loop.
  const std::vector<std::pair<Printer*, std::string>> printers = {
      {&file, "the file /srv/pages/LPT1.PRN"}, {&office, "the print queue office"},
      {&standard, "the default print queue (lp)"}, {&queued, "the default print queue (lp)"},
      {&lpt1, "the file " + (rig.folder.Path() / "LPT1.PRN").string()}};
  for (const auto& [printer, words] : printers) {
    EXPECT_EQ(HelpFactsOf(rig.files, *printer).printer, words);
    std::string text;
    for (const std::string& line : HelpLines(HelpTopic::AssemblyPrinter, HelpFactsOf(rig.files, *printer)))
      text += line + "\n";
    EXPECT_NE(text.find("Printed pages go to " + words + "."), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace kwz
