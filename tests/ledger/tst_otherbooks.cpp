#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "ledger/AssetBook.h"
#include "ledger/Impairment.h"
#include "ledger/MonthClose.h"
#include "ledger/OpeningBalance.h"
#include "ledger/TaxBook.h"
#include "ledger/Workload.h"
#include "reports/TaxDifference.h"
#include <array>
#include <functional>
#include <optional>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

// The books of one small ledger closed month by month from January 2024 to
// December 2025 (months 1 … 24), against figures worked out by hand: the
// accounting book (本月折旧, 累计折旧, 减值准备) and the tax book (税法折旧)
// as the close posts them, and the difference table of both years.
class TestOtherBooks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoYearsByHand_data() { AddBackendRows(); }
    void twoYearsByHand();
};

namespace {

// One month of an asset: its depreciation in the accounting book and in the
// tax book, and for 工作量法 the workload entered (none: no entry).
struct RMonth {
    double Book, Tax;
    std::optional<double> Work = {};
};
using RTable = std::array<RMonth, 24>;

// Every amount is rounded once to cents, ties to even. A life's months are
// counted from the month after the asset is put into use; all assets but O
// were put into use on 2023-12-15, so January 2024 is the first month of
// their lives. The tax book is straight line over the minimum life of the
// class's tax category, or the accounting life where that is longer (L),
// with the accounting residual value, unless the asset chose otherwise (T,
// A); it knows no impairment.

// L 年限平均法, 家具 (器具 5 years), 原值 100,000.00, 残值 5,000.00, 7 years:
// (100,000.00 − 5,000.00) ÷ 84 = 1,130.952… → 1,130.95 a month.
// Tax: the 7 accounting years are longer than the category's 5, so the tax
// book follows them and the two books agree.
const RTable lMonths = {{
    {1130.95, 1130.95}, // 2024-01
    {1130.95, 1130.95}, // 2024-02
    {1130.95, 1130.95}, // 2024-03
    {1130.95, 1130.95}, // 2024-04
    {1130.95, 1130.95}, // 2024-05
    {1130.95, 1130.95}, // 2024-06
    {1130.95, 1130.95}, // 2024-07
    {1130.95, 1130.95}, // 2024-08
    {1130.95, 1130.95}, // 2024-09
    {1130.95, 1130.95}, // 2024-10
    {1130.95, 1130.95}, // 2024-11
    {1130.95, 1130.95}, // 2024-12
    {1130.95, 1130.95}, // 2025-01
    {1130.95, 1130.95}, // 2025-02
    {1130.95, 1130.95}, // 2025-03
    {1130.95, 1130.95}, // 2025-04
    {1130.95, 1130.95}, // 2025-05
    {1130.95, 1130.95}, // 2025-06
    {1130.95, 1130.95}, // 2025-07
    {1130.95, 1130.95}, // 2025-08
    {1130.95, 1130.95}, // 2025-09
    {1130.95, 1130.95}, // 2025-10
    {1130.95, 1130.95}, // 2025-11
    {1130.95, 1130.95}, // 2025-12
}};

// S 年数总和法, 机器设备 (10 years), 原值 31,000.00, 残值 1,000.00, 6 years,
// 30,000.00 to write off, the digits summing to 21. Year 1: 30,000 × 6 ÷ 21 =
// 8,571.428… → 8,571.43, a month 30,000 × 6 ÷ 252 = 714.285… → 714.29, the
// twelfth what is left of the year: 8,571.43 − 11 × 714.29 = 714.24. Year 2:
// 30,000 × 5 ÷ 21 = 7,142.857… → 7,142.86, a month 595.238… → 595.24, the
// twelfth 7,142.86 − 11 × 595.24 = 595.22.
// Tax 10 years: 30,000.00 ÷ 120 = 250.00.
const RTable sMonths = {{
    {714.29, 250.00}, // 2024-01
    {714.29, 250.00}, // 2024-02
    {714.29, 250.00}, // 2024-03
    {714.29, 250.00}, // 2024-04
    {714.29, 250.00}, // 2024-05
    {714.29, 250.00}, // 2024-06
    {714.29, 250.00}, // 2024-07
    {714.29, 250.00}, // 2024-08
    {714.29, 250.00}, // 2024-09
    {714.29, 250.00}, // 2024-10
    {714.29, 250.00}, // 2024-11
    {714.24, 250.00}, // 2024-12
    {595.24, 250.00}, // 2025-01
    {595.24, 250.00}, // 2025-02
    {595.24, 250.00}, // 2025-03
    {595.24, 250.00}, // 2025-04
    {595.24, 250.00}, // 2025-05
    {595.24, 250.00}, // 2025-06
    {595.24, 250.00}, // 2025-07
    {595.24, 250.00}, // 2025-08
    {595.24, 250.00}, // 2025-09
    {595.24, 250.00}, // 2025-10
    {595.24, 250.00}, // 2025-11
    {595.22, 250.00}, // 2025-12
}};

// D 双倍余额递减法, 电子设备 (3 years), 原值 47,000.00, 残值 1,410.00, 3 years
// (45,590.00 to write off). Year 1 declines: 47,000 × 2 ÷ 3 = 31,333.333… →
// 31,333.33, a month 2,611.111… → 2,611.11, the twelfth 31,333.33 − 11 ×
// 2,611.11 = 2,611.12. The last two years share what is left, 45,590.00 −
// 31,333.33 = 14,256.67: year 2 is 7,128.335 → 7,128.34 (a tie, to even), a
// month 14,256.67 ÷ 24 = 594.027… → 594.03, the twelfth 7,128.34 − 11 × 594.03 = 594.01.
// Tax 3 years: 45,590.00 ÷ 36 = 1,266.388… → 1,266.39.
const RTable dMonths = {{
    {2611.11, 1266.39}, // 2024-01
    {2611.11, 1266.39}, // 2024-02
    {2611.11, 1266.39}, // 2024-03
    {2611.11, 1266.39}, // 2024-04
    {2611.11, 1266.39}, // 2024-05
    {2611.11, 1266.39}, // 2024-06
    {2611.11, 1266.39}, // 2024-07
    {2611.11, 1266.39}, // 2024-08
    {2611.11, 1266.39}, // 2024-09
    {2611.11, 1266.39}, // 2024-10
    {2611.11, 1266.39}, // 2024-11
    {2611.12, 1266.39}, // 2024-12
    {594.03, 1266.39},  // 2025-01
    {594.03, 1266.39},  // 2025-02
    {594.03, 1266.39},  // 2025-03
    {594.03, 1266.39},  // 2025-04
    {594.03, 1266.39},  // 2025-05
    {594.03, 1266.39},  // 2025-06
    {594.03, 1266.39},  // 2025-07
    {594.03, 1266.39},  // 2025-08
    {594.03, 1266.39},  // 2025-09
    {594.03, 1266.39},  // 2025-10
    {594.03, 1266.39},  // 2025-11
    {594.01, 1266.39},  // 2025-12
}};

// W 工作量法, 运输工具 (4 years), 原值 200,000.00, 残值 8,000.00, 400,000 公里 in
// all: the accumulated depreciation is 192,000 × (公里 to date) ÷ 400,000 =
// 0.48 × 公里 to date, rounded once, and a month the difference of two of them.
// Month 1: 0.48 × 8,333.3 = 3,999.984 → 3,999.98; month 2: 0.48 × 20,333.3 =
// 9,759.984 → 9,759.98, so 5,760.00; month 7 has no entry: 0.00; month 24:
// 0.48 × 250,516.2 = 120,247.776 → 120,247.78, less 114,429.60 = 5,818.18.
// Tax 4 years: 192,000.00 ÷ 48 = 4,000.00.
const RTable wMonths = {{
    {3999.98, 4000.00, 8333.3},  // 2024-01
    {5760.00, 4000.00, 12000},   // 2024-02
    {4740.72, 4000.00, 9876.5},  // 2024-03
    {7200.00, 4000.00, 15000},   // 2024-04
    {4920.34, 4000.00, 10250.7}, // 2024-05
    {5333.33, 4000.00, 11111.1}, // 2024-06
    {0.00, 4000.00},             // 2024-07
    {3600.00, 4000.00, 7500},    // 2024-08
    {6399.98, 4000.00, 13333.3}, // 2024-09
    {4799.95, 4000.00, 9999.9},  // 2024-10
    {6857.14, 4000.00, 14285.7}, // 2024-11
    {2880.00, 4000.00, 6000},    // 2024-12
    {6000.00, 4000.00, 12500},   // 2025-01
    {4848.48, 4000.00, 10101},   // 2025-02
    {4266.62, 4000.00, 8888.8},  // 2025-03
    {7680.00, 4000.00, 16000},   // 2025-04
    {3733.30, 4000.00, 7777.7},  // 2025-05
    {5925.89, 4000.00, 12345.6}, // 2025-06
    {4320.00, 4000.00, 9000},    // 2025-07
    {5280.24, 4000.00, 11000.5}, // 2025-08
    {6480.00, 4000.00, 13500},   // 2025-09
    {5040.00, 4000.00, 10500},   // 2025-10
    {4363.63, 4000.00, 9090.9},  // 2025-11
    {5818.18, 4000.00, 12121.2}, // 2025-12
}};

// I 年限平均法, 机器设备, 原值 60,000.00, 残值 2,400.00, 5 years: 57,600.00 ÷ 60 =
// 960.00 a month. Impaired 7,777.77 on 2024-10-20: October is depreciated as
// before (accumulated 9,600.00); from November (60,000.00 − 9,600.00 −
// 7,777.77 − 2,400.00) ÷ (60 − 10) = 40,222.23 ÷ 50 = 804.444… → 804.44.
// Tax 10 years, without the impairment: 57,600.00 ÷ 120 = 480.00.
const RTable iMonths = {{
    {960.00, 480.00}, // 2024-01
    {960.00, 480.00}, // 2024-02
    {960.00, 480.00}, // 2024-03
    {960.00, 480.00}, // 2024-04
    {960.00, 480.00}, // 2024-05
    {960.00, 480.00}, // 2024-06
    {960.00, 480.00}, // 2024-07
    {960.00, 480.00}, // 2024-08
    {960.00, 480.00}, // 2024-09
    {960.00, 480.00}, // 2024-10
    {804.44, 480.00}, // 2024-11
    {804.44, 480.00}, // 2024-12
    {804.44, 480.00}, // 2025-01
    {804.44, 480.00}, // 2025-02
    {804.44, 480.00}, // 2025-03
    {804.44, 480.00}, // 2025-04
    {804.44, 480.00}, // 2025-05
    {804.44, 480.00}, // 2025-06
    {804.44, 480.00}, // 2025-07
    {804.44, 480.00}, // 2025-08
    {804.44, 480.00}, // 2025-09
    {804.44, 480.00}, // 2025-10
    {804.44, 480.00}, // 2025-11
    {804.44, 480.00}, // 2025-12
}};

// O 年限平均法, 房屋 (20 years), 原值 1,000,000.00, 残值 50,000.00, 20 years, put
// into use on 2019-06-15 and taken over with 期初累计折旧 214,000.00, 已提月份 54
// (July 2019 … December 2023) and 期初减值准备 30,000.00: (1,000,000.00 −
// 214,000.00 − 30,000.00 − 50,000.00) ÷ (240 − 54) = 706,000.00 ÷ 186 =
// 3,795.698… → 3,795.70 a month.
// Tax 20 years from July 2019: 950,000.00 ÷ 240 = 3,958.333… → 3,958.33, of
// which 54 months, 213,749.82, before January 2024.
const RTable oMonths = {{
    {3795.70, 3958.33}, // 2024-01
    {3795.70, 3958.33}, // 2024-02
    {3795.70, 3958.33}, // 2024-03
    {3795.70, 3958.33}, // 2024-04
    {3795.70, 3958.33}, // 2024-05
    {3795.70, 3958.33}, // 2024-06
    {3795.70, 3958.33}, // 2024-07
    {3795.70, 3958.33}, // 2024-08
    {3795.70, 3958.33}, // 2024-09
    {3795.70, 3958.33}, // 2024-10
    {3795.70, 3958.33}, // 2024-11
    {3795.70, 3958.33}, // 2024-12
    {3795.70, 3958.33}, // 2025-01
    {3795.70, 3958.33}, // 2025-02
    {3795.70, 3958.33}, // 2025-03
    {3795.70, 3958.33}, // 2025-04
    {3795.70, 3958.33}, // 2025-05
    {3795.70, 3958.33}, // 2025-06
    {3795.70, 3958.33}, // 2025-07
    {3795.70, 3958.33}, // 2025-08
    {3795.70, 3958.33}, // 2025-09
    {3795.70, 3958.33}, // 2025-10
    {3795.70, 3958.33}, // 2025-11
    {3795.70, 3958.33}, // 2025-12
}};

// T 年限平均法, 电子设备, 原值 360,000.00, 残值 18,000.00, 5 years: 342,000.00 ÷ 60
// = 5,700.00. Tax: deducted at once (under 5,000,000.00, put into use between
// 2018 and 2027), the whole 原值 360,000.00 in January 2024 and nothing after.
const RTable tMonths = {{
    {5700.00, 360000.00}, // 2024-01
    {5700.00, 0.00},      // 2024-02
    {5700.00, 0.00},      // 2024-03
    {5700.00, 0.00},      // 2024-04
    {5700.00, 0.00},      // 2024-05
    {5700.00, 0.00},      // 2024-06
    {5700.00, 0.00},      // 2024-07
    {5700.00, 0.00},      // 2024-08
    {5700.00, 0.00},      // 2024-09
    {5700.00, 0.00},      // 2024-10
    {5700.00, 0.00},      // 2024-11
    {5700.00, 0.00},      // 2024-12
    {5700.00, 0.00},      // 2025-01
    {5700.00, 0.00},      // 2025-02
    {5700.00, 0.00},      // 2025-03
    {5700.00, 0.00},      // 2025-04
    {5700.00, 0.00},      // 2025-05
    {5700.00, 0.00},      // 2025-06
    {5700.00, 0.00},      // 2025-07
    {5700.00, 0.00},      // 2025-08
    {5700.00, 0.00},      // 2025-09
    {5700.00, 0.00},      // 2025-10
    {5700.00, 0.00},      // 2025-11
    {5700.00, 0.00},      // 2025-12
}};

// A 年限平均法, 机器设备, 原值 250,000.00, 残值 12,500.00, 10 years: 237,500.00 ÷ 120
// = 1,979.166… → 1,979.17. Tax over 6 years, 60 % of the category's 10:
// 237,500.00 ÷ 72 = 3,298.611… → 3,298.61.
const RTable aMonths = {{
    {1979.17, 3298.61}, // 2024-01
    {1979.17, 3298.61}, // 2024-02
    {1979.17, 3298.61}, // 2024-03
    {1979.17, 3298.61}, // 2024-04
    {1979.17, 3298.61}, // 2024-05
    {1979.17, 3298.61}, // 2024-06
    {1979.17, 3298.61}, // 2024-07
    {1979.17, 3298.61}, // 2024-08
    {1979.17, 3298.61}, // 2024-09
    {1979.17, 3298.61}, // 2024-10
    {1979.17, 3298.61}, // 2024-11
    {1979.17, 3298.61}, // 2024-12
    {1979.17, 3298.61}, // 2025-01
    {1979.17, 3298.61}, // 2025-02
    {1979.17, 3298.61}, // 2025-03
    {1979.17, 3298.61}, // 2025-04
    {1979.17, 3298.61}, // 2025-05
    {1979.17, 3298.61}, // 2025-06
    {1979.17, 3298.61}, // 2025-07
    {1979.17, 3298.61}, // 2025-08
    {1979.17, 3298.61}, // 2025-09
    {1979.17, 3298.61}, // 2025-10
    {1979.17, 3298.61}, // 2025-11
    {1979.17, 3298.61}, // 2025-12
}};

// The classes, their Ids the rows of their tax categories (1 房屋、建筑物 … 5 电子设备).
enum TClass { Buildings = 1, Machines, Furniture, Vehicles, Electronics };

struct RHandAsset {
    QString Code;
    TClass Class;
    int Method;
    QDate Start;
    int Years;
    double Origin, End;
    const RTable &Months;
    double BookOpening = 0, TaxOpening = 0; // accumulated at the end of December 2023
    double Reserve = 0;                     // 减值准备 standing from month ReservedFrom on
    int ReservedFrom = 1;
};

const QList<RHandAsset> &hand()
{
    static const QDate start(2023, 12, 15);
    static const QList<RHandAsset> assets = {
        {u"L"_s, Furniture, Depreciation::StraightLine, start, 7, 100000, 5000, lMonths},
        {u"S"_s, Machines, Depreciation::SumOfYearsDigits, start, 6, 31000, 1000, sMonths},
        {u"D"_s, Electronics, Depreciation::DoubleDeclining, start, 3, 47000, 1410, dMonths},
        {u"W"_s, Vehicles, Depreciation::UnitsOfProduction, start, 8, 200000, 8000, wMonths},
        {u"I"_s, Machines, Depreciation::StraightLine, start, 5, 60000, 2400, iMonths, 0, 0, 7777.77, 10},
        {u"O"_s, Buildings, Depreciation::StraightLine, QDate(2019, 6, 15), 20, 1000000, 50000, oMonths, 214000, 213749.82, 30000},
        {u"T"_s, Electronics, Depreciation::StraightLine, start, 5, 360000, 18000, tMonths},
        {u"A"_s, Machines, Depreciation::StraightLine, start, 10, 250000, 12500, aMonths},
    };
    return assets;
}

RPeriod monthNo(int k) { return {2024 + (k - 1) / 12, (k - 1) % 12 + 1}; }

int idOf(const QString &code) { return QueryValue(u"select Id from assets where Code=:C"_s, {DBParam(u"C"_s, code)}).toInt(); }

// The ledger: the five classes with their tax categories, the assets, W's
// workload, O's opening balances and the tax choices of T and A.
void handLedger()
{
    TDatabase &db = AppDatabase();
    const QList<std::pair<TClass, QString>> classes = {
        {Buildings, u"房屋"_s}, {Machines, u"机器设备"_s}, {Furniture, u"家具"_s}, {Vehicles, u"运输工具"_s}, {Electronics, u"电子设备"_s}};
    for (const auto &[id, name] : classes) {
        Node(u"catalog"_s, id, u"0%1"_s.arg(int(id)), name);
        db.Execute(u"update catalog set TaxCategory=:T where Id=:I"_s,
                   {DBParam(u"T"_s, TaxBook::Categories()[id - 1].Name), DBParam(u"I"_s, int(id))});
    }
    for (const RHandAsset &h : hand()) {
        RAsset a = Asset(h.Code, h.Method, h.Start, h.Years, h.Origin, h.End);
        a.CataId = h.Class;
        Save(a);
    }
    RAssetBook w = AssetBook::Read(db, idOf(u"W"_s));
    w.WorkTotal = Yuan(400000);
    w.WorkUnit = u"公里"_s;
    AssetBook::Write(db, w);
    for (int k = 1; k <= 24; ++k)
        if (const std::optional<double> km = wMonths[size_t(k - 1)].Work)
            Workload::Store(db, monthNo(k), {{u"W"_s, Yuan(*km), {}}});

    RAssetBook o = AssetBook::Read(db, idOf(u"O"_s));
    o.OpenAccumulated = Yuan(214000);
    o.OpenMonths = 54;
    o.OpenImpairment = Yuan(30000);
    OpeningBalance::Require(Fetched(o.AssetId), o);
    AssetBook::Write(db, o);

    RAssetBook t = AssetBook::Read(db, idOf(u"T"_s));
    t.TaxOneTime = true;
    TaxBook::Save(db, t);
    RAssetBook a = AssetBook::Read(db, idOf(u"A"_s));
    a.TaxUseYears = 6;
    TaxBook::Save(db, a);
}

// A posted row as text: "2024-03 本月/累计 减值准备 税法本月/税法累计".
QString postedText(RPeriod month, TMoney amount, TMoney accumulated, TMoney reserve, TMoney taxAmount, TMoney taxAccumulated)
{
    return u"%1-%2 %3/%4 %5 %6/%7"_s.arg(month.Year)
        .arg(month.Month, 2, 10, QLatin1Char('0'))
        .arg(amount.FormatPlain(), accumulated.FormatPlain(), reserve.FormatPlain(), taxAmount.FormatPlain(), taxAccumulated.FormatPlain());
}

// The year's figures of the difference table that the hand tables give for one asset.
TTaxDifference::RAmounts yearOf(const RHandAsset &h, int year)
{
    const int first = (year - 2024) * 12;
    TTaxDifference::RAmounts a;
    a.Origin = a.TaxBasis = Yuan(h.Origin);
    a.BookAccumulated = Yuan(h.BookOpening);
    a.TaxAccumulated = Yuan(h.TaxOpening);
    for (int i = 0; i < first + 12; ++i) {
        const TMoney book = Yuan(h.Months[size_t(i)].Book), tax = Yuan(h.Months[size_t(i)].Tax);
        a.BookAccumulated += book, a.TaxAccumulated += tax;
        if (i >= first)
            a.BookYear += book, a.TaxYear += tax;
    }
    return a;
}

QList<TMoney> figures(const TTaxDifference::RAmounts &a)
{
    return {a.Origin,         a.BookYear,   a.BookAccumulated,     a.TaxBasis,       a.TaxYear,
            a.AcceleratedTax, a.GeneralTax, a.AcceleratedExcess(), a.TaxAccumulated, a.Adjustment()};
}

// The year's table: each row's 本年 figures and its adjustment the sum of its
// assets' (账载 − 税收), and the 合计 the sum of the category rows.
void checkDifferences(int year, TMoney totalAdjustment)
{
    TTaxDifference table;
    table.Build(year);
    const std::vector<TTaxDifference::RLine> &lines = table.Lines();
    QCOMPARE(int(lines.size()), 8); // five categories, 其中 accelerated, 其中 one-time, 合计
    const auto check = [&](const TTaxDifference::RLine &line, const std::function<bool(const RHandAsset &)> &in) {
        TTaxDifference::RAmounts want;
        TMoney differences;
        for (const RHandAsset &h : hand())
            if (in(h)) {
                const TTaxDifference::RAmounts a = yearOf(h, year);
                want.Add(a);
                differences += a.BookYear - a.TaxYear;
            }
        const TTaxDifference::RAmounts &got = line.Amounts;
        const QString where = u"%1 %2"_s.arg(year).arg(line.Name);
        QCOMPARE(where + u": "_s + got.Adjustment().FormatPlain(), where + u": "_s + differences.FormatPlain());
        const QList<TMoney> gotFigures = {got.Origin, got.BookYear, got.BookAccumulated, got.TaxYear, got.TaxAccumulated};
        const QList<TMoney> wantFigures = {want.Origin, want.BookYear, want.BookAccumulated, want.TaxYear, want.TaxAccumulated};
        QVERIFY2(gotFigures == wantFigures, qPrintable(where));
    };
    for (int row = 0; row < 5; ++row)
        check(lines[size_t(row)], [&](const RHandAsset &h) { return h.Class == row + 1; });
    check(lines[5], [](const RHandAsset &h) { return h.Code == u"A"_s; });
    check(lines[6], [](const RHandAsset &h) { return h.Code == u"T"_s; });
    check(lines[7], [](const RHandAsset &) { return true; });
    TTaxDifference::RAmounts categories;
    for (int row = 0; row < 5; ++row)
        categories.Add(lines[size_t(row)].Amounts);
    QCOMPARE(figures(table.Total().Amounts), figures(categories));
    QCOMPARE(table.Total().Amounts.Adjustment(), totalAdjustment);
}

} // namespace

// The eight assets closed through 24 months: every posted month of both books
// as the tables above, then the difference tables of 2024 and 2025.
void TestOtherBooks::twoYearsByHand()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    handLedger();
    QCOMPARE(int(Workload::Missing(AppDatabase(), monthNo(7)).size()), 1); // W's month without an entry
    for (int k = 1; k <= 24; ++k) {
        if (k == 10)
            Impairment::Record(idOf(u"I"_s), QDate(2024, 10, 20), Yuan(7777.77), u"市价大幅下跌"_s);
        QCOMPARE(MonthClose::Close(monthNo(k)), int(hand().size()));
    }
    for (const RHandAsset &h : hand()) {
        QSqlQuery q = AppDatabase().Select(u"select Period, Amount, Accumulated, Impairment, TaxAmount, TaxAccumulated "
                                           "from depreposted where AssetId=:A order by Period"_s,
                                           {DBParam(u"A"_s, idOf(h.Code))});
        TMoney book = Yuan(h.BookOpening), tax = Yuan(h.TaxOpening);
        int k = 0;
        while (NextRow(q)) {
            ++k;
            QVERIFY2(k <= 24, qPrintable(h.Code));
            const RMonth &m = h.Months[size_t(k - 1)];
            book += Yuan(m.Book), tax += Yuan(m.Tax);
            const TMoney reserve = k >= h.ReservedFrom ? Yuan(h.Reserve) : TMoney();
            const QString got =
                postedText(RPeriod::FromKey(q.value(0).toInt()), TMoney::FromValue(q.value(1)), TMoney::FromValue(q.value(2)),
                           TMoney::FromValue(q.value(3)), TMoney::FromValue(q.value(4)), TMoney::FromValue(q.value(5)));
            QCOMPARE(h.Code + u' ' + got, h.Code + u' ' + postedText(monthNo(k), Yuan(m.Book), book, reserve, Yuan(m.Tax), tax));
        }
        QCOMPARE(k, 24);
    }
    // By hand from the tables (账载 − 税收 of the year): 2024 房屋 −1,951.56, 机器
    // −4,812.97, 器具 0.00, 运输 8,491.44, 电子 −275,463.35; 2025 −1,951.56,
    // −7,797.14, 0.00, 15,756.34, 60,331.66.
    checkDifferences(2024, Yuan(-273736.44));
    checkDifferences(2025, Yuan(66339.30));
}

QTEST_GUILESS_MAIN(TestOtherBooks)
#include "tst_otherbooks.moc"
