// The paper module, kwizomatic-paper.so: what draws and packs the papers
// (cairo, Pango, libzip, libqrencode), loaded the first time a paper is
// written. Each function the program calls from it is exported here and
// called as KWIZ_MODULE_CALL("paper", Function)(...) (platform/base/module_loader.h).
#include "platform/base/module_loader.h"
#include "platform/paper/paper_odt.h"
#include "platform/paper/paper_pdf.h"
#include "platform/paper/sheet_pdf.h"
#include "platform/print/pdf_drawing.h"

namespace kwz {

KWIZ_MODULE_EXPORT(PaperPdf);
KWIZ_MODULE_EXPORT(PaperOdt);
KWIZ_MODULE_EXPORT(AnswerSheetsPdf);
KWIZ_MODULE_EXPORT(DrawPrinterPdf);

}  // namespace kwz
