#pragma once
#include "extras/Link.h"
#include "ui/framework/forms/ADlgFrm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// "工具属性": one link of the Tools menu, a web address or a document or program.
class TToolEditorFrm : public TADlgFrm {
    Q_OBJECT
public:
    // `linkId` -1 edits a new link.
    explicit TToolEditorFrm(int linkId, QWidget *parent = nullptr);
    const TLink &Link() const { return m_link; }

    // The messages that keep the dialog open, in the order they are listed.
    QStringList InputProblems() const;

protected:
    bool CheckInput() override;

private:
    void chooseKind();
    void browse();

    TLink m_link;
    QLineEdit *edtTitle1, *edtUrl1, *edtFile1, *edtNote1;
    QRadioButton *rbWeb1, *rbFile1;
    QPushButton *btnBrowse1;
};
