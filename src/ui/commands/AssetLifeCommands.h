#pragma once

class TmainFrm;

// The main window's commands for what happens to the current asset (变更,
// 维修, 减少), the change and repair reports and the clearing of data.
namespace AssetLifeCommands {
void Bind(TmainFrm &frm);
void ChangeAsset(TmainFrm &frm);
void RepairAsset(TmainFrm &frm);
void ImpairAsset(TmainFrm &frm); // 计提减值准备 of the asset selected
void ReduceAsset(TmainFrm &frm);
void ChangeReport(TmainFrm &frm);
void RepairReport(TmainFrm &frm);
void ClearData(TmainFrm &frm);
// Starts a new instance of this program and closes the main window, which ends this one.
void Restart(TmainFrm &frm);
} // namespace AssetLifeCommands
