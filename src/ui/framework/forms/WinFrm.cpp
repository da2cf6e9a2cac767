/*
 * Sets up a non-modal, stay-on-top window that deletes itself when closed.
 */
#include "ui/framework/forms/WinFrm.h"

TWinFrm::TWinFrm(QWidget *parent) : TaFrm(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(638, 437);
}
