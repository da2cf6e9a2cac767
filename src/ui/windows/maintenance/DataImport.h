#pragma once
#include "maintenance/Workbook.h"
#include "ui/framework/forms/AFrm.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class TImporter;
class TImportRowsModel;
class TSheetModel;

// The import wizard: a workbook and its sheet, the mapping of its columns
// onto the importer's fields, the prepared rows to review, edit or delete,
// and saving them all in one transaction.
class TDataImportFrm : public TaFrm {
    Q_OBJECT
public:
    // The importer is not owned; `templatePath` is the example workbook offered on page 1.
    TDataImportFrm(TImporter &importer, const QString &templatePath, QWidget *parent = nullptr);
    ~TDataImportFrm() override;

    int Page() const;
    // The steps of the buttons, also used by the tests.
    bool OpenWorkbook();         // page 1 "下一步"
    void ChooseSheet(int index); // page 2 list
    void ShowMapping();          // page 2 "下一步(&N)"
    bool PrepareRows();          // page 3 "下一步"
    void DeleteSelectedRows();   // page 4 "删除"
    bool SaveRows();             // page 4 "确定"

    QStackedWidget *Pages;
    QWidget *pnlExcel1, *pnlTable1, *pnlFields1, *pnlDone1;
    QLineEdit *edtExcelFile1, *edtExample1;
    QComboBox *cmbTables1;
    QTableView *SourceDBGrid1, *DBGrid1;
    QTableWidget *ValueListEditor1;
    QProgressBar *ProgressBar1, *ProgressBar2;
    QLabel *lblNotes1;
    QCheckBox *chkSkipNoted1;

private:
    QWidget *buildFilePage();
    QWidget *buildSheetPage();
    QWidget *buildMappingPage();
    QWidget *buildDonePage();
    QPushButton *button(QWidget *page, const QString &name, const QString &caption);
    void browse();
    void openExample();
    void showPage(int page);
    void showNotes();
    QStringList mapping() const;

    TImporter &m_importer;
    QString m_templatePath;
    std::unique_ptr<TWorkbook> m_book;
    TSheetTable m_sheet;
    TSheetModel *m_sheetModel;
    TImportRowsModel *m_rowsModel;
};
