#pragma once
// The up-down control beside a numeric edit box: two arrow buttons that step
// the box's integer by one within a range (a text that is no number counts
// as 0). They take no focus; each has an accessible name. A dialog can take
// the steps itself.

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace ivra {

class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    UpDownButtons(QLineEdit* edit, int minimum, int maximum, const QString& upName, const QString& downName,
                  QWidget* parent = nullptr);

    // Steps the box's integer, or hands the step to the handler when one is set.
    void step(int delta);
    // A handler that takes every step instead (for boxes whose steps do more
    // than count); an empty one restores the counting.
    void setStepHandler(std::function<void(int delta)> handler) { m_handler = std::move(handler); }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

private:
    QLineEdit* m_edit;
    int m_minimum;
    int m_maximum;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    std::function<void(int)> m_handler;
};

} // namespace ivra
