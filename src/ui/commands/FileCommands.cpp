/*
 * Holds the login and the File menu's settings commands. Login shows the login dialog and, on
 * success, puts the operator's login id in the status bar. OfferCompanyDialog opens the company
 * info when the operator may edit it and it is not yet filled. Bind attaches each settings dialog
 * behind its own right.
 */
#include "ui/commands/FileCommands.h"
#include "app/Company.h"
#include "app/Operator.h"
#include "app/Rights.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/settings/AccountMapFrm.h"
#include "ui/windows/settings/CompanyInfo.h"
#include "ui/windows/settings/Login.h"
#include "ui/windows/settings/OperatorEditor.h"
#include "ui/windows/settings/Operators.h"
#include "ui/windows/settings/OptionEditor.h"
#include "ui/windows/settings/PasswordChanger.h"
#include <QAction>

namespace FileCommands {

bool Login(TmainFrm &frm)
{
    TLoginFrm dlg(&frm);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Status field 1 changes only on success, so a cancelled re-login leaves the previous id
    // showing.
    frm.SetStatusText(1, CurrentOperator().LoginId);
    return true;
}

void OfferCompanyDialog(TmainFrm &frm)
{
    if (Rights::Allowed(TRight::Company) && !CurrentCompany().IsFilled())
        frm.Action(QStringLiteral("N_Company"))->trigger();
}

void Bind(TmainFrm &frm)
{
    frm.Bind(QStringLiteral("N_Company"), [&frm] {
        Rights::Require(TRight::Company);
        TCompanyInfoFrm::Edit(false, &frm);
    });
    frm.Bind(QStringLiteral("N_Operators"), [&frm] {
        Rights::Require(TRight::Operators);
        TOperatorsFrm dlg(&frm);
        // The editor is offered every asset right from the operator rights list.
        for (const TRightItem &r : OperatorRights::AssetRights())
            dlg.Editor()->AddRight(r.Caption, RightCode(r.Code));
        dlg.exec();
    });
    frm.Bind(QStringLiteral("N_Options"), [&frm] {
        Rights::Require(TRight::Options);
        TOptionEditorFrm dlg(&frm);
        dlg.exec();
    });
    frm.Bind(QStringLiteral("N_AccountMap"), [&frm] {
        Rights::Require(TRight::Options);
        TAccountMapFrm dlg(&frm);
        dlg.exec();
    });
    // The result of a re-login is ignored here.
    frm.Bind(QStringLiteral("N_Relogin"), [&frm] { Login(frm); });
    frm.Bind(QStringLiteral("N_ChangePassword"), [&frm] { TPasswordChangerFrm::ChangePassword(&frm); });
}

} // namespace FileCommands
