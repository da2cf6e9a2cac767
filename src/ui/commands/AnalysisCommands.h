#pragma once

class TmainFrm;
class QWidget;

// The analysis windows of the main menu: 折旧表, 固定资产增减变动表, 资产构成分析表, stocktaking
// (盘点 > 通过数据采集器盘点...) and 记账凭证, each shown without waiting.
namespace AnalysisCommands {
void Bind(TmainFrm &frm);
// Each opens its window after the rights test (a refusal abandons the command) and returns it.
QWidget *OpenDepreciation(TmainFrm &frm);
QWidget *OpenRollForward(TmainFrm &frm);
QWidget *OpenTaxDifference(TmainFrm &frm);
QWidget *OpenComposition(TmainFrm &frm);
QWidget *OpenStocktaking(TmainFrm &frm);
QWidget *OpenVoucher(TmainFrm &frm);
QWidget *OpenMonthClose(TmainFrm &frm);
QWidget *OpenWorkload(TmainFrm &frm); // 工作量录入 of 工作量法
} // namespace AnalysisCommands
