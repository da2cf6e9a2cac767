#pragma once
#include <QColor>
#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QToolButton;

// The frame of a text item: which of its four sides have a line, how wide and in what colour.
class TReportFrameDialog : public QDialog {
    Q_OBJECT
public:
    TReportFrameDialog(int sides, double width, const QColor &color, QWidget *parent = nullptr);
    int Sides() const; // TRptSide bits
    double LineWidth() const;
    QColor Color() const { return m_color; }

private:
    QCheckBox *m_sides[4];
    QDoubleSpinBox *m_width;
    QToolButton *m_colorButton;
    QColor m_color;
};

// Asks for a colour in the colour dialog; false when the user cancelled.
bool ChooseColor(QWidget *parent, QColor &color);
// A small picture of `color` for buttons (a crossed box for none).
QIcon ColorSwatch(const QColor &color);
