// Leaks the sanitizer build must not report. Fontconfig (asked by cairo for
// the font of PDF pages) keeps its configuration and font lists for the life
// of the process, linked by offsets the leak checker cannot follow.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
