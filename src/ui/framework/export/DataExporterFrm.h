#pragma once
#include "ui/framework/forms/AFrm.h"
#include <optional>

class QButtonGroup;
class QListWidget;
class QPushButton;
class QTabWidget;
class TDataSet;
class TzoEdit;

// The export wizard: choose columns of a data set, then a format and a
// file; writes tab-separated text (.txt), an .xlsx workbook, an HTML table or CSV in
// GBK and offers to open the file.
class TDataExporterFrm : public TaFrm {
    Q_OBJECT
public:
    enum Format { fmtText, fmtExcel, fmtHtml, fmtCsv };

    // The data set is not owned.
    TDataExporterFrm(TDataSet *dataSet, QWidget *parent = nullptr);
    // Writes only these records (data set rows, in order), as a filtered grid shows them.
    void SetRows(const QList<int> &rows);
    // The title row of a workbook (the window's title when none is set).
    void SetCaption(const QString &caption) { m_caption = caption; }

    // The chosen labels, one per line, each ended by "\r\n". Writing moves
    // each named available item to the chosen list, in the order of the lines.
    QString SelectedFields() const;
    void SetSelectedFields(const QString &text);
    int Format() const;
    void SetFormat(int format);
    QString FileName() const;
    // Runs the checks, writes the file and offers to open it; false keeps the wizard open.
    bool Export();

    QTabWidget *PageControl1;
    QListWidget *lstAvailable, *lstChosen;
    QPushButton *btnAdd, *btnRemove, *btnAddAll, *btnRemoveAll, *btnUp, *btnDown;
    QButtonGroup *rgFormat;
    TzoEdit *edtFile;
    QPushButton *btnBrowse, *btnPrev, *btnNext, *btnCancel, *btnHelp;

private:
    QWidget *buildColumnsPage();
    QWidget *buildOutputPage();
    void move(QListWidget *from, QListWidget *to, bool byButton);
    void moveRows(QListWidget *from, QListWidget *to, const QList<int> &rows, bool byButton);
    void moveAll(QListWidget *from, QListWidget *to);
    void moveChosen(int delta);
    void updateButtons();
    void showPage(int page);
    void browse();
    QString defaultSuffix() const;
    void writeFile(const QString &path) const;

    TDataSet *m_dataSet;
    std::optional<QList<int>> m_rows;
    QString m_caption;
};
