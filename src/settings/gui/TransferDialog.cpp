/*
 * Holds the state shared by transfer dialogs and acts as the TransferView a transfer drives.
 * transferStarted sets the wait cursor and turns the controls off. setPosition moves the bar, and
 * pump lets waiting events run. transferEnded turns the controls back on and restores the cursor.
 * While m_transferring is set by EnableControls, reject, keyPressEvent and closeEvent do nothing.
 * A derived dialog must call transferRows before any transfer, since the status, bar and Close
 * members are made there.
 */
#include "settings/gui/TransferDialog.h"

#include "platform/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace ivra {

TransferDialog::TransferDialog(std::function<void()> pump, QWidget* parent)
    : OkButtonDialog(parent), m_pump(std::move(pump))
{
}

TransferDialog::~TransferDialog()
{
    // The override cursor is a stack; m_waitCursor makes sure the one push is popped even if the
    // dialog is destroyed mid-transfer.
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
    }
}

QLayout* TransferDialog::transferRows(const RowTexts& texts)
{
    auto* statusLabel = new QLabel(texts.statusLabel, this);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setObjectName(QStringLiteral("status1125"));
    m_status->setText(str(205));
    statusLabel->setBuddy(m_status);
    if (texts.withDetail) {
        m_detail = new QLabel(this);
        m_detail->setTextFormat(Qt::PlainText);
        m_detail->setFrameShape(QFrame::StyledPanel);
        m_detail->setObjectName(QStringLiteral("status1126"));
        m_detail->setAccessibleName(texts.statusLabel);
    }
    // A bar with its percentage on a row of its own, named by its label, so
    // that it cannot be taken for an empty text box.
    auto* progressLabel = new QLabel(texts.progressName, this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress1124"));
    m_progress->setAccessibleName(texts.progressName);
    m_progress->setFormat(QStringLiteral("%p%"));
    m_progress->setTextVisible(true);
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setMinimumWidth(160);
    // A range of 0 to 1 at value 0 shows 0% rather than a busy bar.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    progressLabel->setBuddy(m_progress);
    m_close = new QPushButton(texts.closeText, this);
    setOkButton(m_close);

    // The grid has no parent; the dialog's layout takes it over when the grid is added.
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(statusLabel, row, 0);
    grid->addWidget(m_status, row, 1, 1, 2);
    if (m_detail) {
        // The second line, when present, sits under the status in columns 1 and 2 and pushes the
        // bar down a row.
        grid->addWidget(m_detail, ++row, 1, 1, 2);
    }
    ++row;
    grid->addWidget(progressLabel, row, 0);
    grid->addWidget(m_progress, row, 1);
    grid->addWidget(m_close, row, 2);
    grid->setColumnStretch(1, 1);
    return grid;
}

void TransferDialog::EnableControls(bool enable)
{
    if (enable) {
        // Clicks and keys given while the transfer ran reach disabled
        // controls now and are lost.
        QCoreApplication::sendPostedEvents();
        // Input is flushed while m_transferring is still true, so keys are swallowed and clicks
        // land on disabled controls.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    m_transferring = !enable;
    enableOwnControls(enable);
    m_close->setEnabled(enable);
}

void TransferDialog::transferStarted(int range)
{
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
    EnableControls(false);
    restartProgress(range);
}

void TransferDialog::transferEnded()
{
    EnableControls(true);
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
}

void TransferDialog::showStatus(int message)
{
    m_status->setText(str(message));
}

void TransferDialog::showStatusText(const QString& status)
{
    m_status->setText(status);
}

void TransferDialog::showDetail(const QString& detail)
{
    if (m_detail) {
        m_detail->setText(detail);
    }
}

void TransferDialog::restartProgress(int range)
{
    // A range of 0 or less becomes 1, since equal bounds would make Qt show a busy bar.
    m_progress->setRange(0, std::max(range, 1));
    m_progress->setValue(0);
}

void TransferDialog::setPosition(int position)
{
    // The hook gets the unclamped position. For example, with range 10 a position of 12 shows 10
    // but passes 12 to the hook.
    m_progress->setValue(std::clamp(position, m_progress->minimum(), m_progress->maximum()));
    if (m_stepHook) {
        m_stepHook(position);
    }
}

void TransferDialog::pump()
{
    if (m_pump) {
        m_pump();
    } else {
        // User input stays queued until EnableControls flushes it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TransferDialog::reject()
{
    // Escape and the close box end the dialog only while no transfer runs.
    if (!m_transferring) {
        OkButtonDialog::reject();
    }
}

void TransferDialog::keyPressEvent(QKeyEvent* event)
{
    if (m_transferring) {
        // Accepting the key stops it reaching OkButtonDialog, so Enter and Escape do nothing
        // during a transfer.
        event->accept();
        return;
    }
    OkButtonDialog::keyPressEvent(event);
}

void TransferDialog::closeEvent(QCloseEvent* event)
{
    if (m_transferring) {
        event->ignore();
        return;
    }
    OkButtonDialog::closeEvent(event);
}

} // namespace ivra
