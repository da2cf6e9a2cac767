#pragma once
#include "ledger/AssetNumbering.h"
#include "ui/framework/forms/AFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;

// The options window: the twelve custom-field labels, the seven pick lists
// and the pattern of automatic asset codes.
class TOptionEditorFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TOptionEditorFrm(QWidget *parent = nullptr);
    // Writes everything, updates the labels in memory and tells open windows.
    void Save();
    // The pattern of automatic asset codes as entered.
    RAssetNumbering Numbering() const;

private:
    struct PickList {
        QString caption;
        int keyId;
        QString text;
    };
    void selectList(int row);
    QWidget *buildNumberingPage();

    QTabBar *TabControl1;
    QStackedWidget *m_pages;
    QList<QLineEdit *> m_labelEdits;
    QListWidget *ListBox1;
    QLabel *Label4;
    QPlainTextEdit *Memo1;
    QList<PickList> m_lists;
    int m_current = -1;
    QCheckBox *chkAutoCode1;
    QLineEdit *edtCodePrefix1;
    QComboBox *cmbCodeScope1, *cmbCodeDate1;
    QSpinBox *spnCodeWidth1;
    QLabel *lblCodeExample1;
};
