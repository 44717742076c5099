/*
 * Keeps the process's single debug window in a unique_ptr. CreateDebugForm makes it once,
 * FreeDebugForm destroys it, and DebugForm hands out the raw pointer or null. The window records
 * whether it is shown from its show and hide events, and a filter on the memo's viewport empties
 * the memo on a double click.
 */
#include "core/forms/TDebugForm.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace ovra {
namespace {

std::unique_ptr<TDebugForm> g_debugForm;

} // namespace

// Made without a parent, so the unique_ptr alone owns and deletes it.
TDebugForm::TDebugForm() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("DebugForm");
    setWindowTitle("Debug");
    resize(818, 162);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName("Memo");
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier("Courier");
    courier.setStyleHint(QFont::TypeWriter);
    m_memo->setFont(courier);
    // A QPlainTextEdit receives its mouse events on its viewport, so the filter sits there.
    m_memo->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_memo);
}

void TDebugForm::showEvent(QShowEvent* event) {
    m_shown = true;
    QWidget::showEvent(event);
}

void TDebugForm::hideEvent(QHideEvent* event) {
    m_shown = false;
    QWidget::hideEvent(event);
}

bool TDebugForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_memo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        m_memo->clear(); // MemoDblClick
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CreateDebugForm() {
    if (!g_debugForm)
        g_debugForm = std::make_unique<TDebugForm>();
}

void FreeDebugForm() {
    g_debugForm.reset();
}

TDebugForm* DebugForm() {
    return g_debugForm.get();
}

} // namespace ovra
