/*
 * Turns a help topic into its title and its lines for the screen by looking it up in a constant
 * table. HelpLines does most of the work: on its own copy of the text it first puts in the shared
 * words and joins the editor's pages to a field's page, then cuts the text into lines, swaps
 * markers for page breaks or examples, and last fills in the folder and the printer. That order
 * keeps a marker from being confused with a fact's contents. The examples come from the list
 * HelpExamples hands out, so the page and other users of the list agree.
 */
#include "help/help_words.h"

#include <string>

namespace kwz {
namespace {

// {FOLDER}, {PRINTER} and {EXAMPLES} are put in when a page is shown, and
// on a field's page {DECIDES NOTHING}. A line holding only <PAGE> starts a
// new page; a page holds at most 20 lines, and a longer one goes on on the
// next page. Each line is at most 75 characters.
struct TopicText {
  // The key of the search in Topic. With two entries for one topic the first is found and the
  // second is not reached.
  HelpTopic topic;
  std::string_view title;
  // A view of a string literal, so it stays valid for the whole run. The literals end with a line
  // end, which is why text can be appended to a copy without running into its last line.
  std::string_view text;
};

// Entries are found by their topic, not by position, so they may stand in any order, except that
// the first also serves a topic without an entry. A text must not contain a closing parenthesis
// followed by a double quote, which would end the raw literal. Limits quoted in the words are not
// computed: the 150 questions of side 1, for instance, are the 30 rows of 5 groups in
// sheet_layout.h, and the words must be changed along with such a number. The page on how a type
// is decided already fills its 20 lines.
constexpr TopicText kTopics[] = {
    {HelpTopic::MainMenu, "THE MAIN MENU", R"(KWIZOMATIC keeps a bank of test questions and turns it into paper tests.
Press one letter, small or capital:

  I  Initialize a question bank of up to 300 blank questions.
     Careful: it blanks the questions of a bank of the same name.
  E  Edit or add questions, one question a screen.
  P  Print a test: write it as a text file for your word processor, then
     print the teacher's answer key and the student answer sheet.
  G  Grade: print an X over the right answer on filled-in answer sheets.
  Q  Quit.

Any other key only sounds the alert.

The banks (NAME.FIL, NAME.REC), PATH.WP and the answer keys
(X<booklet>.ANS) are kept in the folder
  {FOLDER}
Printed pages go to {PRINTER}.
)"},

    {HelpTopic::Initialize, "INITIALIZING A QUESTION BANK", R"(This makes a new bank of blank questions, or blanks those of an old one.

What is your file name: the bank's name, 1 to 8 letters or digits, no
  extension (MATH, not MATH.FIL). A longer name sounds the alert and is
  asked again. The banks already on disk are listed above the question.
How many questions will you need: up to 300. That many blank questions
  are written; above 300 the alert sounds and the question comes again.
  In an old bank, the questions after that number stay as they were.
  An old bank with questions is kept first as NAME.FBK and NAME.RBK (row
  25 says so; the next Initialize of NAME replaces them). To get it back,
  copy NAME.FBK over NAME.FIL and NAME.RBK over NAME.REC.
The path to your word processor: the folder the tests are written to,
  for example C:\WP\ or /home/me/tests/ (end it with \ or /). It is kept
  in PATH.WP, for every bank.

Type each answer and press Enter. Backspace erases the last character.
Esc at the file name returns to the main menu; nothing is written.

Files written in {FOLDER}
  NAME.FIL  the questions
  NAME.REC  the number of questions in use (1 for a new bank)
  PATH.WP   the word processor's folder
)"},

    {HelpTopic::EditorBankName, "OPENING A BANK TO EDIT", R"(Type the name of the bank to edit and press Enter. The banks on disk are
listed above. A name longer than 8 characters sounds the alert and is
asked again; a name in double quotes loses its quotes. Esc returns to the
main menu.

The editor opens on the last question in use. A name that names no bank
stops with failure 54 (no NAME.REC) and leaves no file behind: make
banks with I on the main menu.

The bank's files are in {FOLDER}
)"},

    {HelpTopic::EditorField, "EDITING QUESTIONS", R"(One question a screen: four question lines, choices A to E and the
answer. What you type goes into the grey field with the cursor.

Keys in a field:
  Enter, Down      next field           Up          previous field
  Left, Right      move the cursor      Home, End   start, end of text
  Tab, Shift-Tab   five places on, back
  Insert           insert (underline cursor) or overwrite (block cursor)
  Backspace        erase before cursor  Delete      erase under cursor
  Ctrl-Y           empty the field
Keys that go to another question (the one on screen is written first):
  F1 the first     F2 the last in use   F3 search   F6 go to a number
  F4 the previous  F5 the next; F5 after the last in use adds one
  F7 delete this one (asks Y or N)  F8 put a blank one in before it
  F10 quit (asks Y or N)            Other keys sound the alert.

A question is written to NAME.FIL when a function key leaves it, and the
number in use to NAME.REC when you quit, in {FOLDER}
PgDn: how the type of a question is decided.
<PAGE>
Only choice A and the answer decide, in this order:
  1. Choice A begins with "+": TRUE/FALSE, whatever else is typed.
  2. The answer is the letter X alone (x or X): SHORT ANSWER.
  3. Choice A is empty: FILL-IN-THE-BLANK.
  4. Anything else: MULTIPLE CHOICE.
The question lines and choices B to E do not count. A "-" in choice B is
not needed, and a choice A that begins with "-" is multiple choice.

The answer that is marked on the key and graded: T or F for true/false,
one letter A to E for multiple choice, small or capital. A question of
those types with any other answer gets no X when sheets are graded.
A fill-in answer (2 to 12 characters) is printed on the teacher's key.
A short answer is answered on paper.

A test lists the true/false questions first, then multiple choice, then
fill-in, then short answer.

A character the bank cannot hold is named on row 25 and not typed;
typographic quotes, dashes and ... are typed as ' " - and three dots.
PgDn: one question of each type.
<PAGE>
{EXAMPLES}
)"},

    {HelpTopic::EditorQuestionLine1, "EDITING QUESTIONS: QUESTION LINE 1", R"(Q.Pt 1 holds the first line of the question: up to 70 characters.
The test prints it after the question's number; a question whose line 1
is empty has no text on the test.

{DECIDES NOTHING}
)"},

    {HelpTopic::EditorQuestionLine2, "EDITING QUESTIONS: QUESTION LINE 2", R"(Q.Pt 2 holds the second line of the question, or nothing: up to 70
characters. The test prints it under line 1. An empty line 2 (or one
that begins with a blank) ends the question's text: lines 3 and 4 are
then not printed either.

{DECIDES NOTHING}
)"},

    {HelpTopic::EditorQuestionLine3, "EDITING QUESTIONS: QUESTION LINE 3", R"(Q.Pt 3 holds the third line of the question, or nothing: up to 70
characters. The test prints it under line 2, when line 2 is printed. An
empty line 3 (or one that begins with a blank) ends the question's text:
line 4 is then not printed either.

{DECIDES NOTHING}
)"},

    {HelpTopic::EditorQuestionLine4, "EDITING QUESTIONS: QUESTION LINE 4", R"(Q.Pt 4 holds the last line of the question, or nothing: up to 70
characters. The test prints it under line 3, when line 3 is printed.

{DECIDES NOTHING}
)"},

    {HelpTopic::EditorChoiceA, "EDITING QUESTIONS: CHOICE A", R"(Choi A holds the first choice: up to 70 characters. It decides the type
of the question, with the answer:
  begins with "+"   TRUE/FALSE, whatever else is typed (+ stands for
                    True); the answer is T or F
  empty             FILL-IN-THE-BLANK: the answer is the missing word;
                    with the answer X alone, SHORT ANSWER
  anything else     MULTIPLE CHOICE: the answer is the letter of the
                    right choice; with the answer X alone, SHORT ANSWER
The test prints "True or False" for a true/false question, and each
choice that does not begin with a blank as A. to E. for the others.
)"},

    {HelpTopic::EditorChoiceB, "EDITING QUESTIONS: CHOICE B", R"(Choi B holds the second choice: up to 70 characters, or nothing. For a
true/false question it holds "-" (for False), though it is not needed.
A multiple-choice question prints it as B. when it does not begin with a
blank.

{DECIDES NOTHING}
)"},

    {HelpTopic::EditorChoiceC, "EDITING QUESTIONS: CHOICE C", R"(Choi C holds the third choice: up to 70 characters, or nothing. A
multiple-choice question prints it as C. when it does not begin with a
blank; leave it empty for a true/false question.

{DECIDES NOTHING}
)"},

    {HelpTopic::EditorChoiceD, "EDITING QUESTIONS: CHOICE D", R"(Choi D holds the fourth choice: up to 70 characters, or nothing. A
multiple-choice question prints it as D. when it does not begin with a
blank; leave it empty for a true/false question.

{DECIDES NOTHING}
)"},

    {HelpTopic::EditorChoiceE, "EDITING QUESTIONS: CHOICE E", R"(Choi E holds the fifth and last choice: up to 70 characters, or
nothing. A multiple-choice question prints it as E. when it does not
begin with a blank; leave it empty for a true/false question.

{DECIDES NOTHING}
)"},

    {HelpTopic::EditorAnswer, "EDITING QUESTIONS: THE ANSWER", R"(Answer holds the right answer: up to 12 characters. With choice A it
decides the type of the question:
  X alone            SHORT ANSWER (x or X), unless choice A begins
                     with "+"; it is answered on paper
  T or F             TRUE/FALSE, with choice A beginning with "+"
  a letter A to E    MULTIPLE CHOICE, with choice A filled: the letter
                     of the right choice
  a word or phrase   FILL-IN-THE-BLANK, with choice A empty: 2 to 12
                     characters, printed on the teacher's key
Small and capital letters count the same. When sheets are graded, an X
is printed over the answer T, F or A to E; a true/false or multiple-
choice question with any other answer gets no X.
)"},

    {HelpTopic::EditorSearch, "SEARCHING THE BANK (F3)", R"(Type a piece of text (up to 20 characters) and press Enter or any key
that leaves a field. The bank is searched from its first question for
one that holds the text anywhere, in small or capital letters.

Press Enter without changing the text to go on to the next question
that holds it. When no more question holds it, "NOT FOUND!" is shown
and the question you were on comes back.

Left, Right, Home, End, Backspace, Delete, Insert and Ctrl-Y edit the
text.
)"},

    {HelpTopic::EditorGoTo, "GOING TO A QUESTION (F6)", R"(Type the number of the question (up to 3 digits) and press Enter.

An empty entry or 0 goes to question 1; a number past the end of the bank
goes to its last question. Going to a question does not add questions to
those in use (only F5 does).

Only digits are taken; other keys sound the alert.
)"},

    {HelpTopic::EditorQuit, "LEAVING THE EDITOR (F10)", R"(Y  closes the bank, writes the number of questions in use to NAME.REC
   and returns to the main menu. The question on screen was written
   already.
N  goes back to the field you were in.
Any other key sounds the alert.
When NAME.REC cannot be written (a full disk) the failure is shown and
you stay here: make room, then press F10 again.

The bank is in {FOLDER}
)"},

    {HelpTopic::EditorDelete, "DELETING A QUESTION (F7)", R"(Y  deletes the question on screen: the questions after it move up one
   place, and the number of questions in use goes down by one (the last
   place is left blank). The question now in its place is shown. A
   question past those in use is blanked where it stands: nothing moves.
N  keeps it and goes back to the field you were in.
Any other key sounds the alert.

F8 does the opposite: a blank question goes in before the one on screen.
Both rewrite NAME.FIL and NAME.REC in {FOLDER}
at once; the old files stay whole until the new ones are written.
)"},

    {HelpTopic::AssemblyNames, "PRINTING A TEST: THE BANK AND THE TEST FILE", R"(INPUT file: the bank the test is made from (listed above), without
  extension. The test takes its questions from number 1 on.
OUTPUT file: the name of the test's text file, 1 to 8 characters without
  extension. It is written as NAME.TXT in the word processor's folder
  (kept in PATH.WP), with the test paper to hand out, NAME.PDF, and for
  the word processor NAME.ODT beside it; files of those names are replaced.

A name longer than 8 characters sounds the alert and is asked again.
Type the name and press Enter; Backspace erases the last character. A
name in double quotes loses its quotes. Esc at the INPUT file returns to
the main menu.

Banks are kept in {FOLDER}
)"},

    {HelpTopic::AssemblyPath, "THE WORD PROCESSOR'S FOLDER", R"(The test's text file is written into this folder. It is kept in the file
PATH.WP in {FOLDER}

Y  type the whole new path and press Enter. A \ is added at its end when
   it has none. Both C:\WP\ and /home/me/tests/ work; a drive letter is
   dropped. The new path is written to PATH.WP.
N  keeps the path shown. A path without a final \ or / is joined to the
   file name: C:\WP and TEST1 give C:\WPTEST1.TXT.
Any other key sounds the alert.
)"},

    {HelpTopic::AssemblyHeading, "THE TEST'S HEADING", R"(The heading goes into the titles of the teacher's key and of the student
answer sheet, for example:
  TEACHER'S KEY FOR Unit 1, Plants (BOOKLET #7)

Type it and press Enter: the whole line is taken, commas included. A
heading in double quotes loses its quotes.
)"},

    {HelpTopic::AssemblyCount, "HOW MANY QUESTIONS", R"(The test is made of the bank's questions 1 to this number (the number in
use is shown above). At most 300, and at most the questions in the bank
file: a larger number sounds the alert and is asked again. 0, or no
number, makes a test without questions.

Type the number and press Enter. A fraction is rounded: 2.5 gives 2,
3.5 gives 4.
)"},

    {HelpTopic::AssemblyBooklet, "THE BOOKLET NUMBER", R"(Up to two digits that name this version of the test. The number is
printed on the key and on the answer sheet, and the key is kept as
X<booklet>.ANS (X7.ANS for booklet 7) in {FOLDER}
A number already used (listed above) is accepted: its key is replaced.
An empty number is accepted too (X.ANS). Two-digit numbers are not
listed, but G finds their keys.

Only digits are taken; press Enter when done. Left, Right, Home, End,
Backspace, Delete, Insert and Ctrl-Y edit the number.
)"},

    {HelpTopic::AssemblyPoints, "POINTS FOR EACH QUESTION", R"(The questions of each type are counted above. Type the points for each
question of the type on this row and press Enter: a whole number, none
counts as 0. A fraction is rounded (2.5 gives 2, 3.5 gives 4), and the
row then shows the number that counts. When every type has its points,
the total is shown and written into the test.

Then the test is written as NAME.TXT in the word processor's folder:
the directions, then one part for each type of question; beside it the
same test as NAME.PDF to hand out and NAME.ODT for the word processor.
)"},

    {HelpTopic::AssemblyShuffle, "THE ORDER OF THE QUESTIONS", R"(The test is being written as NAME.TXT in the word processor's folder:
the directions, then one part for each type of question (true/false,
multiple choice, fill-in-the-blank, short answer). NAME.PDF (to hand
out) and NAME.ODT (for the word processor) follow with the same order.

Y  puts the questions of each part in a random order; each booklet
   printed this way can get another order (give each its own number).
N  keeps them in the order of the bank.
Any other key sounds the alert.

The key printed next follows the order written into the test.
)"},

    {HelpTopic::AssemblyGrading, "THE GRADING QUESTION", R"(Y  prints the teacher's key (the first time the question is asked) or
   the student answer sheet (the second time). With the key, the answer
   key file X<booklet>.ANS is written in {FOLDER}
   G needs it to mark the sheets.
N  prints nothing more and returns to the main menu. N the first time
   prints nothing; the second time the key is done already.
Any other key sounds the alert.

What G marks: the true/false and multiple-choice questions whose answer
is T, F or a letter A to E. Fill-in and short-answer questions get no X.
)"},

    {HelpTopic::AssemblyPrinter, "THE PRINTER", R"(Set the printer to 12 characters per inch and put in the paper, then
press the space bar to print. Other keys sound the alert.
A test of more than 150 questions has a side 2: after side 1, put the
paper back in for its other side and press any key.
Each side is one print job, printed before the program goes on.

Printed pages go to {PRINTER}.
The setting KWIZOMATIC_PRINTER, given before KWIZOMATIC starts, says where
pages go:
  lp or lp:QUEUE   the default print queue, or that queue (through lp)
  pdf:FOLDER       a PDF file for each printed side, in that folder
  a file name      that file or device; pages are added at its end
  not set          the default print queue, or else the file LPT1.PRN
                   in the folder of the banks
)"},

    {HelpTopic::GradingBooklet, "GRADING: WHICH BOOKLET", R"(Type the booklet number of the sheets to mark (up to two digits) and
press Enter. Its answer key X<booklet>.ANS must be in
  {FOLDER}
It is written when the test is printed with P and the grading question
is answered Y. The keys of one-digit booklets are listed above.

Esc returns to the main menu. Only digits are taken.
)"},

    {HelpTopic::GradingCount, "GRADING: HOW MANY SHEETS", R"(Type how many filled-in answer sheets of this booklet you have (up to
99; empty is 0) and press Enter, with the first sheet in the printer.
On each sheet an X is printed over the right letter of every true/false
and multiple-choice question: a circled letter without an X is wrong.
No score is kept.

Marks are printed to {PRINTER}.
)"},

    {HelpTopic::GradingSheets, "GRADING: BETWEEN SHEETS", R"(Take the marked sheet out, put the next one in and press any key. After
the last sheet, press any key too.
For keys of more than 150 questions side 2 follows: turn the sheets over,
press any key when ready, and feed them again one by one.

Marks are printed to {PRINTER}.
)"},

    {HelpTopic::Failures, "FAILURES", R"(Row 24 gives the failure's number, row 25 what failed and on what. Press
the space bar to return to the main menu; files being replaced keep their
old contents.
  5  A value the program cannot use (a number or position out of range).
  7  Out of memory: close other programs and start again.
 24  The printer did not take the pages: no such print queue, the queue
     stopped, lp missing, or a printer file or lp idle 10 s. Row 25 says.
     Check the printer and the setting KWIZOMATIC_PRINTER.
 27  The printer is out of paper: load paper and print again.
 53  A file was not found. It is never shown: the work goes on without it.
 54  A file that is needed is missing: PATH.WP (make it with I), the
     bank's NAME.REC (a name that is no bank), or the answer key
     X<booklet>.ANS (print the test with P, answering Y to grading).
 55  A file is open already: return to the menu and try again.
 57  A device failed: the printer's file or the disk could not be written.
 61  The disk is full: make room and try again.
 62  A file ends too soon, for example an empty NAME.REC: initialize the
     bank again, or type the number of questions into NAME.REC.
<PAGE>
 63  No such question: the bank file holds no questions. Initialize it.
 64  A name the disk does not take: 1 to 8 letters or digits, a dot and up
     to 3 more, no blanks and none of " * + , / : ; < = > ? [ \ ] |
 67  Too many files are open: close other programs.
 70  The disk is write-protected (read only).
 71  The disk or the folder's drive is not ready (a drive that is gone).
 72  The disk is damaged, or a file holds what it cannot, for example a
     NAME.REC with no count in it: copy your files elsewhere, or type the
     number of questions into NAME.REC.
 75  Access denied: you may not read or write that file or folder, it is a
     folder, or another program is using it.
 76  Folder not found: a folder in the path, for example the word
     processor's folder in PATH.WP, does not exist. Make the folder, or
     change the path with P.

Files are kept in {FOLDER}
Printed pages go to {PRINTER}.
)"},
};

// The words the pages of the fields other than choice A and the answer share.
constexpr std::string_view kDecidesNothing =
    "It decides nothing about the type of the question: choice A and the\n"
    "answer do.\n";
// How every field's own page ends, before the editor's pages.
constexpr std::string_view kFieldPageEnd =
    "\n"
    "PgDn: the keys of the editor, how the type of a question is decided and\n"
    "one question of each type.\n"
    "<PAGE>\n";

// Tells whether a topic is the page of one editor field, by asking EditorFieldTopic for each field
// number in turn, so the list of field topics isn't repeated here. HelpLines relies on a true
// result to fill {DECIDES NOTHING}; for a topic that gives false, that placeholder would be shown
// as it stands.
bool IsEditorFieldTopic(HelpTopic topic) {
  // The fields count from 1: four question lines, five choices and the answer make 10. A further
  // field needs a higher limit here, or its page would not be joined to the editor's pages.
  for (int k = 1; k <= 10; ++k)
    if (EditorFieldTopic(k) == topic) return true;
  return false;
}

// Finds a topic's entry by a plain search from the start of the table. The reference is to
// constant static storage, so callers may keep it and the views in it; nothing is copied.
const TopicText& Topic(HelpTopic topic) {
  for (const TopicText& t : kTopics)
    if (t.topic == topic) return t;
  // A topic without an entry gets the main menu's page rather than an error. Title and text both
  // come through this function, so even then they belong together.
  return kTopics[0];
}

// Composes the lines that take the place of {EXAMPLES}. After the opening line an example takes
// four lines (type, question, choices, answer), so four examples give 1 + 4 * 4 = 17 lines, within
// the 20 of a page. A fifth would make 21 and run on to another page. The lines are not wrapped
// here, so long choices have to be kept short in the list itself.
std::vector<std::string> ExampleLines() {
  std::vector<std::string> lines = {"One question of each type, as typed in the editor:"};
  for (const HelpExample& e : HelpExamples()) {
    lines.push_back(std::string(e.typeName));
    lines.push_back("  Q.Pt 1: " + std::string(e.question));
    // The choices share one line to save height. Multiple choice, for example, becomes "Choi A:
    // Mars  Choi B: Jupiter  Choi C: Venus", 44 characters, or 46 with the indent added below.
    std::string choices;
    for (std::size_t k = 0; k < e.choices.size(); ++k) {
      // The gap goes in front of a choice, not behind it, so the line neither starts nor ends with
      // a separator. The first choice finds the string still empty.
      if (!choices.empty()) choices += "  ";
      // The letter comes from the position: 0 gives A, 1 gives B, up to 4 for E, the editor's last
      // choice. The cast is needed because adding an index to a character yields a number, which
      // can't be joined to a string.
      choices += std::string("Choi ") + static_cast<char>('A' + k) + ": " + std::string(e.choices[k]);
    }
    // An example without choices still gets its line, saying that choice A is empty. That has to
    // be visible, because an empty choice A is what makes a question fill-in when its answer is
    // not X alone.
    lines.push_back("  " + (choices.empty() ? std::string("Choi A: (empty)") : choices));
    lines.push_back("  Answer: " + std::string(e.answer));
  }
  return lines;
}

// Puts the fact in place of each occurrence of the placeholder, changing the line itself; a line
// without the placeholder stays as it was. The placeholder must not be empty, since an empty one
// is found at every position and the loop might not end. The fact must not be a view of the line
// being changed, because replacing can move or overwrite its characters.
void Replace(std::string& line, std::string_view placeholder, std::string_view fact) {
  // The search goes on behind the inserted fact, so a fact that itself contains the placeholder is
  // not expanded again without end. In "Printed pages go to {PRINTER}." the placeholder is found
  // at 20; with the 8 characters of LPT1.PRN put in, the next search starts at 28, on the full
  // stop.
  for (std::size_t at = line.find(placeholder); at != std::string::npos; at = line.find(placeholder, at + fact.size()))
    line.replace(at, placeholder.size(), fact);
}

}  // namespace

// Hands out one shared, constant list, which ExampleLines also turns into the help page. A change
// to an example therefore shows up in both places. The type names are plain words and are not
// checked against the contents, so an example has to be kept in step with the rules on the help
// page by hand.
const std::vector<HelpExample>& HelpExamples() {
  // Built on the first call and kept until the program ends, so the reference stays good between
  // calls. The choices and answers follow the rules in the help: "+True" in choice A makes
  // true/false, "b" with choice A filled makes multiple choice, an empty choice A with the 11
  // letters of CHLOROPHYLL makes fill-in (the limit is 12), and X alone makes short answer.
  static const std::vector<HelpExample> examples = {
      {"TRUE/FALSE", "The sun is a star.", {"+True", "-False"}, "T"},
      {"MULTIPLE CHOICE", "Which planet is the largest?", {"Mars", "Jupiter", "Venus"}, "b"},
      {"FILL-IN-THE-BLANK", "The green of leaves comes from ____.", {}, "CHLOROPHYLL"},
      {"SHORT ANSWER", "Explain why the sky is blue.", {}, "X"},
  };
  return examples;
}

// The view points into the constant table, so the caller may keep it. Titles are returned as they
// stand: placeholders are filled in the text only.
std::string_view HelpTitle(HelpTopic topic) { return Topic(topic).title; }


// Builds a fresh list on each call, so a changed folder or printer shows the next time a page is
// asked for. Empty lines are kept as empty strings. Splitting into screens is left to whoever
// shows the lines: this function marks the forced page breaks but doesn't count to 20.
std::vector<std::string> HelpLines(HelpTopic topic, const HelpFacts& facts) {
  std::vector<std::string> lines;
  // A copy, because the table is constant and a field's page is about to be changed and extended.
  std::string all(Topic(topic).text);
  // A field's own page comes first; the editor's pages follow it.
  if (IsEditorFieldTopic(topic)) {
    // Done on the whole text, before it is cut, because the replacement is two lines long and has
    // to be split like the rest. The placeholder is matched together with its line end, since the
    // replacement brings its own; otherwise an extra empty line would follow. The pages of choice
    // A and the answer don't have the placeholder and pass unchanged.
    Replace(all, "{DECIDES NOTHING}\n", kDecidesNothing);
    // The joining words end with a <PAGE> line, so the editor's text starts on a new page. For
    // choice B the first page comes to 10 lines: four of its own, an empty one, the two shared
    // ones, another empty one and the two about PgDn.
    all += std::string(kFieldPageEnd) + std::string(Topic(HelpTopic::EditorField).text);
  }
  // A view into the copy above, which must not be changed from here on: growing it could leave
  // this view pointing at freed memory.
  std::string_view text = all;
  // Takes one line off the front in each round until nothing is left. A final line end produces no
  // extra empty line, while two line ends in a row give an empty line between them: "a\n\nb\n"
  // becomes "a", "" and "b".
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    // Without a further line end the whole rest is taken off. The case is needed because the
    // not-found value plus 1 wraps round to 0, which would remove nothing and repeat the last line
    // forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Markers are compared with the whole line, so one with blanks or words beside it would be
    // shown as text. The comparison comes before the facts go in, so a folder or printer name
    // can't turn into a page break.
    if (line == "<PAGE>") line = std::string(kHelpPageBreak);
    // One marker line becomes many lines, so they are added directly and the rest of the round is
    // skipped. Placeholders inside an example would therefore not be filled.
    if (line == "{EXAMPLES}") {
      // The list is a temporary that lives until the loop ends, so its strings can be moved out
      // instead of copied.
      for (std::string& example : ExampleLines()) lines.push_back(std::move(example));
      continue;
    }
    // Facts go in after the cutting, so a fact stays within its line whatever it contains. The
    // line is not wrapped to fit: "  {FOLDER}" with a folder of 90 characters gives a line of 92.
    Replace(line, "{FOLDER}", facts.folder);
    Replace(line, "{PRINTER}", facts.printer);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Gives the help keyboard one object through which it can ask for titles and lines by topic,
// without knowing the table. The same constant object is returned each time, so its address may be
// kept.
const HelpBook& ProgramHelpBook() {
  // The order matters: the title function comes first, then the one for the lines. Being constant,
  // the book needs no set-up at run time and can be asked for at any point of the start-up.
  static constexpr HelpBook book{HelpTitle, HelpLines};
  return book;
}

}  // namespace kwz
