/*
 * Names a scanned page by its file and 1-based page.
 */
#include "marking/page_read.h"

namespace kwz {

std::string PlaceOf(const PageRead& read) { return read.scan + ":page " + std::to_string(read.scanPage); }

}  // namespace kwz
