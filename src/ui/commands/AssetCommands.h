#pragma once

class TmainFrm;
class TAssetEditorFrm;

// The asset list's card commands: 增加, 复制增加 and 打开/详细情况 (also a double click).
namespace AssetCommands {
void Bind(TmainFrm &frm);
// The card on the list's operations, so that whatever it stores, deletes or
// steps to is what the list shows and where its cursor stands.
TAssetEditorFrm *OpenCard(TmainFrm &frm);
void AddAsset(TmainFrm &frm);
void CopyAddAsset(TmainFrm &frm);
void OpenAsset(TmainFrm &frm);
} // namespace AssetCommands
