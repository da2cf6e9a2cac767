#pragma once
#include "ui/framework/forms/AFrm.h"
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// "每日一贴": a tip at a time, and the switch that shows the window after login.
class TTipsFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TTipsFrm(QWidget *parent = nullptr);
    void AddTip(const QString &text) { m_tips << text; }
    // Shows a tip drawn at random; both buttons do this.
    void ShowTip();
    QString TipText() const;

protected:
    QPushButton *btnPrev1, *btnNext1;

private:
    QStringList m_tips;
    QPlainTextEdit *Memo1;
    QCheckBox *chkShowTips1;
};
