#pragma once
#include "ui/framework/forms/ADlgFrm.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "备份设置与恢复": the automatic plan, its directory and how many automatic
// backups are kept; a backup now; a restore from a chosen file.
class TFrmBackup : public TADlgFrm {
    Q_OBJECT
public:
    explicit TFrmBackup(QWidget *parent = nullptr);
    // True after a restore succeeded: the program must start again.
    bool Restored() const { return m_restored; }

    void BackupNow();  // "备份"
    void RestoreNow(); // "恢复"

    QButtonGroup *rgPlan1;
    QLineEdit *edtBackDir1;
    QPushButton *btnBrowse1, *btnRestore1, *btnBackup1;
    QSpinBox *edtKeep1;
    QLabel *lblDirNote1; // where the directory is: the database's machine, or this one on the server back end

protected:
    bool CheckInput() override;

private:
    QString directory() const;
    bool m_restored = false;
};
