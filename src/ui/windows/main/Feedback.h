#pragma once
#include "extras/ReportText.h"
#include "ui/framework/forms/ADlgFrm.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// "用户反馈表": the user's opinion and contact details, posted to the maker.
class TFeedbackFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TFeedbackFrm(QWidget *parent = nullptr);
    Reports::RFeedback Feedback() const;

protected:
    void OkBtn1Click() override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *edtCompany1, *edtAddress1, *edtZip1, *edtLinkman1, *edtTel1, *edtEmail1;
    QPlainTextEdit *Memo1;
    QCheckBox *chkFeedback1;
};
