#pragma once
// The graph view's scale dialog ("スケール"): time and value range with their
// automatic flags, grid-line counts and dotted styles, and the step and width
// of the time-window scrolling; each edit has an up-down control beside it.
// The keyboard follows OkButtonDialog: OK runs only from the OK button (Enter
// in an edit box does not close the dialog) and reads and checks the values
// first.

#include "controls/OkButtonDialog.h"
#include "views/GraphScaleValues.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace ivra {
class UpDownButtons;
}

namespace ivra::views {

class CGraphScaleDlg final : public OkButtonDialog {
public:
    explicit CGraphScaleDlg(const GraphScaleValues& values, QWidget* parent = nullptr);

    // The values the dialog closed with (the values passed in until OK).
    GraphScaleValues values() const { return m_values; }

    // The OK button's command: reads and checks the edits; a failure shows
    // its message, puts the focus on the edit it concerns and keeps the
    // dialog open.
    void OnOK();

    QLineEdit* edit(GraphScaleValues::Field field) const { return m_edits[field]; }
    UpDownButtons* upDown(GraphScaleValues::Field field) const { return m_upDowns[field]; }
    QLineEdit* timeMaxEdit() const { return edit(GraphScaleValues::TimeMax); }
    QLineEdit* timeMinEdit() const { return edit(GraphScaleValues::TimeMin); }
    QLineEdit* valueMaxEdit() const { return edit(GraphScaleValues::ValueMax); }
    QLineEdit* valueMinEdit() const { return edit(GraphScaleValues::ValueMin); }
    QLineEdit* xTicksEdit() const { return edit(GraphScaleValues::XTicks); }
    QLineEdit* yTicksEdit() const { return edit(GraphScaleValues::YTicks); }
    QCheckBox* autoTimeMaxCheck() const { return m_autoTimeMax; }
    QCheckBox* autoValueMaxCheck() const { return m_autoValueMax; }

protected:
    void okRequested(bool okHasFocus) override;

private:
    GraphScaleValues m_values;
    std::array<QLineEdit*, GraphScaleValues::FieldCount> m_edits{};
    std::array<UpDownButtons*, GraphScaleValues::FieldCount> m_upDowns{};
    QCheckBox* m_autoTimeMax;
    QCheckBox* m_autoValueMax;
    QCheckBox* m_autoValueMin;
    QCheckBox* m_xDotted;
    QCheckBox* m_yDotted;
};

} // namespace ivra::views
