#pragma once
// Files in the formats of other programs (CSV, GIFT), which the command-line
// tools read and write whole. Their names are not DOS names ("questions.gift"
// is one), but like every name of the program they stand for a file of the
// current folder, found whatever the case of its name; a name with a folder
// part is refused with 64.
#include <filesystem>
#include <string>
#include <string_view>

namespace kwz {

// The whole file; 53 with the reason when it does not exist.
std::string ReadExchangeFile(const std::filesystem::path& folder, std::string_view name);
// Replaces the file only once the new one is wholly on disk.
void WriteExchangeFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

}  // namespace kwz
