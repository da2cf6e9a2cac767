#pragma once
#include "ui/framework/forms/AInfoDlgFrm.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

// "工具菜单设置": the links of the Tools menu, created, edited and deleted here.
class TToolsFrm : public TAInfoDlgFrm {
    Q_OBJECT
public:
    explicit TToolsFrm(QWidget *parent = nullptr);

    void btnNew1Click();
    void btnProp1Click();
    void btnDelete1Click();

private:
    void readLinks();
    // The selected item; nullptr after telling the user to select one.
    QListWidgetItem *selectedItem();

    QListWidget *lstLinks1;
    QPushButton *btnNew1, *btnProp1, *btnDelete1;
};
