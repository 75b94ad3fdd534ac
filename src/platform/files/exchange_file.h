#pragma once
// Files in the formats of other programs (CSV, GIFT), which the command-line
// tools read and write whole. Their names are not DOS names ("questions.gift"
// is one) and stand for a file of the current folder; a name with a folder
// part or a control character is refused with 64. A file to read is found whatever the case of its
// name; a file to write is the name as typed, so that no other file is
// replaced. A folder, a named pipe or a device is refused at once with 75,
// before it is opened for anything that could wait.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kwz {

// The whole file; 53 with the reason when it does not exist, 5 with the
// reason, before it is read, when it holds more than `maxBytes`.
std::string ReadExchangeFile(const std::filesystem::path& folder, std::string_view name, std::size_t maxBytes);
// Replaces the file only once the new one is wholly on disk; a file that
// exists but may not be written (no write permission) is refused with 75.
void WriteExchangeFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

}  // namespace kwz
