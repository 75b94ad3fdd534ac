/*
 * Lays out the files matching a pattern in equal columns on the screen and ends with the free
 * space.
 */
#include "kernel/directory_list.h"

#include <string>

#include "kernel/number_text.h"
#include "platform/files/file_table.h"
#include "platform/base/screen.h"

namespace kwz {

void ShowDirectoryList(Screen& s, const FileTable& files, std::string_view pattern) {
  s.NewLine();
  auto entries = files.Find(pattern);
  if (entries.empty()) return;  // nothing matches: file not found, passed over
  constexpr int kEntryWidth = 18;
  for (const DirectoryEntry& e : entries) {
    // A new row is begun when fewer than 18 columns are left, so an entry is not split over two
    // rows.
    if (s.WrapPending() || s.Column() + kEntryWidth - 1 > kScreenColumns) s.NewLine();
    std::string text = e.name;
    // Padded parts of 8 + 1 + 3 + 6 characters make up the 18 of kEntryWidth.
    text.resize(8, ' ');
    std::string ext = e.extension;
    ext.resize(3, ' ');
    text += "." + ext + (e.isDirectory ? "<DIR> " : "      ");
    s.Write(text);
  }
  s.NewLine();
  s.Write(ShortNumberText(static_cast<long>(files.FreeBytes())) + " Bytes free");
  s.NewLine();
}

}  // namespace kwz
