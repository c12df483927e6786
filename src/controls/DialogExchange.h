#pragma once
// Data exchange between edit boxes and values with the dialog framework's
// checks: a text that is no number, or a value outside its range, shows the
// prompt through the Notifier, puts the focus on the box with its text
// selected and makes the exchange fail.

#include <QString>

class QLineEdit;

namespace ivra {

class DialogExchange {
public:
    static bool readInt(QLineEdit* edit, int& value);
    static bool readInt(QLineEdit* edit, int& value, int minimum, int maximum);
    static bool readReal(QLineEdit* edit, double& value);
    static bool readReal(QLineEdit* edit, double& value, double minimum, double maximum);

    static void writeInt(QLineEdit* edit, int value);
    // Reals as the framework shows them: "%.15g".
    static void writeReal(QLineEdit* edit, double value);
    // Reals in a fixed format such as "%.3f".
    static void writeReal(QLineEdit* edit, double value, const char* fmt);

private:
    static void fail(QLineEdit* edit, const QString& message);
};

} // namespace ivra
