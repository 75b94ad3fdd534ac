// The markup module, kwizomatic-markup.so: what reads the HTML (and XML) of
// learning platforms with libxml2, loaded the first time such a file is
// read. Each function the program calls from it is exported here and called
// as KWIZ_MODULE_CALL("markup", Function)(...) (platform/base/module_loader.h).
#include "interchange/html_text.h"
#include "interchange/moodle_xml_reader.h"
#include "platform/base/module_loader.h"

namespace kwz {

KWIZ_MODULE_EXPORT(TextOfHtml);
KWIZ_MODULE_EXPORT(LooksLikeHtml);
KWIZ_MODULE_EXPORT(ReadMoodleXmlQuestions);

}  // namespace kwz
