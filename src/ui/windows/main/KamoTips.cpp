/*
 * Fills the inherited tip window with the loaded tips, then presses its previous button so one is
 * shown.
 */
#include "ui/windows/main/KamoTips.h"
#include "extras/Tips.h"
#include <QPushButton>

TKamoTipsFrm::TKamoTipsFrm(QWidget *parent) : TTipsFrm(parent)
{
    setObjectName(QStringLiteral("KamoTipsFrm"));
    for (const QString &tip : Tips::Load())
        AddTip(tip);
    btnPrev1->click();
}
