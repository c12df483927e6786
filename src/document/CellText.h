#pragma once
// The text of one step cell. Plain ASCII of up to 15 characters (every number
// and flag a sequence holds) lives in the cell itself; a longer text or one
// with other characters (a waveform name, a hand-typed text) is held by a
// QString on the heap. A 1024-step sequence so reads and writes without an
// allocation per cell.
//
// An inline text may also carry a form mark: a small number that the sequence
// file gives a text it has checked to be in a column's form, so that the next
// save need not check it again. The mark depends on the text alone; copies keep
// it and every assignment drops it.

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstring>

namespace ivra {

class CellText {
public:
    static constexpr int InlineCapacity = 15;
    static constexpr unsigned MaxFormMark = 14;

    CellText() noexcept { m_bytes[TagByte] = 0; }
    CellText(const CellText& other) { copyFrom(other); }
    CellText(CellText&& other) noexcept
    {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        other.m_bytes[TagByte] = 0;
    }
    CellText& operator=(const CellText& other);
    CellText& operator=(CellText&& other) noexcept;
    ~CellText() { release(); }

    explicit CellText(QStringView text) : CellText() { assign(text); }

    void assign(QStringView text)
    {
        const qsizetype n = text.size();
        if (n <= InlineCapacity && isInline()) {
            const char16_t* chars = text.utf16();
            char16_t high = 0;
            for (qsizetype i = 0; i < n; ++i) {
                high |= chars[i];
                m_bytes[i] = static_cast<unsigned char>(chars[i]);
            }
            if (high < 0x80) {
                m_bytes[TagByte] = static_cast<unsigned char>(n);
                return;
            }
        }
        assignSlow(text);
    }
    void assign(const QString& text); // a text kept on the heap shares the QString
    void assign(QLatin1StringView text);
    void assign(const CellText& text) { *this = text; }
    void clear() noexcept
    {
        release();
        m_bytes[TagByte] = 0;
    }

    bool isEmpty() const { return isInline() ? inlineSize() == 0 : heap().isEmpty(); }
    qsizetype size() const { return isInline() ? inlineSize() : heap().size(); }
    // True when the text is the one character c ("1", "0" of a flag).
    bool isChar(char c) const { return isInline() && inlineSize() == 1 && m_bytes[0] == static_cast<unsigned char>(c); }
    QString toString() const;
    // Gives target the text; a target that already reads the same is left as it
    // is, so that copying unchanged cells again makes no new texts.
    void copyTo(QString& target) const;

    // True when the text is held in the cell: it is then ASCII, and its bytes
    // are its CP932 and Latin-1 forms alike.
    bool isInline() const { return m_bytes[TagByte] != HeapTag; }
    QByteArrayView inlineBytes() const
    {
        return {reinterpret_cast<const char*>(m_bytes), isInline() ? inlineSize() : 0};
    }
    QLatin1StringView inlineText() const
    {
        return QLatin1StringView(reinterpret_cast<const char*>(m_bytes), isInline() ? inlineSize() : 0);
    }

    // The form mark of an inline text (0: none; a heap text has none).
    unsigned formMark() const { return isInline() ? m_bytes[TagByte] >> 4 : 0; }
    // Marks an inline text; a mark above MaxFormMark or a heap text is left unmarked.
    void setFormMark(unsigned mark)
    {
        if (isInline() && mark <= MaxFormMark) {
            m_bytes[TagByte] = static_cast<unsigned char>(inlineSize() | (mark << 4));
        }
    }

    // The text as UTF-16. The object holds the characters of an inline text;
    // a heap text is viewed where it lies, so the view lasts as long as the
    // object and the cell both stay unchanged.
    class Wide {
    public:
        QStringView view() const& { return m_heap ? QStringView(m_heap, m_size) : QStringView(m_chars, m_size); }
        operator QStringView() const& { return view(); } // NOLINT(google-explicit-constructor)
        // A view of a temporary would dangle.
        QStringView view() const&& = delete;
        operator QStringView() const&& = delete;

    private:
        friend class CellText;
        char16_t m_chars[InlineCapacity]; // the first m_size set for an inline text
        const char16_t* m_heap = nullptr;
        qsizetype m_size = 0;
    };
    Wide wide() const;

    // Same text (form marks aside).
    bool operator==(const CellText& other) const;
    bool operator==(QStringView text) const;

private:
    // Byte 15 holds an inline text's length in its low four bits and its form
    // mark in the high four, or HeapTag (a mark of 15 is never set).
    static constexpr int TagByte = 15;
    static constexpr unsigned char HeapTag = 0xFF;

    qsizetype inlineSize() const { return m_bytes[TagByte] & 0x0F; }
    const QString& heap() const
    {
        const QString* p = nullptr;
        std::memcpy(&p, m_bytes, sizeof p);
        return *p;
    }
    void assignSlow(QStringView text);
    void setHeap(QString text);
    // Frees a heap text and leaves the cell empty.
    void release() noexcept
    {
        if (!isInline()) {
            releaseHeap();
            m_bytes[TagByte] = 0;
        }
    }
    void releaseHeap() noexcept;
    void copyFrom(const CellText& other);

    // Bytes 0-14 the inline text, or bytes 0-7 the owned QString*; byte 15 the tag.
    alignas(8) unsigned char m_bytes[16];
};

} // namespace ivra
