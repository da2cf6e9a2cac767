#pragma once
#include "maintenance/Upgrade.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The upgrade window: page "升级" runs the script of a chosen older version;
// page "编写", reached by the hidden "设置" button (three double clicks on the
// picture), edits, renames, deletes and test-runs the scripts.
class TDBUpgradeFrm : public QDialog {
    Q_OBJECT
public:
    enum class TMode { Upgrade, Editor };
    TDBUpgradeFrm(TMode mode, const QString &version = QString(), QWidget *parent = nullptr);

    // Upgrade mode; true when the upgrade succeeded and the program must start again.
    static bool ShowUpgrade(QWidget *parent = nullptr);
    // Editor mode on `version` (the first when empty); the modal result.
    static int ShowScriptEditor(const QString &version, QWidget *parent = nullptr);

    bool Upgraded() const { return m_upgraded; }
    void RunUpgrade();    // "确定" on page 升级
    void AddVersion();    // "新增"
    void RenameVersion(); // "重命名"
    void DeleteVersion(); // "删除"
    void TestScript();    // "测试"
    void SaveScripts();   // "确定" on page 编写

    QStackedWidget *Pages;
    QComboBox *cmbVersion1;
    QPushButton *btnSetup1, *btnOk1, *btnCancel1;
    QLabel *imgUpgrade1;
    QProgressBar *ProgressBar1;
    QListWidget *lstVersions2;
    QPlainTextEdit *memScript2;
    QPushButton *btnAdd2, *btnRename2, *btnDelete2, *btnTest2, *btnOk2, *btnCancel2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildUpgradePage();
    QWidget *buildEditorPage();
    void fillVersionLists();
    void selectVersion();
    void storeScript();
    void openEditor();
    QString askVersionName(const QString &title, const QString &current);

    TUpgradeSet m_set;
    int m_doubleClicks = 0;
    bool m_upgraded = false;
};
