#pragma once
#include "ui/framework/forms/AFrm.h"

class QLabel;

// "关于...": the product's name, version and code, where it is installed and
// where its data lives.
class TaboutFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TaboutFrm(QWidget *parent = nullptr);
    // Opens the installation directory in the file browser.
    void OpenInstallDir();

private:
    QLabel *lblInstallDir1;
};
