#pragma once
#include <QLabel>

// The ledger's periods as the card and the editors show them ("启用期间 …,
// 已结账至 …, 下一结账月 …"), kept current when a month is closed or reopened.
class TPeriodState : public QLabel {
    Q_OBJECT
public:
    explicit TPeriodState(QWidget *parent);

private:
    void refresh();
};
