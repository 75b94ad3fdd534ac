/*
 * Streams a PDF through the caller's write function: one function opens the surface to draw on,
 * the other closes it and returns a single status.
 */
#include "platform/print/pdf_surface.h"

#include <cairo-pdf.h>

namespace kwz {

cairo_surface_t* NewPdfSurface(cairo_write_func_t write, void* closure, PaperSize paper, const std::string& title) {
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, closure, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "KWIZOMATIC");
  return surface;
}

cairo_status_t FinishPdf(cairo_t* cr, cairo_surface_t* surface) {
  // Read first, because cairo_destroy may free the context and its error with it.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  // Asked only after the finish, whose last writes can still fail.
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  return status;
}

}  // namespace kwz
