#pragma once
// The print preview of a page with Qt Print Support: the page's markup laid out as rich text, in the preview
// dialog, from which the user prints it.

#include <memory>
#include <string>

class QPrintPreviewDialog;
class QTextDocument;

namespace ovra {

class QtPrintPreviewTestApi;

class QtPrintPreview {
public:
    // `html` and `title` are Windows-1252.
    QtPrintPreview(const std::string& html, const std::string& title);
    ~QtPrintPreview();
    QtPrintPreview(const QtPrintPreview&) = delete;
    QtPrintPreview& operator=(const QtPrintPreview&) = delete;

    // Shows the dialog until the user closes it.
    void Exec();

private:
    friend class QtPrintPreviewTestApi;

    [[nodiscard]] QPrintPreviewDialog& Dialog();
    // The page as it is laid out for printing.
    [[nodiscard]] const QTextDocument& Document() const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The preview a Qt program installs for its documents (SetPrintPreviewHandler).
void ShowQtPrintPreview(const std::string& html, const std::string& title);

} // namespace ovra
