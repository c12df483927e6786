#pragma once
// The tick-count dialog ("目盛本数"): how many grid lines a graph draws along
// each axis (1 to 100) and whether they are dotted. The X group's count and
// flag govern the horizontal lines, the Y group's the vertical lines. Enter in
// an edit box does not close it; OK closes only when the OK button has the
// focus and both counts are in range.

#include "controls/OkButtonDialog.h"

class QCheckBox;

namespace ivra {

class CEditTips;

class CGridScale : public OkButtonDialog {
    Q_OBJECT
public:
    explicit CGridScale(QWidget* parent = nullptr);

    // In before exec, out after OK.
    int m_nCountX = 0;
    int m_nCountY = 0;
    int m_bDotX = 0;
    int m_bDotY = 0;

    int exec() override;

    CEditTips* editX() const { return m_editX; }
    CEditTips* editY() const { return m_editY; }
    QCheckBox* dotX() const { return m_checkX; }
    QCheckBox* dotY() const { return m_checkY; }

protected:
    void okRequested(bool okHasFocus) override;

private:
    // Reads (save true) or shows the members; false when a count is out of range.
    bool DoDataExchange(bool save);
    QWidget* makeGroup(const QString& title, const QString& label, CEditTips*& edit, QCheckBox*& check,
                       const QString& checkText, const QString& editName);

    CEditTips* m_editX = nullptr;
    CEditTips* m_editY = nullptr;
    QCheckBox* m_checkX = nullptr;
    QCheckBox* m_checkY = nullptr;
};

} // namespace ivra
