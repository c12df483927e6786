#pragma once
// The program texts the sequence document and file show, by text number.

#include <QString>

namespace ivra::SeqTexts {

QString text(int number);

// "%d%s": a line number followed by a text, as the file messages are made.
QString lineMessage(int lineNumber, int number);

} // namespace ivra::SeqTexts
