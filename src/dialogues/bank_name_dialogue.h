#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kernel/context.h"

namespace kwz {

// Asks which bank to use, with the banks on disk listed above the question;
// a name of more than 8 characters is refused with 15 alerts and asked again
// from a cleared screen. A name that reaches into another folder fails with
// 64. `warning`, when given, stands between list and question. Nothing when
// the teacher pressed Esc to go back to the menu.
std::optional<std::string> AskBankName(Context& c, std::string_view warning = {});

}  // namespace kwz
