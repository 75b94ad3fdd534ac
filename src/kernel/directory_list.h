#pragma once
#include <string_view>

#include "kernel/context.h"
#include "platform/files/file_table.h"
#include "platform/base/screen.h"

namespace kwz {

// Writes the listing of the names in the current folder that match a DOS
// pattern, from the cursor on: a line end, 18 columns a name, then the free
// bytes. When nothing matches only the first line end is written.
void ShowDirectoryList(Screen& screen, const FileTable& files, std::string_view pattern);


}  // namespace kwz
