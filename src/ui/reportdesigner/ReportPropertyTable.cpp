/*
 * Builds a two-column table of one object's properties and turns the user's edits into `edited`
 * signals that carry name and value pairs. Fill clears the table, adds one row per property and
 * finishes; while it runs, m_filling makes the table ignore its own cellChanged signals. Each row
 * stores its value and kind in m_values and m_kinds, keyed by property name. The editors read
 * these when they open dialogs or check whether anything changed. The table never updates the
 * stored values after an edit; it only reports the edit.
 */
#include "ui/reportdesigner/ReportPropertyTable.h"
#include "app/Prompter.h"
#include "reportengine/ReportValue.h"
#include "ui/reportdesigner/ReportFrameDialog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {
using TKind = TRptItemProp::Type; // the same kinds for items, bands and the page

// What the choices of the alignment lists read as; other choices show as they are stored.
QString choiceCaption(const QString &property, const QString &choice)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("HAlign/left"), QStringLiteral("左对齐")},    {QStringLiteral("HAlign/center"), QStringLiteral("居中")},
        {QStringLiteral("HAlign/right"), QStringLiteral("右对齐")},   {QStringLiteral("HAlign/block"), QStringLiteral("两端对齐")},
        {QStringLiteral("VAlign/top"), QStringLiteral("顶端对齐")},   {QStringLiteral("VAlign/center"), QStringLiteral("垂直居中")},
        {QStringLiteral("VAlign/bottom"), QStringLiteral("底端对齐")}};
    // Keys join the property name and the stored choice, as "HAlign/left"; a pair not listed shows
    // the stored choice itself.
    return captions.value(property + u'/' + choice, choice);
}

QString sidesText(int sides)
{
    if (!sides)
        return QStringLiteral("无");
    QStringList names;
    const QStringList all{QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"), QStringLiteral("下")};
    // Bits 0 to 3 stand for left, top, right and bottom, in that order, and the names are joined
    // with nothing between them. Sides 5 (bits 0 and 2) gives the left and right names; 0 gives
    // the none caption.
    for (int k = 0; k < 4; ++k)
        if (sides & (1 << k))
            names << all[k];
    return names.join(QString());
}
} // namespace

TReportPropertyTable::TReportPropertyTable(QWidget *parent) : QTableWidget(0, 2, parent)
{
    setObjectName(QStringLiteral("tblProps"));
    setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    connect(this, &QTableWidget::cellChanged, this, &TReportPropertyTable::cellEdited);
}

QList<std::pair<QString, QString>> TReportPropertyTable::FormatExamples()
{
    TRptValue number = TRptValue::OfNumber(1234.5);
    TRptValue share = TRptValue::OfNumber(0.125);
    TRptValue day;
    day.Kind = TRptValue::Date;
    day.When = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    // The first entry is the empty format, shown with the no-format caption.
    QList<std::pair<QString, QString>> examples{{QString(), QStringLiteral("(不设格式)")}};
    for (const QString &f : {QStringLiteral(",0.00"), QStringLiteral("0"), QStringLiteral("0.00")})
        examples.append({f, number.ToText(f)});
    // The percent format is shown with 0.125 instead of 1234.5.
    examples.append({QStringLiteral("0.00%"), share.ToText(QStringLiteral("0.00%"))});
    for (const QString &f : {QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy年m月d日")})
        examples.append({f, day.ToText(f)});
    return examples;
}

void TReportPropertyTable::clearRows()
{
    // Set before the rows are removed, so cellChanged from removing and adding items is ignored
    // until finishFill clears it.
    m_filling = true;
    setRowCount(0);
    m_values.clear();
    m_kinds.clear();
}

void TReportPropertyTable::finishFill()
{
    resizeColumnToContents(0);
    m_filling = false;
}

void TReportPropertyTable::addRow(const TRow &row)
{
    // A second row with the same name replaces the stored value and kind, but it still adds a
    // table row.
    m_values.insert(row.Name, row.Value);
    m_kinds.insert(row.Name, row.Kind);
    const int at = rowCount();
    insertRow(at);
    auto *name = new QTableWidgetItem(row.Caption);
    // Name cells are enabled but can be neither selected nor edited. The property name kept in
    // UserRole is what cellEdited reads back.
    name->setFlags(Qt::ItemIsEnabled);
    name->setData(Qt::UserRole, row.Name);
    name->setToolTip(row.Name);
    setItem(at, 0, name);
    if (QWidget *editor = editorFor(row)) {
        // The widget's cell still gets a non-editable item, so typing cannot change any text
        // hidden under the widget.
        auto *cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        setItem(at, 1, cell);
        setCellWidget(at, 1, editor);
    } else {
        // Plain cells keep the default flags, so they are edited in place, and cellEdited checks
        // the result.
        setItem(at, 1, new QTableWidgetItem(row.Value.toString()));
    }
}

QWidget *TReportPropertyTable::editorFor(const TRow &row)
{
    // Names are checked before kinds, so these three properties get their own editors whatever
    // their kind. The font caption includes FontSize only when that row was added earlier, because
    // m_values fills row by row.
    if (row.Name == QStringLiteral("FontFamily"))
        return dialogButton(QStringLiteral("btnFont"),
                            QStringLiteral("%1, %2磅").arg(row.Value.toString(), m_values.value(QStringLiteral("FontSize")).toString()),
                            [this] { chooseFont(); });
    if (row.Name == QStringLiteral("Borders"))
        return dialogButton(QStringLiteral("btnFrame"), sidesText(row.Value.toInt()), [this] { chooseFrame(); });
    if (row.Name == QStringLiteral("Format"))
        return formatEditor(row);
    switch (TKind(row.Kind)) {
    case TKind::Bool: {
        auto *box = new QCheckBox;
        box->setObjectName(QStringLiteral("chk") + row.Name);
        box->setChecked(row.Value.toBool());
        connect(box, &QCheckBox::toggled, this, [this, name = row.Name](bool on) { emitOne(name, on); });
        return box;
    }
    case TKind::Choice:
        return choiceEditor(row);
    case TKind::Color:
        return colorEditor(row);
    case TKind::Bytes: {
        // The button shows how many bytes are loaded, if any. Loading is left to whatever handles
        // pictureRequested.
        const int size = int(row.Value.toByteArray().size());
        return dialogButton(QStringLiteral("btnPicture"),
                            (size ? QStringLiteral("已载入 %1 字节, ").arg(size) : QString()) + QStringLiteral("载入图片..."),
                            [this] { Q_EMIT pictureRequested(); });
    }
    default:
        return nullptr;
    }
}

QWidget *TReportPropertyTable::dialogButton(const QString &name, const QString &text, std::function<void()> open)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(button, &QToolButton::clicked, this, std::move(open));
    return button;
}

QWidget *TReportPropertyTable::choiceEditor(const TRow &row)
{
    auto *list = new QComboBox;
    list->setObjectName(QStringLiteral("cmb") + row.Name);
    for (const QString &choice : row.Choices)
        list->addItem(choiceCaption(row.Name, choice), choice);
    // A stored value that is not among the choices finds -1, so the first choice is shown while
    // the stored value stays as it is.
    list->setCurrentIndex(qMax(0, list->findData(row.Value.toString())));
    connect(list, &QComboBox::activated, this, [this, list, name = row.Name](int index) {
        // activated also fires when the shown choice is picked again, so only a real change is
        // reported.
        if (list->itemData(index) != m_values.value(name))
            emitOne(name, list->itemData(index));
    });
    return list;
}

QWidget *TReportPropertyTable::colorEditor(const TRow &row)
{
    const QColor color = row.Value.value<QColor>();
    auto *button = static_cast<QToolButton *>(
        dialogButton(QStringLiteral("btn") + row.Name, color.isValid() ? color.name() : QStringLiteral("无"), [] {}));
    button->setIcon(ColorSwatch(color));
    connect(button, &QToolButton::clicked, this, [this, button, name = row.Name] {
        // The dialog starts from the stored colour, not from the one the button was built with.
        QColor chosen = m_values.value(name).value<QColor>();
        if (ChooseColor(button, chosen))
            emitOne(name, chosen);
    });
    // A colour can also be taken away: no background, the frame's own colour.
    auto *menu = new QMenu(button);
    menu->addAction(QStringLiteral("无"), this, [this, name = row.Name] { emitOne(name, QColor()); })
        ->setObjectName(QStringLiteral("actNo") + row.Name);
    button->setMenu(menu);
    // The button's main part opens the colour dialog and its arrow opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

// An editable list of the usual formats, each shown with an example; any other format can be typed.
QWidget *TReportPropertyTable::formatEditor(const TRow &row)
{
    auto *list = new QComboBox;
    list->setObjectName(QStringLiteral("cmbFormat"));
    list->setEditable(true);
    // NoInsert keeps typed formats out of the list. Each item's data is the bare format, and its
    // text adds the example.
    list->setInsertPolicy(QComboBox::NoInsert);
    for (const auto &[format, example] : FormatExamples())
        list->addItem(format.isEmpty() ? example : QStringLiteral("%1    例: %2").arg(format, example), format);
    list->setEditText(row.Value.toString());
    // An unchanged format is written back into the field, because activating an item leaves that
    // item's text, example included, in the field.
    auto set = [this, list](const QString &format) {
        if (format != m_values.value(QStringLiteral("Format")).toString())
            emitOne(QStringLiteral("Format"), format);
        else
            list->setEditText(format);
    };
    connect(list, &QComboBox::activated, this, [list, set](int index) { set(list->itemData(index).toString()); });
    connect(list->lineEdit(), &QLineEdit::returnPressed, this, [list, set] { set(list->currentText().trimmed()); });
    return list;
}

void TReportPropertyTable::chooseFont()
{
    QFont font(m_values.value(QStringLiteral("FontFamily")).toString());
    // When FontSize is missing, the dialog starts at 10 points.
    font.setPointSizeF(m_values.value(QStringLiteral("FontSize"), 10).toDouble());
    font.setBold(m_values.value(QStringLiteral("Bold")).toBool());
    font.setItalic(m_values.value(QStringLiteral("Italic")).toBool());
    font.setUnderline(m_values.value(QStringLiteral("Underline")).toBool());
    QFontDialog dialog(font, this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    dialog.setWindowTitle(QStringLiteral("字体"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    // All five values go in one signal, so the receiver sees the font change as a single edit.
    Q_EMIT edited({{QStringLiteral("FontFamily"), chosen.family()},
                   {QStringLiteral("FontSize"), chosen.pointSizeF()},
                   {QStringLiteral("Bold"), chosen.bold()},
                   {QStringLiteral("Italic"), chosen.italic()},
                   {QStringLiteral("Underline"), chosen.underline()}});
}

void TReportPropertyTable::chooseFrame()
{
    TReportFrameDialog dialog(m_values.value(QStringLiteral("Borders")).toInt(), m_values.value(QStringLiteral("BorderWidth")).toDouble(),
                              m_values.value(QStringLiteral("BorderColor")).value<QColor>(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Q_EMIT edited({{QStringLiteral("Borders"), dialog.Sides()},
                   {QStringLiteral("BorderWidth"), dialog.LineWidth()},
                   {QStringLiteral("BorderColor"), dialog.Color()}});
}

void TReportPropertyTable::cellEdited(int row, int column)
{
    // Changes made while filling, or in the name column, are not edits.
    if (m_filling || column != 1)
        return;
    const QString name = item(row, 0)->data(Qt::UserRole).toString();
    const QString text = item(row, 1)->text();
    // Only numbers are checked; every other kind is reported as the raw cell text.
    if (TKind(m_kinds.value(name)) != TKind::Number) {
        emitOne(name, text);
        return;
    }
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok) {
        emitOne(name, number);
        return;
    }
    Prompter().Message(TPrompter::Icon::Warning, QStringLiteral("请输入一个数字。"));
    // The old text is restored with m_filling set, so restoring it does not come back here as an
    // edit.
    m_filling = true;
    item(row, 1)->setText(m_values.value(name).toString());
    m_filling = false;
}
