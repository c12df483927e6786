#pragma once
// The program texts the sequence document and file show, by text number.

#include <QString>

namespace ivra::SeqTexts {

QString text(int number);

// "%d%s": a line number followed by a text, as the file messages are made.
QString lineMessage(int lineNumber, int number);

// The message of a field the file holds but no cell can take: its line and
// its place in the line (from 1), in the words of the other line messages.
QString fieldMessage(int lineNumber, int field);

} // namespace ivra::SeqTexts
