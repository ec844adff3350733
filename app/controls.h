#pragma once

// The order window's own kinds of control, for what its users rely on and Qt's controls do
// otherwise: fields that select their text when entered from the keyboard, a spin field that lets
// any allowed text stand until it is left, and radio groups in which only the selected button is
// a tab stop.

#include <QLineEdit>
#include <QRadioButton>

class QToolButton;

// Selects its whole text when it gets the focus from the keyboard or the program, so that typing
// replaces the value, and reports every typed character before it is handled.
class OrderLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    // Enter arrives as '\r'. The field still handles the key afterwards.
    void characterTyped(QChar character);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A whole number with up and down buttons. Unlike QSpinBox it keeps whatever is typed from the
// allowed characters, even out of the limits, until the field is left: the calculation reads the
// text as typed. Leaving the field or stepping brings a whole number back within the limits.
class SpinField : public OrderLineEdit
{
    Q_OBJECT

public:
    explicit SpinField(QWidget *parent = nullptr);

    // The whole number the text holds, or the lowest limit when it holds none; not limited.
    int value() const;
    // Adds `steps` to value() and writes the result, brought within the limits.
    void stepBy(int steps);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void stepFromButton(int steps);

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

// A radio button whose group keeps one tab stop, the selected button of its box; the arrow keys
// walk the focusable controls of the box, selecting a button they reach. An accelerator letter
// whose tail would hide the underline ("J") is underlined below the tail.
class GroupRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit GroupRadioButton(const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void moveInBox(bool forward);
    void syncTabStops();
};
