#pragma once
#include "reportengine/ReportProps.h"
#include <QHash>
#include <QTableWidget>
#include <utility>

// The property pane of the designer: one row per property of the selected item, band or page,
// each with the editor its kind calls for: check boxes for switches, lists for alignments and
// other choices, the colour dialog for colours, the font dialog for the font, a frame dialog for
// the four frame lines, a picker with examples for display formats, a file for pictures and a
// plain cell for numbers and texts.
class TReportPropertyTable : public QTableWidget {
    Q_OBJECT
public:
    using TChange = std::pair<QString, QVariant>;
    explicit TReportPropertyTable(QWidget *parent = nullptr);

    template <class T>
    void Fill(const T &object, const QList<TRptProp<T>> &props)
    {
        clearRows();
        for (const TRptProp<T> &p : props)
            addRow({p.Name, p.Caption, int(p.Kind), p.Choices, p.Get(object)});
        finishFill();
    }
    void Clear()
    {
        clearRows();
        finishFill();
    }
    // The examples of the display-format picker: format and how 1234.5 or 5 March 2024 prints with it.
    static QList<std::pair<QString, QString>> FormatExamples();

Q_SIGNALS:
    // Properties changed together (the font dialog sets family, size and styles at once).
    void edited(const QList<TReportPropertyTable::TChange> &changes);
    // The picture row's button: the designer loads a picture file.
    void pictureRequested();

private:
    struct TRow {
        QString Name, Caption;
        int Kind; // TRptProp<T>::Type
        QStringList Choices;
        QVariant Value;
    };
    void clearRows();
    void finishFill();
    void addRow(const TRow &row);
    QWidget *editorFor(const TRow &row);
    QWidget *choiceEditor(const TRow &row);
    QWidget *colorEditor(const TRow &row);
    QWidget *formatEditor(const TRow &row);
    QWidget *dialogButton(const QString &name, const QString &text, std::function<void()> open);
    void chooseFont();
    void chooseFrame();
    void cellEdited(int row, int column);
    void emitOne(const QString &name, const QVariant &value) { Q_EMIT edited({{name, value}}); }

    QHash<QString, QVariant> m_values;
    QHash<QString, int> m_kinds;
    bool m_filling = false;
};
