/*
 * Lays out Windows-1252 markup in a QTextDocument and shows it in a QPrintPreviewDialog bound to a
 * screen-resolution QPrinter. Impl owns the printer, the document and the dialog together. The
 * dialog's paintRequested handler prints the document onto whichever printer the dialog passes,
 * which covers both the preview pages and a real print.
 */
#include "platform/ui/qt/QtPrintPreview.h"

#include "platform/ui/qt/QtText.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace ovra {

struct QtPrintPreview::Impl {
    // Members are destroyed in reverse order, so the dialog goes before the printer it points to.
    QPrinter printer{QPrinter::ScreenResolution};
    QTextDocument document;
    std::unique_ptr<QPrintPreviewDialog> dialog;
};

QtPrintPreview::QtPrintPreview(const std::string& html, const std::string& title) : m_impl(std::make_unique<Impl>()) {
    m_impl->document.setHtml(ToQString(html));
    // The markup spells a character that Windows-1252 cannot write as "&#N;", which rich text reads; the title
    // is text and gets its characters here.
    m_impl->printer.setDocName(DataToQString(title));
    m_impl->dialog = std::make_unique<QPrintPreviewDialog>(&m_impl->printer);
    // An empty title falls back to a fixed English caption.
    m_impl->dialog->setWindowTitle(title.empty() ? QString("Print preview") : DataToQString(title));
    // The handler captures the Impl, which owns the dialog, so the connection cannot outlive the
    // document it prints.
    QObject::connect(m_impl->dialog.get(), &QPrintPreviewDialog::paintRequested,
                     [impl = m_impl.get()](QPrinter* printer) { impl->document.print(printer); });
}

QtPrintPreview::~QtPrintPreview() = default;

QPrintPreviewDialog& QtPrintPreview::Dialog() {
    return *m_impl->dialog;
}

const QTextDocument& QtPrintPreview::Document() const {
    return m_impl->document;
}

void QtPrintPreview::Exec() {
    m_impl->dialog->exec();
}

void ShowQtPrintPreview(const std::string& html, const std::string& title) {
    // Works on a temporary: the preview is built, shown modally and destroyed in one statement.
    QtPrintPreview(html, title).Exec();
}

} // namespace ovra
