/*
 * Holds one process-wide print-preview handler behind a mutex and hands it the serialised page and
 * title after the document's own preview.
 */
#include "platform/dom/PrintPreview.h"

#include "platform/dom/Document.h"
#include "platform/dom/PageSerializer.h"

#include <mutex>

namespace ovra {

namespace {

std::mutex g_mutex;
PrintPreviewHandler g_handler;

} // namespace

PrintPreviewHandler SetPrintPreviewHandler(PrintPreviewHandler handler) {
    std::lock_guard lock(g_mutex);
    std::swap(g_handler, handler);
    // The swap leaves the previous handler here, so a caller can restore it.
    return handler;
}

void RunPrintPreview(Document& document) {
    document.ExecPrintPreview();
    // Copied under the lock and called outside it, so a handler that sets another handler does not
    // deadlock.
    PrintPreviewHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    if (handler && document.DocumentElement())
        handler(SerializeOuter(*document.DocumentElement(), AttributeQuotes::Always), document.Title());
}

} // namespace ovra
