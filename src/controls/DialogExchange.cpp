/*
 * Reads and writes numbers in line edits. Each read passes the text to NumericEntry, which returns
 * either a value or a message. On a message, fail shows it through the Notifier and puts the focus
 * and a full selection on the box so that the user can retype at once; the caller's value is then
 * left untouched. Writes format the value with the number formatter.
 */
#include "controls/DialogExchange.h"

#include "controls/NumericEntry.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <QLineEdit>

#include <cfloat>

namespace ivra {

void DialogExchange::fail(QLineEdit* edit, const QString& message)
{
    Notifier::instance().warning(message);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

bool DialogExchange::readInt(QLineEdit* edit, int& value)
{
    const NumericEntry::IntResult r = NumericEntry::readInt(edit->text());
    if (!r.value) {
        fail(edit, r.message);
        return false;
    }
    value = *r.value;
    return true;
}

bool DialogExchange::readInt(QLineEdit* edit, int& value, int minimum, int maximum)
{
    const NumericEntry::IntResult r = NumericEntry::readInt(edit->text(), minimum, maximum);
    if (!r.value) {
        fail(edit, r.message);
        return false;
    }
    value = *r.value;
    return true;
}

bool DialogExchange::readReal(QLineEdit* edit, double& value)
{
    const NumericEntry::RealResult r = NumericEntry::readReal(edit->text());
    if (!r.value) {
        fail(edit, r.message);
        return false;
    }
    value = *r.value;
    return true;
}

bool DialogExchange::readReal(QLineEdit* edit, double& value, double minimum, double maximum)
{
    const NumericEntry::RealResult r = NumericEntry::readReal(edit->text(), minimum, maximum);
    if (!r.value) {
        fail(edit, r.message);
        return false;
    }
    value = *r.value;
    return true;
}

void DialogExchange::writeInt(QLineEdit* edit, int value)
{
    edit->setText(num::sprintf("%d", value));
}

void DialogExchange::writeReal(QLineEdit* edit, double value)
{
    // %g with DBL_DIG significant digits drops trailing zeros, so 0.1 shows as "0.1" rather than a
    // long expansion.
    edit->setText(num::format("%.*g", {DBL_DIG, value}));
}

void DialogExchange::writeReal(QLineEdit* edit, double value, const char* fmt)
{
    // The caller's format is applied to the single value; for example, "%.3f" turns 2.5 into
    // "2.500".
    edit->setText(num::format(fmt, {value}));
}

} // namespace ivra
