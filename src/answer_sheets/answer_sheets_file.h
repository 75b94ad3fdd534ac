#pragma once
// NAME-sheets.pdf, the scannable answer sheets of a test: with a class list,
// one named sheet a student in the list's order, the booklets handed out in
// turn (the first student the first booklet, the next the next, and round
// again), then one unnamed sheet of each booklet for late-comers and
// photocopies; without one, one unnamed sheet a booklet.
#include <filesystem>
#include <string>
#include <vector>

#include "answer_sheets/class_list.h"
#include "booklet/booklet.h"
#include "platform/files/file_table.h"
#include "sheets/sheet_plan.h"

namespace kwz {

// The booklet handed to the student at `place` (0-based) of the list.
std::size_t BookletOfStudent(std::size_t place, std::size_t booklets);

// The sheets of test `testName` (CP437), in the order they are printed. `classList` may be null.
std::vector<SheetPlan> AnswerSheetPlans(const std::string& testName, const std::vector<Booklet>& booklets,
                                        const ClassList* classList);

// "NAME-sheets.pdf" for the test NAME (CP437, as the output name is kept).
std::string AnswerSheetsFileName(const std::string& testName);
// Where it goes: beside the test papers, in the word processor's folder `folderText`.
std::filesystem::path AnswerSheetsPath(const FileTable& files, std::string_view folderText,
                                       const std::string& testName);

// Writes the sheets to `path`, replacing an older file only once the new one is whole.
void WriteAnswerSheets(const std::filesystem::path& path, const std::string& testName,
                       const std::vector<Booklet>& booklets, const ClassList* classList);

}  // namespace kwz
