#pragma once
// The graph view's scale dialog ("スケール"): time and value range with their
// automatic flags, grid-line counts and dotted styles, and the step and width
// of the time-window scrolling. The keyboard follows OkButtonDialog: OK runs
// only from the OK button (Enter in an edit box does not close the dialog) and
// checks the values first.

#include "controls/OkButtonDialog.h"
#include "views/GraphScaleValues.h"

class QCheckBox;
class QLineEdit;

namespace ivra::views {

class CGraphScaleDlg final : public OkButtonDialog {
public:
    explicit CGraphScaleDlg(const GraphScaleValues& values, QWidget* parent = nullptr);

    GraphScaleValues values() const;

    // The OK button's command: checks and closes when the values pass.
    void OnOK();

    QLineEdit* timeMaxEdit() const { return m_timeMax; }
    QLineEdit* timeMinEdit() const { return m_timeMin; }
    QLineEdit* valueMaxEdit() const { return m_valueMax; }
    QLineEdit* valueMinEdit() const { return m_valueMin; }
    QLineEdit* xTicksEdit() const { return m_xTicks; }
    QLineEdit* yTicksEdit() const { return m_yTicks; }
    QCheckBox* autoTimeMaxCheck() const { return m_autoTimeMax; }
    QCheckBox* autoValueMaxCheck() const { return m_autoValueMax; }

protected:
    void okRequested(bool okHasFocus) override;

private:
    QLineEdit* m_timeMax;
    QLineEdit* m_timeMin;
    QLineEdit* m_valueMax;
    QLineEdit* m_valueMin;
    QLineEdit* m_xTicks;
    QLineEdit* m_yTicks;
    QLineEdit* m_scrollStep;
    QLineEdit* m_scrollWidth;
    QCheckBox* m_autoTimeMax;
    QCheckBox* m_autoValueMax;
    QCheckBox* m_autoValueMin;
    QCheckBox* m_xDotted;
    QCheckBox* m_yDotted;
};

} // namespace ivra::views
