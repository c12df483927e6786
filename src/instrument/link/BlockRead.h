#pragma once
// Reading an IEEE 488.2 definite-length block: "#", a digit n (1 to 9), n
// digits giving the byte count, the bytes themselves, then the reply's
// terminator (LF, CR LF, or nothing when the transport marks the end of the
// message). The bytes may hold any value, LF and CR included, so a block is
// read by its length, never up to a terminator.

#include <QString>

#include <functional>

namespace ivra {

class BlockRead {
public:
    enum class Result {
        Complete,   // the whole block is in the buffer
        LinkFailed, // the transport failed; it keeps its own error
        Malformed,  // no valid header, or more than a terminator after the block
        Short,      // the reply ended before the block's length
        TooLarge,   // the block does not fit into the buffer
    };

    struct Outcome {
        Result result = Result::Malformed;
        int received = 0; // bytes stored: header and data, never the terminator
        int expected = 0; // the block's declared length (header and data); 0 when unknown
        bool complete() const { return result == Result::Complete; }
        // The line a transport shows below its read-failure text (empty for
        // Complete and LinkFailed).
        QString detail() const;
    };

    // Reads the next piece of the reply into data, at most count bytes; got is
    // what came, end tells whether the reply ended with it. False when the
    // transport failed.
    using ReadSome = std::function<bool(char* data, int count, int& got, bool& end)>;

    // Reads one whole block into buffer (room for length bytes), then its
    // terminator.
    static Outcome read(const ReadSome& readSome, char* buffer, int length);

    // Checks a reply that a transport read in one piece. With sizeKnown the
    // reply is size bytes: a whole block followed by nothing but CR or LF.
    // Without it (a library that does not say how much came) size is the
    // buffer's room and only the header and the block's fit are checked.
    static Outcome check(const char* data, int size, bool sizeKnown = true);
};

} // namespace ivra
