#pragma once
#include "ui/windows/main/Tips.h"

// The product's tip window: the shipped tips, one of them shown at once.
class TKamoTipsFrm : public TTipsFrm {
    Q_OBJECT
public:
    explicit TKamoTipsFrm(QWidget *parent = nullptr);
};
