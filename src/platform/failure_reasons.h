#pragma once
// The plain words that go with the failures of the disk and the printer,
// kept in one place (Failure::reason).
#include <string>
#include <string_view>

namespace kwz {

// 75: the bank is being used by another program (or another terminal).
inline std::string BankInUseReason(std::string_view bankName) {
  return "Bank in use by another program: " + std::string(bankName);
}

// 64: a bank, test or key name that would reach into another folder.
inline std::string NameWithFolderReason(std::string_view name) {
  return "A file name cannot name a folder: " + std::string(name);
}

// 24: the printer (a device, a pipe) took nothing for the whole time-out.
inline std::string PrinterTimeoutReason(std::string_view printer) {
  return "Printer not answering: " + std::string(printer);
}

}  // namespace kwz
