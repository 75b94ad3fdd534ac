#pragma once
// The cairo PDF surface both of the program's PDFs are drawn on, the printer's
// pages and the test paper: its paper, its title and KWIZOMATIC as its
// creator, and the one way of finishing it that reports what went wrong.
#include <cairo.h>

#include <string>

#include "platform/print/pdf_printer.h"

namespace kwz {

// A PDF surface of `paper` whose bytes go to `write` with `closure`, titled `title`.
cairo_surface_t* NewPdfSurface(cairo_write_func_t write, void* closure, PaperSize paper, const std::string& title);

// Destroys `cr`, then finishes and destroys `surface`, so the last bytes have
// been written; the drawing's status, else the surface's when drawing worked.
cairo_status_t FinishPdf(cairo_t* cr, cairo_surface_t* surface);

}  // namespace kwz
