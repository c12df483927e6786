/*
 * Parses IEEE 488.2 definite-length blocks in two ways. read pulls a reply piece by piece through
 * ReadSome into the caller's buffer, and check tests a reply that already arrived whole. Both find
 * the header length first, then the declared total. read fills in stages: two bytes, the full
 * header, the whole block, then up to two terminator bytes. At each stage it stops early with
 * Short, TooLarge or Malformed. In read, a transport failure overrides whatever result was being
 * reported.
 */
#include "instrument/link/BlockRead.h"

#include "instrument/link/LinkTexts.h"

#include <limits>

namespace ivra {

namespace {

constexpr int kNoHeader = -1;
constexpr int kHeaderIncomplete = 0;

// The length of the header at data: kHeaderIncomplete when size is too short
// to tell, kNoHeader when the bytes cannot start a definite-length block.
int headerLength(const char* data, int size)
{
    if (size < 1) {
        return kHeaderIncomplete;
    }
    if (data[0] != '#') {
        return kNoHeader;
    }
    if (size < 2) {
        return kHeaderIncomplete;
    }
    if (data[1] < '1' || data[1] > '9') {
        return kNoHeader; // "#0" (indefinite length) is not a definite-length block
    }
    // For example, "#3" means a five-byte header: '#', '3' and three count digits.
    return 2 + (data[1] - '0');
}

// Header and data length declared by a complete header; -1 when a length
// character is not a digit.
qint64 declaredLength(const char* data, int header)
{
    qint64 count = 0;
    for (int i = 2; i < header; ++i) {
        if (data[i] < '0' || data[i] > '9') {
            return -1;
        }
        // For example, the header "#3012" gives count 12 and total 5 + 12 = 17. At most nine
        // digits are summed, so the count fits in qint64.
        count = count * 10 + (data[i] - '0');
    }
    return header + count;
}

bool onlyTerminator(const char* data, int size)
{
    // Empty input counts as only terminator.
    for (int i = 0; i < size; ++i) {
        if (data[i] != '\r' && data[i] != '\n') {
            return false;
        }
    }
    return true;
}

int clampToInt(qint64 value)
{
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

} // namespace

QString BlockRead::Outcome::detail() const
{
    switch (result) {
    case Result::Malformed:
        return linktext::blockMalformed();
    case Result::Short:
        return linktext::blockShort(received, expected);
    case Result::TooLarge:
        return linktext::blockTooLarge(expected);
    case Result::Complete:
    case Result::LinkFailed:
        break;
    }
    return QString();
}

BlockRead::Outcome BlockRead::read(const ReadSome& readSome, char* buffer, int length)
{
    Outcome o;
    bool ended = false;
    bool linkOk = true;
    // Reads into buffer until `want` bytes are there or the reply ends.
    const auto fill = [&](int want) {
        // Stops on a link failure, at the end of the reply, or when want bytes are in. A zero-byte
        // read counts as the end, so a silent transport cannot loop forever.
        while (linkOk && !ended && o.received < want) {
            int got = 0;
            bool end = false;
            if (!readSome(buffer + o.received, want - o.received, got, end)) {
                linkOk = false;
                break;
            }
            // got is clamped so received never passes want.
            got = qBound(0, got, want - o.received);
            o.received += got;
            ended = end || got == 0;
        }
        return linkOk;
    };
    const auto fail = [&](Result r) {
        o.result = linkOk ? r : Result::LinkFailed;
        return o;
    };

    // A buffer of fewer than two bytes cannot hold even "#n".
    if (length < 2) {
        return fail(Result::TooLarge);
    }
    // fill stops short without failing when the reply ends, so one byte here leaves headerLength
    // incomplete and the result Short.
    if (!fill(2)) {
        return fail(Result::LinkFailed);
    }
    int header = headerLength(buffer, o.received);
    if (header == kNoHeader) {
        return fail(Result::Malformed);
    }
    if (header == kHeaderIncomplete) {
        return fail(Result::Short);
    }
    if (header > length) {
        return fail(Result::TooLarge);
    }
    if (!fill(header)) {
        return fail(Result::LinkFailed);
    }
    // The reply ended among the count digits.
    if (o.received < header) {
        return fail(Result::Short);
    }
    const qint64 total = declaredLength(buffer, header);
    if (total < 0) {
        return fail(Result::Malformed);
    }
    // expected is set before the size test so that detail can report the declared length with
    // TooLarge.
    o.expected = clampToInt(total);
    if (total > length) {
        return fail(Result::TooLarge);
    }
    // The data is read by count, so CR and LF bytes inside it are taken as data.
    if (!fill(o.expected)) {
        return fail(Result::LinkFailed);
    }
    if (o.received < o.expected) {
        return fail(Result::Short);
    }

    // The terminator: LF or CR LF, unless the transport marked the end.
    char terminator[2] = {};
    int have = 0;
    // Reads at most two bytes and stops after an LF or at the end of the reply. "\n" takes one
    // byte, "\r\n" takes two, and a reply already ended reads none and passes.
    while (!ended && have < 2 && (have == 0 || terminator[have - 1] != '\n')) {
        int got = 0;
        bool end = false;
        if (!readSome(terminator + have, 2 - have, got, end)) {
            return fail(Result::LinkFailed);
        }
        have += qBound(0, got, 2 - have);
        ended = end || got == 0;
    }
    // Every byte must be CR or LF, and with two bytes the second must be LF, so "\r\r" or "\nX" is
    // Malformed.
    if (!onlyTerminator(terminator, have) || (have == 2 && terminator[1] != '\n')) {
        return fail(Result::Malformed);
    }
    o.result = Result::Complete;
    return o;
}

// Does no I/O. For a Short or TooLarge reply, received is size, the bytes actually there. Without
// sizeKnown, a block that does not fit can only mean the buffer was too small, so it reports
// TooLarge.
BlockRead::Outcome BlockRead::check(const char* data, int size, bool sizeKnown)
{
    Outcome o;
    const int header = headerLength(data, size);
    if (header == kNoHeader) {
        o.result = Result::Malformed;
        return o;
    }
    if (header == kHeaderIncomplete || header > size) {
        o.received = size;
        o.result = sizeKnown ? Result::Short : Result::TooLarge;
        return o;
    }
    const qint64 total = declaredLength(data, header);
    if (total < 0) {
        o.result = Result::Malformed;
        return o;
    }
    o.expected = clampToInt(total);
    if (total > size) {
        o.received = size;
        o.result = sizeKnown ? Result::Short : Result::TooLarge;
        return o;
    }
    // received counts header and data only; any terminator after it is not counted.
    o.received = o.expected;
    if (sizeKnown && !onlyTerminator(data + o.expected, size - o.expected)) {
        o.result = Result::Malformed;
        return o;
    }
    o.result = Result::Complete;
    return o;
}

} // namespace ivra
