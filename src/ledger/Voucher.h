#pragma once
#include "data/Money.h"
#include "ledger/Periods.h"
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class TDatabase;

// The vouchers (记账凭证) the ledger hands the general ledger for a month.
enum class TVoucherKind {
    Depreciation, // 计提折旧: 借 each department's expense account, 贷 1602, from the posted rows
    Additions,    // 借 1601 原值, 贷 the account of the 增加方式
    Disposals,    // 借 the 减少方式's account (net value) and 1602, 贷 1601; 盘亏 goes to Stocktake
    Stocktake,    // 盘盈 additions and 盘亏 disposals
    Impairment,   // 计提减值准备: 借 6701 资产减值损失, 贷 1603 固定资产减值准备
};

// One journal line: one department × class × account on one side.
struct RVoucherLine {
    QString VoucherNo, Summary, AccountCode, AccountName, Department, Catalog;
    TMoney Debit, Credit; // one of them is zero
    bool operator==(const RVoucherLine &) const = default;
};

namespace Voucher {
// The report group of the voucher's printed templates.
constexpr int ReportGroup = 20;
QList<TVoucherKind> Kinds();
// "depreciation", "additions", "disposals", "stocktake", "impairment" (the command line's words).
QString Word(TVoucherKind kind);
std::optional<TVoucherKind> FromWord(const QString &word);
// "计提折旧", "资产增加", "资产减少", "盘盈盘亏", "计提减值准备".
QString Title(TVoucherKind kind);
// The voucher's number within the month: "202603-01" … "202603-05", one per kind.
QString Number(RPeriod month, TVoucherKind kind);

// The lines of the month's voucher of `kind`, debits first, each side by
// account, department and class; no line for an amount of zero; debits and
// credits add up to the same amount. The depreciation voucher is made of the
// month's posted rows and is refused (EZoError) for a month not closed.
// A 方式 without an account is refused (EZoError) too.
std::vector<RVoucherLine> Lines(TDatabase &db, RPeriod month, TVoucherKind kind);
// The vouchers of `kinds` one after the other.
std::vector<RVoucherLine> Lines(TDatabase &db, RPeriod month, const QList<TVoucherKind> &kinds);
} // namespace Voucher
