/*
 * Provides the frame dialog for an item: which of four sides are drawn, the line width and the
 * color. It also provides the color-picking and swatch helpers the dialog uses. The constructor
 * fills the controls from the given values and keeps the color in m_color, which the color button
 * updates. After the dialog is accepted, Sides() and LineWidth() read the choices back.
 */
#include "ui/reportdesigner/ReportFrameDialog.h"
#include "reportengine/ReportModel.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

bool ChooseColor(QWidget *parent, QColor &color)
{
    // An invalid color starts the picker at black.
    QColorDialog dialog(color.isValid() ? color : QColor(Qt::black), parent);
    dialog.setObjectName(QStringLiteral("dlgColor"));
    dialog.setWindowTitle(QStringLiteral("选择颜色"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // The color changes only on acceptance; the result tells whether it did.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    color = dialog.selectedColor();
    return true;
}

QIcon ColorSwatch(const QColor &color)
{
    // Draws a 14-pixel square with a dark gray border. An invalid color means none and shows white
    // with a diagonal stroke.
    QPixmap swatch(14, 14);
    swatch.fill(color.isValid() ? color : QColor(Qt::white));
    QPainter p(&swatch);
    p.setPen(Qt::darkGray);
    // With a pen, drawRect covers one pixel more than its size, so 13 outlines the full 14-pixel
    // square.
    p.drawRect(0, 0, 13, 13);
    if (!color.isValid())
        p.drawLine(0, 13, 13, 0);
    return QIcon(swatch);
}

TReportFrameDialog::TReportFrameDialog(int sides, double width, const QColor &color, QWidget *parent) : QDialog(parent), m_color(color)
{
    setObjectName(QStringLiteral("dlgFrame"));
    setWindowTitle(QStringLiteral("边框"));
    auto *form = new QFormLayout(this);
    auto *boxes = new QHBoxLayout;
    const QList<std::tuple<TRptSide, const char *, QString>> names{{SideLeft, "chkLeft", QStringLiteral("左")},
                                                                   {SideTop, "chkTop", QStringLiteral("上")},
                                                                   {SideRight, "chkRight", QStringLiteral("右")},
                                                                   {SideBottom, "chkBottom", QStringLiteral("下")}};
    for (int k = 0; k < 4; ++k) {
        const auto &[side, name, caption] = names[k];
        m_sides[k] = new QCheckBox(caption, this);
        m_sides[k]->setObjectName(QString::fromLatin1(name));
        // Box k is checked when the side constant of row k is set in sides.
        m_sides[k]->setChecked(sides & side);
        boxes->addWidget(m_sides[k]);
    }
    form->addRow(QStringLiteral("边框线:"), boxes);
    m_width = new QDoubleSpinBox(this);
    m_width->setObjectName(QStringLiteral("spnWidth"));
    // The spin box clamps values outside 0.05 to 5 mm, including the one passed to setValue below.
    m_width->setRange(0.05, 5);
    m_width->setSingleStep(0.1);
    m_width->setDecimals(2);
    m_width->setSuffix(QStringLiteral(" mm"));
    m_width->setValue(width);
    form->addRow(QStringLiteral("线宽:"), m_width);
    m_colorButton = new QToolButton(this);
    m_colorButton->setObjectName(QStringLiteral("btnColor"));
    m_colorButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto showColor = [this] {
        m_colorButton->setIcon(ColorSwatch(m_color));
        m_colorButton->setText(m_color.name());
    };
    showColor();
    // The click handler holds its own copy of showColor, so after each accepted choice the button
    // shows the new swatch and name.
    connect(m_colorButton, &QToolButton::clicked, this, [this, showColor] {
        if (ChooseColor(this, m_color))
            showColor();
    });
    form->addRow(QStringLiteral("颜色:"), m_colorButton);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

int TReportFrameDialog::Sides() const
{
    int sides = 0;
    // Sets bit k for box k in the left, top, right, bottom order of the boxes. For example, left
    // and bottom checked give 1 | 8 = 9.
    for (int k = 0; k < 4; ++k)
        if (m_sides[k]->isChecked())
            sides |= 1 << k; // left, top, right, bottom as the side bits run
    return sides;
}

double TReportFrameDialog::LineWidth() const { return m_width->value(); }
