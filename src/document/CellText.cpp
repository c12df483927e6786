/*
 * Implements the out-of-line parts of CellText: assignment that picks between the 15-byte inline
 * form and an owned heap QString, copy and move that duplicate or hand over that ownership, and
 * conversions and comparisons that accept either form. An assignment that leaves the heap form
 * frees the old string with release before writing the new one. toString returns shared texts for
 * single characters and two-digit numbers, so flag and small-number cells need no new allocation.
 */
#include "document/CellText.h"

#include <algorithm>
#include <vector>

namespace ivra {

namespace {

// True only for at most 15 characters, each below 0x80, so that one byte per character holds them
// and reads back unchanged as Latin-1. For a char source a byte above 0x7F also fails, whether
// char is signed (it widens to a huge value) or unsigned.
template <typename Char> bool fitsInline(const Char* text, qsizetype size)
{
    if (size > CellText::InlineCapacity) {
        return false;
    }
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

CellText& CellText::operator=(const CellText& other)
{
    if (this != &other) {
        release();
        copyFrom(other);
    }
    return *this;
}

CellText& CellText::operator=(CellText&& other) noexcept
{
    if (this != &other) {
        release();
        // Copying all 16 bytes carries either the inline text with its tag and form mark, or the
        // heap pointer. Setting the source's tag to 0 turns it into an empty inline cell, so its
        // destructor does not free the pointer this cell now owns.
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        other.m_bytes[TagByte] = 0;
    }
    return *this;
}

void CellText::copyFrom(const CellText& other)
{
    // An inline text is copied byte for byte, form mark included. A heap text gets a QString of
    // its own through setHeap.
    if (other.isInline()) {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    } else {
        // Until setHeap stores the pointer, the cell reads as a valid empty inline text.
        m_bytes[TagByte] = 0;
        setHeap(other.heap());
    }
}

void CellText::releaseHeap() noexcept
{
    delete &heap();
}

void CellText::setHeap(QString text)
{
    // The pointer is stored in bytes 0-7 (the array is 8-aligned) and the tag becomes HeapTag. The
    // cell owns this QString until releaseHeap deletes it.
    const QString* p = new QString(std::move(text));
    std::memcpy(m_bytes, &p, sizeof p);
    m_bytes[TagByte] = HeapTag;
}

// Reached when the inline fast path of assign(QStringView) could not finish: the text is longer
// than 15, has a character at or above 0x80, or the cell holds a heap string. For example, a heap
// cell given "12.500" goes back inline, and a 20-character name goes to the heap.
void CellText::assignSlow(QStringView text)
{
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    if (fitsInline(chars, n)) {
        release();
        for (qsizetype i = 0; i < n; ++i) {
            m_bytes[i] = static_cast<unsigned char>(chars[i]);
        }
        m_bytes[TagByte] = static_cast<unsigned char>(n);
        return;
    }
    QString copy = text.toString(); // text may view this cell's own heap string
    release();
    setHeap(std::move(copy));
}

void CellText::assign(const QString& text)
{
    if (fitsInline(text.utf16(), text.size())) {
        assign(QStringView(text));
        return;
    }
    QString shared = text; // text may be this cell's own heap string
    release();
    setHeap(std::move(shared));
}

void CellText::assign(QLatin1StringView text)
{
    if (fitsInline(text.data(), text.size())) {
        release();
        std::memmove(m_bytes, text.data(), static_cast<size_t>(text.size())); // text may be this cell's own
        m_bytes[TagByte] = static_cast<unsigned char>(text.size());
        return;
    }
    release();
    setHeap(QString(text));
}

namespace {

// One shared text for each one-character text and each two-digit number
// (flags, the waveform, phase and program numbers), so that reading them
// makes no new text.
const QString* sharedShortText(const unsigned char* chars, qsizetype size)
{
    // Built once, on first use. Entries 0-127 hold each ASCII character and 128-227 hold "00" to
    // "99", so "07" maps to 128 + 0*10 + 7 = 135.
    static const std::vector<QString> texts = [] {
        std::vector<QString> t(128 + 100);
        for (int c = 0; c < 128; ++c) {
            t[static_cast<size_t>(c)] = QString(QChar(c));
        }
        for (int n = 0; n < 100; ++n) {
            const char digits[2] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
            t[static_cast<size_t>(128 + n)] = QString::fromLatin1(digits, 2);
        }
        return t;
    }();
    const auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    // An inline byte is always below 0x80, so it indexes the character part of the table.
    if (size == 1) {
        return &texts[chars[0]];
    }
    if (size == 2 && digit(chars[0]) && digit(chars[1])) {
        return &texts[static_cast<size_t>(128 + (chars[0] - '0') * 10 + (chars[1] - '0'))];
    }
    return nullptr;
}

} // namespace

QString CellText::toString() const
{
    if (!isInline()) {
        return heap();
    }
    // An empty inline cell gives a null QString.
    if (inlineSize() == 0) {
        return {};
    }
    if (const QString* shared = sharedShortText(m_bytes, inlineSize())) {
        return *shared;
    }
    // Any other inline text is ASCII, so decoding it as Latin-1 gives the same characters.
    return QString::fromLatin1(reinterpret_cast<const char*>(m_bytes), inlineSize());
}

// Each inline byte is compared with the target's UTF-16 unit without building a QString, and the
// target is assigned only on a difference. A target of "1.000" copied from a cell of "1.000" keeps
// its existing data.
void CellText::copyTo(QString& target) const
{
    if (!isInline()) {
        if (target != heap()) {
            target = heap();
        }
        return;
    }
    const qsizetype n = inlineSize();
    bool same = target.size() == n;
    const char16_t* chars = reinterpret_cast<const char16_t*>(target.constData());
    for (qsizetype i = 0; same && i < n; ++i) {
        same = chars[i] == m_bytes[i];
    }
    if (!same) {
        target = toString();
    }
}

CellText::Wide CellText::wide() const
{
    Wide w;
    if (isInline()) {
        w.m_size = inlineSize();
        std::copy(m_bytes, m_bytes + w.m_size, w.m_chars);
    } else {
        w.m_heap = reinterpret_cast<const char16_t*>(heap().utf16());
        w.m_size = heap().size();
    }
    return w;
}

bool CellText::operator==(const CellText& other) const
{
    // Only length and text bytes are compared, not the tag byte, so two texts that differ only in
    // their form marks are equal. Mixed or heap cases compare as UTF-16.
    if (isInline() && other.isInline()) {
        return inlineSize() == other.inlineSize() &&
               std::memcmp(m_bytes, other.m_bytes, static_cast<size_t>(inlineSize())) == 0;
    }
    const Wide a = wide();
    const Wide b = other.wide();
    return a.view() == b.view();
}

bool CellText::operator==(QStringView text) const
{
    const Wide w = wide();
    return w.view() == text;
}

} // namespace ivra
