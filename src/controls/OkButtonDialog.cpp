/*
 * Binds an OK and a Cancel button to the dialog and sends Enter by where the focus is. On Cancel,
 * Enter rejects; on another push button, Enter clicks it; anywhere else it calls okRequested,
 * which subclasses override to check values before accepting.
 */
#include "controls/OkButtonDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace ivra {

OkButtonDialog::OkButtonDialog(QWidget* parent) : QDialog(parent)
{
}

void OkButtonDialog::setOkButton(QPushButton* ok)
{
    m_ok = ok;
    if (ok) {
        ok->setAutoDefault(false);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { okRequested(true); });
    }
}

void OkButtonDialog::setCancelButton(QPushButton* cancel)
{
    m_cancel = cancel;
    if (cancel) {
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
}

QHBoxLayout* OkButtonDialog::addOkCancelRow(const QString& okText, const QString& cancelText)
{
    auto* ok = new QPushButton(okText, this);
    auto* cancel = new QPushButton(cancelText, this);
    setOkButton(ok);
    setCancelButton(cancel);
    // The row has no parent; the caller must put it into the dialog's layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void OkButtonDialog::okRequested(bool okHasFocus)
{
    if (okHasFocus) {
        accept();
    }
}

void OkButtonDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Other keys, and Enter with any modifier but the keypad flag, keep QDialog's handling, which
    // includes Escape.
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter is not passed on to QDialog, so QDialog's default-button handling never presses OK
    // while another control has the focus.
    event->accept();
    QWidget* focus = focusWidget();
    if (focus && focus == m_cancel) {
        reject();
        return;
    }
    if (auto* button = qobject_cast<QPushButton*>(focus); button && button != m_ok) {
        button->click(); // Enter on another button presses it
        return;
    }
    okRequested(focus && focus == m_ok);
}

} // namespace ivra
