#pragma once
// Print preview of a document: the page model counts each request, and a program with a display installs
// the preview that shows the page (platform/ui/qt, Qt Print Support). Without one nothing is shown.

#include <functional>
#include <string>

namespace ovra {

class Document;

// Shows the markup of a page (Windows-1252, every attribute value in double quotes) with its title; returns
// when the preview is closed.
using PrintPreviewHandler = std::function<void(const std::string& html, const std::string& title)>;

// Installs the process-wide preview and returns the previous one (empty: none).
PrintPreviewHandler SetPrintPreviewHandler(PrintPreviewHandler handler);

// The document's print preview command: counted, then shown by the installed preview.
void RunPrintPreview(Document& document);

} // namespace ovra
