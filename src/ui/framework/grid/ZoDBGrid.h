#pragma once
#include "app/GridLayout.h"
#include "data/SortText.h"
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <functional>

class QAction;
class TDataSet;
class TField;
class TRecordFilterModel;
class TRecordSetModel;
class TzoPopupMenu;
class TzoGridFooter;
class TzoGridHeader;

// The grid of every list: one column per visible field of a data set, title
// clicks that sort, a column layout kept in syscols, footer sums, an
// indicator column, a popup menu with sort, column choice, layout saving and
// export, a batch update and a quick filter.
class TzoDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TzoDBGrid(QWidget *parent = nullptr);
    ~TzoDBGrid() override;

    void SetDataSet(TDataSet *dataSet);
    TDataSet *DataSet() const;
    // The model over every record of the data set, and the one the grid
    // shows: the records that pass the quick filter (same columns).
    TRecordSetModel *RecordModel() const { return m_model; }
    TRecordFilterModel *ShownModel() const { return m_view; }

    // Layout key: writing it loads the stored layout at once; KeepLayoutAs
    // only names where the layout is saved (a grid that starts from another's).
    int LayoutId() const { return m_layoutId; }
    void SetLayoutId(int id);
    void KeepLayoutAs(int id) { m_layoutId = id; }
    int LayoutKey() const { return m_layoutId; }
    // False (default): a column missing from a stored layout stays visible at
    // the end; true: it is hidden.
    void SetHideMissingColumns(bool hide) { m_hideMissing = hide; }

    // Columns: the visible fields, in the order they are shown.
    RLayoutColumns Columns() const { return m_columns; }
    TField *ColumnField(int column) const;
    int ColumnCountShown() const { return int(m_columns.size()); }
    bool IsColumnVisible(const QString &fieldName) const;
    void SetColumnVisible(const QString &fieldName, bool visible);
    void SetColumnWidth(const QString &fieldName, int width);
    void DefaultColumns();
    QString LayoutText() const { return GridLayout::Text(m_columns); }
    // Applies a layout text over the default columns (never throws).
    void ApplyLayout(const QString &text);
    void LoadLayout(int key);
    bool SaveLayout(int key);
    void RefreshTitles();
    // The model column of the field's column, -1 when the grid has none.
    int FindColumn(const TField *field) const;

    // What the rows are (a search condition): an export's title row gives it
    // after the window's title.
    void SetCondition(const QString &condition) { m_condition = condition; }
    QString ExportCaption() const;

    // Footer row
    void SetFooterVisible(bool visible);
    bool FooterVisible() const { return m_footerVisible; }
    // The column of `field` shows its sum in the field's own format.
    void SetFooterSum(TField *field);
    // The same with the format "0" for integers and "0.##" otherwise; switches the footer on.
    void AddFooterSum(TField *field);
    QString FooterText(int modelColumn) const;
    // The text of the footer's first cell, under the indicator column.
    static QString FooterCaption();

    // Title-click sorting
    RSortKeys SortMarkers() const { return m_sortKeys; }
    // The order title clicks chose ("Code, Name DESC "): the rows are put in it
    // again whenever they are read anew, and windows keep it with their widths.
    QString SortOrder() const;
    void SetSortOrder(const QString &text);
    void TitleClick(int modelColumn);

    // Records selected in the grid, ascending (data set rows; never a filtered-out one).
    QList<int> SelectedRows() const;
    // The data set rows the grid shows, in order: every row unless the quick filter hides some.
    QList<int> ShownRows() const;
    // The data set row shown at `viewRow`, -1 when there is none.
    int RecordOfRow(int viewRow) const;

    TzoPopupMenu *PopupMenuZo() const { return m_menu; }
    QAction *ActionExport, *ActionExport2Excel, *ActionExport2Html, *ActionColVisible, *ActionTableStyleSave, *ActionSort;

    // Called after each record that a batch update changed (the current record is that one).
    std::function<void()> BatchProc;
    std::function<void(TField *)> OnCellClick;
    // Called before a cell is drawn in the normal way.
    std::function<void(QPainter *, const QRect &, int column, QStyle::State, TField *)> OnDrawColumnCell;

    // Commands; refused rights and failed checks end them with a message.
    void SortClick();
    void FilterClick();
    virtual void PickColumnsClick();
    virtual void SaveLayoutClick();
    virtual void SaveToExcelClick();
    virtual void SaveToHtmlClick();
    void ExportClick();
    void BatchUpdateClick();
    void PopupButtonClick(QWidget *control);
    // Writes the visible columns to a new workbook and opens it; returns its path.
    virtual QString ExportToExcel();
    virtual void ExportToHtml();

    // Quick filter: keeps the records whose field contains the keyword; an empty keyword shows all.
    // A filtered-out record is never current, selected, summed, exported or batch-updated.
    void SetQuickFilter(const QString &fieldName, const QString &keyword);
    QString FilterText() const { return m_filterText; }

Q_SIGNALS:
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // False, with the message, when there is no open data set to work on.
    bool DataCheck() const;

private:
    QString m_condition;
    friend class TzoGridHeader;
    friend class TzoGridFooter;
    void createActions();
    void applyColumns();
    void syncFromHeader();
    void applyFilter();
    void keepCurrentShown();
    // The indicator column is wide enough for the largest row number and the footer's caption.
    void fitIndicator();
    void footerChanged();
    void fitFooterColumns();
    int defaultWidth(const TField &field) const;
    void followHiddenByDefault();
    QString sumText(const TField &field, int modelColumn) const;
    void followDataSetCursor(int row);
    QList<int> visibleModelColumns() const;
    int columnIndexOf(const QString &fieldName) const;

    TRecordSetModel *m_model;
    TRecordFilterModel *m_view;
    TzoPopupMenu *m_menu;
    TzoGridHeader *m_header;
    TzoGridFooter *m_footer;
    RLayoutColumns m_columns;
    RSortKeys m_sortKeys;
    QHash<QString, QString> m_footerFormats;   // field name (lower case) -> number format, "" = field's own
    mutable QHash<int, QString> m_footerTexts; // model column -> sum shown, until the rows change
    QHash<QString, bool> m_hiddenByDefault;    // field name (lower case) -> its flag when the columns were made
    QString m_filterText;
    QString m_filterField;
    QString m_filterKeyword;
    int m_layoutId = 0;
    int m_fieldCount = -1;
    bool m_hideMissing = false;
    bool m_footerVisible = false;
    bool m_applying = false;
    bool m_syncingCursor = false;
};
