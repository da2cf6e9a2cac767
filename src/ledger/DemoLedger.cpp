/*
 * Builds a demonstration ledger in its own database file and switches the application between it
 * and the configured database. Fill writes, in one transaction, the company, pick lists, field
 * labels, the class and department trees and a random register drawn from fixed tables of kinds
 * and department units. TDemoWriter turns a seed into reproducible assets, disposals, changes and
 * repairs. Change and repair rows are written as each asset is made and point at asset keys
 * reserved in advance, because the assets themselves go in last in one bulk insert. OfferDue and
 * MarkOffered keep an ini flag so the demonstration is offered once.
 */
#include "ledger/DemoLedger.h"
#include "app/Company.h"
#include "app/Configer.h"
#include "app/KeyValue.h"
#include "app/Paths.h"
#include "app/Startup.h"
#include "data/KeyCounter.h"
#include "data/Schema.h"
#include "ledger/Asset.h"
#include "ledger/AssetBulkInsert.h"
#include "ledger/AssetHistory.h"
#include "ledger/TaxBook.h"
#include "ledger/Tree.h"
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// The company's departments, top to bottom. An asset goes to a leaf of a
// department its class belongs to and is kept by someone who works there.
enum TDept { Office, Finance, Production, Sales, Tech, DeptCount };

// One lowest-level unit of the department tree, with the staff and rooms its assets draw from.
struct RDeptLeaf {
    TDept Top;
    QString Path;        // "总经理办公室/行政科/文秘组": every level of the tree
    QStringList Keepers; // staff of that unit
    QStringList Places;  // rooms the unit uses
};

const QList<RDeptLeaf> &deptLeaves()
{
    // Two units can share a place; allPlaces lists each place once.
    static const QList<RDeptLeaf> leaves = {
        {Office, u"总经理办公室/行政科/文秘组"_s, {u"张伟"_s, u"王芳"_s}, {u"综合楼301"_s, u"综合楼302"_s}},
        {Office, u"总经理办公室/行政科/后勤组"_s, {u"赵建国"_s, u"孙丽"_s}, {u"综合楼105"_s, u"车库"_s, u"门卫室"_s}},
        {Office, u"总经理办公室/信息中心"_s, {u"周杰"_s, u"郑浩"_s}, {u"综合楼机房"_s, u"综合楼208"_s}},
        {Finance, u"财务部/会计科/总账组"_s, {u"李娜"_s, u"陈静"_s}, {u"综合楼405"_s}},
        {Finance, u"财务部/会计科/成本组"_s, {u"吴霞"_s}, {u"综合楼406"_s}},
        {Finance, u"财务部/出纳科"_s, {u"冯雪"_s}, {u"综合楼407"_s}},
        {Production, u"生产部/一车间/机加工班"_s, {u"刘洋"_s, u"马强"_s, u"何军"_s}, {u"一号厂房"_s}},
        {Production, u"生产部/一车间/热处理班"_s, {u"杨磊"_s, u"罗平"_s}, {u"一号厂房"_s}},
        {Production, u"生产部/二车间/装配班"_s, {u"黄强"_s, u"高峰"_s}, {u"二号厂房"_s}},
        {Production, u"生产部/储运科"_s, {u"林涛"_s, u"谢敏"_s}, {u"成品仓库"_s, u"原料仓库"_s}},
        {Sales, u"销售部/华东区/上海办事处"_s, {u"徐丹"_s, u"宋佳"_s}, {u"上海办事处"_s}},
        {Sales, u"销售部/华南区/广州办事处"_s, {u"唐磊"_s}, {u"广州办事处"_s}},
        {Sales, u"销售部/市场科"_s, {u"韩梅"_s, u"曹阳"_s}, {u"综合楼501"_s}},
        {Tech, u"技术中心/研发一部"_s, {u"赵敏"_s, u"许晨"_s, u"邓超"_s}, {u"研发楼201"_s, u"研发楼202"_s}},
        {Tech, u"技术中心/研发二部"_s, {u"沈亮"_s, u"彭程"_s}, {u"研发楼301"_s}},
        {Tech, u"技术中心/质检部/来料检验组"_s, {u"蒋红"_s, u"袁斌"_s}, {u"检测中心"_s}},
    };
    return leaves;
}

// A kind of asset: where it sits in the class tree and what belongs to it.
// Each variant is "名称|规格型号|生产厂家|lowest price|highest price" (yuan, one piece).
struct RAssetKind {
    QString ClassPath; // "电子设备/计算机/台式电脑"
    int Weight;        // how common it is in the register; 0: each variant once (a building)
    QString Unit;
    QStringList Variants;
    int MinYears, MaxYears;
    // Upper bound on a single asset's quantity; 1 means always one piece.
    int MaxQty;
    QList<TDept> Depts;
    // An empty GBCode leaves the asset without a national category, as for the furniture kinds.
    QString GBCode; // the national classification's category
};

// The first five kinds have weight 0 and two variants each, giving the ten buildings Fill places
// at the head of a register of 50 or more assets.
const QList<RAssetKind> &assetKinds()
{
    static const QList<RAssetKind> kinds = {
        {u"房屋及建筑物/生产用房/厂房"_s,
         0,
         u"栋"_s,
         {u"一号厂房|钢结构 单层 3600㎡|中建三局第一建设工程有限公司|4000000|6000000"_s,
          u"二号厂房|钢结构 单层 5200㎡|江苏华建建设股份有限公司|6000000|9000000"_s},
         20,
         30,
         1,
         {Production},
         u"1020000"_s},
        {u"房屋及建筑物/生产用房/仓库"_s,
         0,
         u"栋"_s,
         {u"成品仓库|钢结构 1200㎡|江苏华建建设股份有限公司|1200000|2500000"_s,
          u"原料仓库|砖混结构 800㎡|苏州二建建筑集团有限公司|600000|1200000"_s},
         20,
         30,
         1,
         {Production},
         u"1020000"_s},
        {u"房屋及建筑物/非生产用房/办公楼"_s,
         0,
         u"栋"_s,
         {u"综合办公楼|框架结构 六层 4800㎡|中建三局第一建设工程有限公司|9000000|15000000"_s,
          u"研发楼|框架结构 四层 3200㎡|苏州二建建筑集团有限公司|6000000|9000000"_s},
         30,
         40,
         1,
         {Office, Tech},
         u"1020000"_s},
        {u"房屋及建筑物/非生产用房/职工宿舍及食堂"_s,
         0,
         u"栋"_s,
         {u"职工宿舍楼|砖混结构 五层 2600㎡|苏州二建建筑集团有限公司|2500000|5000000"_s,
          u"职工食堂|砖混结构 两层 900㎡|苏州二建建筑集团有限公司|900000|1600000"_s},
         30,
         40,
         1,
         {Office},
         u"1020000"_s},
        {u"房屋及建筑物/附属建筑物/门卫及配电房"_s,
         0,
         u"间"_s,
         {u"门卫室|砖混结构 40㎡|苏州二建建筑集团有限公司|60000|120000"_s,
          u"配电房|砖混结构 120㎡|苏州二建建筑集团有限公司|180000|400000"_s},
         20,
         30,
         1,
         {Office},
         u"1020000"_s},
        {u"机器设备/通用设备/金属切削机床"_s,
         6,
         u"台"_s,
         {u"数控车床|CK6140|沈阳机床股份有限公司|90000|160000"_s, u"立式加工中心|VMC850|大连机床集团有限责任公司|280000|450000"_s,
          u"万能铣床|X6132|北京第一机床厂|60000|110000"_s, u"摇臂钻床|Z3050×16|中捷机床有限公司|45000|80000"_s,
          u"平面磨床|M7130|杭州机床集团有限公司|50000|90000"_s},
         10,
         15,
         1,
         {Production},
         u"2100000"_s},
        {u"机器设备/通用设备/起重及动力设备"_s,
         3,
         u"台"_s,
         {u"螺杆空气压缩机|LG-10/8 55kW|上海复盛实业有限公司|60000|95000"_s,
          u"电动单梁起重机|LD 5t 跨度16.5m|河南卫华重型机械股份有限公司|40000|70000"_s,
          u"柴油发电机组|200kW|潍柴动力股份有限公司|120000|180000"_s},
         10,
         15,
         1,
         {Production},
         u"2100000"_s},
        {u"机器设备/专用设备/注塑及包装设备"_s,
         4,
         u"台"_s,
         {u"注塑机|HTF250X/TJ|海天塑机集团有限公司|260000|380000"_s, u"全自动包装机|DXD-420|温州正博机械有限公司|40000|70000"_s,
          u"热收缩包装机|BS-4525|杭州中亚机械股份有限公司|30000|50000"_s},
         10,
         12,
         1,
         {Production},
         u"2100000"_s},
        {u"机器设备/专用设备/检测仪器"_s,
         4,
         u"台"_s,
         {u"三坐标测量机|Global S 07.10.07|海克斯康测量技术(青岛)有限公司|550000|900000"_s,
          u"洛氏硬度计|HR-150A|莱州华银试验仪器有限公司|6000|12000"_s,
          u"万能材料试验机|WDW-100E|济南时代试金试验机有限公司|90000|160000"_s},
         5,
         10,
         1,
         {Tech},
         u"2400000"_s},
        {u"运输设备/汽车/小轿车"_s,
         2,
         u"辆"_s,
         {u"小轿车|帕萨特 2.0T 自动|上汽大众汽车有限公司|200000|260000"_s, u"小轿车|凯美瑞 2.5L 自动|广汽丰田汽车有限公司|190000|240000"_s,
          u"商务车|别克GL8 2.0T|上汽通用汽车有限公司|280000|380000"_s},
         4,
         6,
         1,
         {Office, Sales},
         u"2030000"_s},
        {u"运输设备/汽车/货车"_s,
         1,
         u"辆"_s,
         {u"轻型厢式货车|JX5044XXY|江铃汽车股份有限公司|90000|130000"_s,
          u"中型载货汽车|解放J6L 6.8米|一汽解放汽车有限公司|180000|280000"_s},
         4,
         8,
         1,
         {Production, Sales},
         u"2030000"_s},
        {u"运输设备/场内运输/叉车"_s,
         3,
         u"台"_s,
         {u"电动叉车|CPD20 2t|安徽合力股份有限公司|70000|110000"_s, u"内燃叉车|CPC30 3t|杭叉集团股份有限公司|80000|120000"_s,
          u"电动搬运车|CBD15 1.5t|诺力智能装备股份有限公司|18000|30000"_s},
         5,
         10,
         1,
         {Production},
         u"2030000"_s},
        {u"电子设备/计算机/台式电脑"_s,
         24,
         u"台"_s,
         {u"台式电脑|启天M437 i5/16G/512G|联想(北京)有限公司|4200|5800"_s,
          u"台式电脑|ProDesk 400 G9 i5/8G/512G|惠普贸易(上海)有限公司|3800|5200"_s,
          u"台式电脑|OptiPlex 7010 i7/16G/1T|戴尔(中国)有限公司|5800|7600"_s,
          u"图形工作站|Precision 3660 i9/64G/2T|戴尔(中国)有限公司|14000|22000"_s},
         3,
         5,
         1,
         {Office, Finance, Production, Sales, Tech},
         u"2010000"_s},
        {u"电子设备/计算机/笔记本电脑"_s,
         14,
         u"台"_s,
         {u"笔记本电脑|ThinkPad T14 i7/16G/512G|联想(北京)有限公司|8000|11000"_s,
          u"笔记本电脑|Latitude 5440 i5/16G/512G|戴尔(中国)有限公司|5800|7800"_s,
          u"笔记本电脑|MateBook 14 i5/16G/1T|华为终端有限公司|5200|6800"_s},
         3,
         5,
         1,
         {Office, Finance, Sales, Tech},
         u"2010000"_s},
        {u"电子设备/计算机/服务器"_s,
         2,
         u"台"_s,
         {u"机架式服务器|PowerEdge R750 2U|戴尔(中国)有限公司|58000|120000"_s,
          u"机架式服务器|FusionServer 2288H V6|超聚变数字技术有限公司|52000|110000"_s,
          u"存储服务器|NF5280M6|浪潮电子信息产业股份有限公司|38000|80000"_s},
         3,
         5,
         1,
         {Office},
         u"2010000"_s},
        {u"电子设备/计算机/网络设备"_s,
         3,
         u"台"_s,
         {u"核心交换机|S5735-L48T4X|华为技术有限公司|18000|32000"_s, u"接入交换机|S5130S-28S|新华三技术有限公司|2500|4200"_s,
          u"防火墙|USG6510E|华为技术有限公司|12000|22000"_s},
         3,
         5,
         1,
         {Office},
         u"2010000"_s},
        {u"电子设备/办公设备/打印机"_s,
         8,
         u"台"_s,
         {u"激光打印机|LaserJet Pro M404dn|惠普贸易(上海)有限公司|1800|2600"_s, u"票据打印机|LQ-630KII|爱普生(中国)有限公司|1600|2200"_s,
          u"彩色激光打印机|HL-L8360CDW|兄弟(中国)商业有限公司|4800|7200"_s},
         3,
         5,
         1,
         {Office, Finance, Production, Sales, Tech},
         u"2020000"_s},
        {u"电子设备/办公设备/复印机"_s,
         3,
         u"台"_s,
         {u"数码复合机|IM 2702|理光(中国)投资有限公司|16000|22000"_s, u"彩色数码复合机|iR-ADV DX 4825|佳能(中国)有限公司|32000|58000"_s},
         5,
         5,
         1,
         {Office, Finance, Sales, Tech},
         u"2020000"_s},
        {u"电子设备/办公设备/投影及会议设备"_s,
         3,
         u"台"_s,
         {u"投影仪|CB-X50|爱普生(中国)有限公司|3500|5200"_s, u"投影仪|MX560|明基电通有限公司|3200|4600"_s,
          u"会议平板|MAXHUB V6 65英寸|广州视臻信息科技有限公司|12000|26000"_s},
         5,
         5,
         1,
         {Office, Sales, Tech},
         u"2020000"_s},
        {u"办公家具/桌椅/办公桌"_s,
         10,
         u"张"_s,
         {u"职员办公桌|1400×700×750|震旦(中国)有限公司|2000|3200"_s, u"经理办公桌|1800×900×760 胡桃木|圣奥科技股份有限公司|5600|9000"_s,
          u"屏风工位|四人位 2400×1200|震旦(中国)有限公司|6000|8800"_s},
         5,
         8,
         6,
         {Office, Finance, Production, Sales, Tech},
         QString()},
        {u"办公家具/桌椅/会议桌"_s,
         2,
         u"张"_s,
         {u"会议桌|3600×1500 十二人位|圣奥科技股份有限公司|9000|16000"_s, u"洽谈桌|Φ1000 圆桌|震旦(中国)有限公司|2200|3600"_s},
         5,
         8,
         2,
         {Office, Sales, Tech},
         QString()},
        {u"办公家具/柜架/文件柜"_s,
         6,
         u"组"_s,
         {u"钢制文件柜|1850×900×400|洛阳花都家具集团有限公司|2000|2600"_s, u"保密柜|BGX-5/D1-60|广东金鹰保险柜有限公司|3200|5200"_s,
          u"手摇密集架|七列十二节|洛阳花都家具集团有限公司|18000|32000"_s},
         8,
         10,
         4,
         {Office, Finance, Production},
         QString()},
    };
    return kinds;
}

// One variant of a kind, read once so that every asset shares its texts.
struct RVariant {
    QString Name, PartNo, Factory;
    int LowestPrice, HighestPrice;
};

// Parsed once per Fill, with the outer list parallel to assetKinds(). A missing cell gives an
// empty text or a price of 0 through value() and toInt().
QList<QList<RVariant>> variantsOfKinds()
{
    QList<QList<RVariant>> all;
    for (const RAssetKind &k : assetKinds()) {
        all.append(QList<RVariant>());
        for (const QString &text : k.Variants) {
            const QStringList cells = text.split(u'|');
            all.last().append(RVariant{cells.value(0), cells.value(1), cells.value(2), cells.value(3).toInt(), cells.value(4).toInt()});
        }
    }
    return all;
}

// The company the demonstration ledger belongs to.
void writeCompany()
{
    // Loading first keeps any company fields not set here as they are stored.
    TCompany &c = CurrentCompany();
    c.Load();
    c.CompanyName = u"苏州华东精密机械有限公司"_s;
    c.Manager = u"王建国"_s;
    c.Tel = u"0512-62581234"_s;
    c.Fax = u"0512-62581235"_s;
    c.Address = u"江苏省苏州市工业园区星湖街328号"_s;
    c.Zip = u"215123"_s;
    c.Profile = u"主要从事精密机械零部件的研发、生产和销售, 员工三百余人。"_s;
    c.Save();
}

QStringList allKeepers()
{
    QStringList all;
    for (const RDeptLeaf &d : deptLeaves())
        all += d.Keepers;
    return all;
}

QStringList allPlaces()
{
    QStringList all;
    for (const RDeptLeaf &d : deptLeaves())
        for (const QString &p : d.Places)
            if (!all.contains(p))
                all += p;
    return all;
}

const QStringList addKinds = {u"购入"_s, u"自建"_s, u"投资者投入"_s, u"捐赠"_s, u"盘盈"_s};
const QStringList useStates = {u"在用"_s, u"闲置"_s, u"维修中"_s, u"封存"_s};
const QStringList reduceWays = {u"报废"_s, u"出售"_s, u"调出"_s, u"盘亏"_s};
const QStringList repairKinds = {u"日常保养"_s, u"故障维修"_s, u"大修"_s};
const QStringList repairDepts = {u"厂家售后"_s, u"设备科"_s, u"信息中心"_s};
// Pick chooses uniformly, so the doubled first entry makes that source come up half the time.
const QStringList fundSources = {u"自有资金"_s, u"自有资金"_s, u"银行贷款"_s, u"技改专项资金"_s};

void writePickLists()
{
    const QList<std::pair<int, QStringList>> lists = {
        {kPickStaff, allKeepers()},   {kPickAddKind, addKinds},       {kPickLayPlace, allPlaces()},  {kPickUseState, useStates},
        {kPickReduceWay, reduceWays}, {kPickRepairKind, repairKinds}, {kPickRepairDept, repairDepts}};
    // Each pick list is stored as one text with its items separated by CR LF.
    for (const auto &[key, items] : lists)
        TKeyValue2::WriteValues(key, items.join(u"\r\n"_s), false, 0, 0);
}

// The two custom fields the demonstration fills get names, so they show.
void writeFieldLabels()
{
    constexpr int firstLabelKey = 4; // Str1; Date1 is the tenth label
    TKeyValue2::WriteValues(firstLabelKey, u"资金来源"_s, false, 0, 0);
    // Key 4 holds the first label, so adding 9 reaches the tenth label, the one for Date1.
    TKeyValue2::WriteValues(firstLabelKey + 9, u"保修到期"_s, false, 0, 0);
}

// The top classes' tax categories (their sub-classes take them over).
void writeTaxCategories(const QHash<QString, std::pair<int, QString>> &classesMade)
{
    const QStringList categories = TaxBook::CategoryNames();
    const QList<std::pair<QString, int>> tops = {
        {u"房屋及建筑物"_s, 0}, {u"机器设备"_s, 1}, {u"办公家具"_s, 2}, {u"运输设备"_s, 3}, {u"电子设备"_s, 4}};
    // Keys in classesMade start with '/', as addPath builds them, so a top class is found under
    // "/" plus its name. Each top takes the category at its position in CategoryNames.
    for (const auto &[name, category] : tops)
        if (const auto it = classesMade.constFind(u'/' + name); it != classesMade.cend())
            AppDatabase().Execute(u"update catalog set TaxCategory = :T where Id = :Id"_s,
                                  {DBParam(u"T"_s, categories[category]), DBParam(u"Id"_s, it->first)});
}

// Adds the nodes of `path` ("a/b/c") that are not there yet; returns the leaf's Id.
template <class Record, class Set>
int addPath(const QString &path, QHash<QString, std::pair<int, QString>> *made)
{
    // Walks the path one level at a time. A level already in `made` reuses its Id and Code; a new
    // one is created under the previous level's code and recorded, so later paths sharing a prefix
    // build on it.
    QString parentCode, sofar;
    int id = 0;
    for (const QString &name : path.split(u'/')) {
        sofar += u'/' + name;
        auto it = made->constFind(sofar);
        if (it == made->constEnd()) {
            Record r;
            r.ParentCode = parentCode;
            r.Name = name;
            // A failed insert throws, and the exception leaves Fill's transaction uncommitted.
            if (!Set::NewChild(r))
                throw EZoError(u"无法添加“%1”"_s.arg(name));
            // The Id and Code stored are the ones the record holds after NewChild, and the code
            // becomes the parent code of the next level.
            it = made->insert(sofar, {r.Id, r.Code});
        }
        id = it->first;
        parentCode = it->second;
    }
    return id;
}

// The last day an asset may have happened on, fixed so a seed always gives the same ledger.
const QDate lastDay(2026, 11, 30);

class TDemoWriter {
public:
    // The total weight is summed once so that PickKind can draw a single number over all kinds.
    explicit TDemoWriter(quint32 seed) : m_random(seed)
    {
        for (const RAssetKind &k : assetKinds())
            m_totalWeight += k.Weight;
    }

    // bounded(n) returns a value in 0..n-1.
    int Pick(int n) { return int(m_random.bounded(n)); }
    template <class T>
    const T &Pick(const QList<T> &list)
    {
        return list[Pick(int(list.size()))];
    }
    bool Chance(int percent) { return Pick(100) < percent; }
    // Both ends are included; when `to` is not after `from`, the result is `from`.
    QDate DateBetween(const QDate &from, const QDate &to)
    {
        const int days = int(from.daysTo(to));
        return days > 0 ? from.addDays(Pick(days + 1)) : from;
    }

    // Subtracts each weight in turn from a draw in 0..total-1 and returns the kind where the draw
    // goes below zero. Weight-0 kinds can never be returned this way. For example, with leading
    // weights 0,0,0,0,0,6,3, a draw of 7 passes kind 5 (leaving 1) and stops at kind 6.
    int PickKind()
    {
        int w = Pick(m_totalWeight);
        const QList<RAssetKind> &kinds = assetKinds();
        for (int i = 0; i < kinds.size(); ++i)
            if ((w -= kinds[i].Weight) < 0)
                return i;
        return 0;
    }

    // A price between the two as a shop or a builder would state it.
    TMoney PriceBetween(int lowest, int highest)
    {
        // Rounds down to a step that grows with the price, then makes half of the prices under
        // 100000 end in 9. For example, in 4200..5800 a draw of 4637 becomes 4600 and, half the
        // time, 4599; a building drawn at 4583211 becomes 4580000.
        qint64 yuan = lowest + Pick(highest - lowest + 1);
        const qint64 step = yuan >= 1000000 ? 10000 : yuan >= 1000 ? 100 : 10;
        yuan = yuan / step * step;
        if (yuan < 100000 && Chance(50))
            yuan -= 1; // 4599.00
        return TMoney::Yuan(yuan);
    }

    RAsset MakeAsset(int serial, const RAssetKind &kind, const RVariant &variant, int cataId, const RDeptLeaf &dept, int deptId)
    {
        RAsset a;
        // Codes and bar codes follow the serial: serial 37 gives ZC000037 and 690000000037.
        a.Code = u"ZC%1"_s.arg(serial, 6, 10, QLatin1Char('0'));
        a.BarCode = u"69%1"_s.arg(serial, 10, 10, QLatin1Char('0'));
        a.CataId = cataId;
        a.UseDeptId = deptId;
        a.Name = variant.Name;
        a.PartNo = variant.PartNo;
        a.Factory = variant.Factory;
        a.GBCode = kind.GBCode;
        const bool building = kind.Weight == 0;
        // Buildings are old; the rest mostly bought within their life.
        const QDate bought = building ? DateBetween(QDate(2006, 1, 1), QDate(2016, 12, 31))
                                      : DateBetween(lastDay.addYears(-qMax(kind.MaxYears + 2, 6)), lastDay);
        a.AccountDate = QDateTime(bought, QTime(0, 0));
        a.BuildDate = QString::number(bought.year() - (Chance(30) ? 1 : 0));
        // Only kinds allowing several pieces get more than one, in 40% of cases, and then
        // 2..MaxQty. For example, MaxQty 6 gives 2 to 6.
        a.Qty = kind.MaxQty > 1 && Chance(40) ? 2 + Pick(kind.MaxQty - 1) : 1;
        a.Unit = kind.Unit;
        a.AddKind = building     ? (Chance(70) ? u"自建"_s : u"购入"_s)
                    : Chance(90) ? u"购入"_s
                                 : Pick(QList<QString>{u"投资者投入"_s, u"捐赠"_s, u"盘盈"_s});
        const int state = Pick(100);
        // States are in use 88%, idle 7%, under repair 3% and sealed 2% of the time.
        a.UseState = state < 88 ? useStates[0] : state < 95 ? useStates[1] : state < 98 ? useStates[2] : useStates[3];
        a.LayPlace = building ? a.Name : Pick(dept.Places);
        a.Depositary = Pick(dept.Keepers);
        const TMoney price = PriceBetween(variant.LowestPrice, variant.HighestPrice);
        a.Price = price;
        const TMoney origin = price * *a.Qty;
        a.OriginValue = origin;
        // Rate 5% in 85% of cases; otherwise 3% or 0% with even odds, so about 7.5% each.
        a.EndValueRate = Chance(85) ? 5 : Chance(50) ? 3 : 0;
        // EndValue is the rate applied to the whole original value, rounded half-even to the cent.
        a.EndValue = origin.MulDiv(*a.EndValueRate, 100, TRounding::CentsHalfEven);
        a.UseYears = kind.MinYears + Pick(kind.MaxYears - kind.MinYears + 1);
        const int method = Pick(100);
        // Method Ids 1 to 4 are assigned 84%, 6%, 7% and 3% of the time; these Ids must exist in
        // the method table of the ledger being filled.
        a.MethodId = method < 84 ? 1 : method < 90 ? 2 : method < 97 ? 3 : 4;
        a.Str1 = Pick(fundSources);
        if (!building && Chance(70))
            a.Date1 = QDateTime(bought.addYears(price > TMoney::Yuan(100000) ? 2 : 3), QTime(0, 0));
        a.AssetNote = Chance(8) ? u"%1年度盘点已核对"_s.arg(lastDay.year() - 1) : QString();
        return a;
    }

    // Worn out or sold: electronics and cars near the end of their life, rarely anything else.
    void MaybeDispose(RAsset &a, const RAssetKind &kind)
    {
        // Buildings are never disposed of.
        if (kind.Weight == 0)
            return; // the buildings are all still there
        const QDate bought = a.AccountDate->date();
        const QDate endOfLife = bought.addYears(*a.UseYears);
        const bool electronic = kind.ClassPath.startsWith(u"电子设备"_s), vehicle = kind.ClassPath.startsWith(u"运输设备"_s);
        // Electronics and vehicles whose life has ended by the last day are worn out 35% of the
        // time. Any other asset, or one that is not worn out, has only a 2% chance of disposal.
        const bool worn = endOfLife <= lastDay && (electronic || vehicle) && Chance(35);
        if (!worn && !Chance(2))
            return;
        // A worn-out asset goes from six months before its end of life, any other from six months
        // after purchase; if that start falls after the last day, the asset stays.
        const QDate from = worn ? endOfLife.addMonths(-6) : bought.addMonths(6);
        if (from > lastDay)
            return;
        a.ReduceDate = QDateTime(DateBetween(from, lastDay), QTime(0, 0));
        // Vehicles are always sold, even on the 2% path; other worn-out assets are scrapped, and
        // the rest take a random way.
        a.ReduceWay = vehicle ? u"出售"_s : worn ? u"报废"_s : Pick(reduceWays);
        a.ReduceHandman = a.Depositary;
        a.ReduceCheckman = u"李娜"_s;
        a.ReduceNote = a.ReduceWay == u"报废"_s ? u"已超过使用年限, 经鉴定无维修价值"_s : QString();
        a.UseState = useStates[0];
    }

    // A confirmed change: moved to another keeper and place, or a change of state.
    void AddChange(const RAsset &a, const RDeptLeaf &dept, int id)
    {
        const QDate date = DateBetween(a.AccountDate->date().addMonths(1), a.ReduceDate ? a.ReduceDate->date() : lastDay);
        // A move is only possible when the unit has more than one keeper or place, and then
        // happens 70% of the time.
        const bool move = dept.Keepers.size() > 1 || dept.Places.size() > 1 ? Chance(70) : false;
        QString keeper1 = a.Depositary, place1 = a.LayPlace, state1 = a.UseState;
        if (move) {
            // The earlier keeper and place are the next entries after the current ones, wrapping
            // round. For example, with keepers [A, B] and current B, (1 + 1) % 2 = 0 gives A.
            keeper1 = dept.Keepers.size() > 1 ? dept.Keepers[(dept.Keepers.indexOf(a.Depositary) + 1) % dept.Keepers.size()] : a.Depositary;
            place1 = dept.Places.size() > 1 ? dept.Places[(dept.Places.indexOf(a.LayPlace) + 1) % dept.Places.size()] : a.LayPlace;
        } else {
            // A change of state toggles: an asset now in use was idle before, and any other was in
            // use.
            state1 = a.UseState == useStates[0] ? useStates[1] : useStates[0];
        }
        AppDatabase().Execute(
            u"insert into modification(Id, AssetId, ModifyDate, ModifyReason, UseState1, UseState2, Depositary1, Depositary2, "
            "Layplace1, Layplace2, Description, Handman, Sanctionman, Checkman, CheckTime) values(:Id, :AssetId, :ModifyDate, "
            ":Reason, :State1, :State2, :Keeper1, :Keeper2, :Place1, :Place2, :Description, :Handman, :Sanctionman, :Checkman, "
            ":CheckTime)"_s,
            {DBParam(u"Id"_s, id), DBParam(u"AssetId"_s, a.Id), DBParam(u"ModifyDate"_s, QDateTime(date, QTime(0, 0))),
             DBParam(u"Reason"_s, move ? u"人员调整"_s : u"使用状况变更"_s), DBParam(u"State1"_s, state1), DBParam(u"State2"_s, a.UseState),
             DBParam(u"Keeper1"_s, keeper1), DBParam(u"Keeper2"_s, a.Depositary), DBParam(u"Place1"_s, place1),
             DBParam(u"Place2"_s, a.LayPlace),
             DBParam(u"Description"_s, move ? u"%1交接给%2"_s.arg(keeper1, a.Depositary) : u"%1转为%2"_s.arg(state1, a.UseState)),
             DBParam(u"Handman"_s, a.Depositary), DBParam(u"Sanctionman"_s, u"王建国"_s), DBParam(u"Checkman"_s, u"李娜"_s),
             DBParam(u"CheckTime"_s, QDateTime(date.addDays(1), QTime(9, 30)))});
    }

    // Writes one repair row keyed `id`, sent between three months after purchase and the disposal
    // or last day.
    void AddRepair(const RAsset &a, const RAssetKind &kind, int id)
    {
        const QDate sent = DateBetween(a.AccountDate->date().addMonths(3), a.ReduceDate ? a.ReduceDate->date() : lastDay);
        const bool electronic = kind.ClassPath.startsWith(u"电子设备"_s);
        const QStringList faults = electronic ? QStringList{u"无法开机"_s, u"频繁死机"_s, u"卡纸"_s, u"硬盘故障"_s}
                                              : QStringList{u"异响"_s, u"漏油"_s, u"精度下降"_s, u"定期保养"_s};
        const QString fault = Pick(faults);
        // The cost is 2 to 9 percent of one piece's value, because the original value is divided
        // by the quantity, and never under 80.
        const int fund =
            qMax(80, int(a.OriginValue->MulDiv(2 + Pick(8), qint64(*a.Qty) * 100, TRounding::UnitHalfEven).Units() / TMoney::Scale));
        AppDatabase().Execute(
            u"insert into repair(Id, AssetId, SendDate, Malfunction, RepairDate, RepairKind, RepairDept, RepairDetails, Fund, "
            "Handman, Sanctionman, Note) values(:Id, :AssetId, :SendDate, :Malfunction, :RepairDate, :Kind, :Dept, :Details, "
            ":Fund, :Handman, :Sanctionman, :Note)"_s,
            {DBParam(u"Id"_s, id), DBParam(u"AssetId"_s, a.Id), DBParam(u"SendDate"_s, QDateTime(sent, QTime(0, 0))),
             DBParam(u"Malfunction"_s, fault), DBParam(u"RepairDate"_s, QDateTime(sent.addDays(2 + Pick(12)), QTime(0, 0))),
             DBParam(u"Kind"_s, fault == u"定期保养"_s ? repairKinds[0] : repairKinds[1 + (Chance(15) ? 1 : 0)]),
             DBParam(u"Dept"_s, electronic ? repairDepts[2] : Pick(repairDepts)),
             DBParam(u"Details"_s, electronic ? u"更换故障部件, 恢复系统"_s : u"检修并更换易损件"_s), DBParam(u"Fund"_s, double(fund)),
             DBParam(u"Handman"_s, a.Depositary), DBParam(u"Sanctionman"_s, u"王建国"_s), DBParam(u"Note"_s, QString())});
    }

private:
    QRandomGenerator m_random;
    int m_totalWeight = 0;
};

} // namespace

namespace DemoLedger {

// Everything runs in one transaction, so a throw anywhere leaves no partial ledger committed.
void Fill(int assetCount, quint32 seed)
{
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    // Writing first takes the writer's lock on either back end (the one backup
    // row is there in every ledger), so a second run waits here until the
    // first has committed and then finds its rows.
    db.Execute(u"update backup set TypeId=TypeId"_s);
    // The check runs after the lock so that a second run sees the first run's committed rows and
    // refuses.
    if (QueryValue(u"select count(*) from assets"_s).toInt() > 0 || QueryValue(u"select count(*) from catalog"_s).toInt() > 0)
        throw EZoError(u"数据库中已有资产或分类, 演示数据只能装入空的账套."_s);
    writeCompany();
    writePickLists();
    writeFieldLabels();

    QHash<QString, std::pair<int, QString>> classesMade, deptsMade;
    const QList<RAssetKind> &kinds = assetKinds();
    QList<int> classOf;
    for (const RAssetKind &k : kinds)
        classOf.append(addPath<RCatalog, TCatalogSet>(k.ClassPath, &classesMade));
    writeTaxCategories(classesMade);
    const QList<RDeptLeaf> &depts = deptLeaves();
    QList<int> deptOf;
    // Groups the unit indexes under their top department, so an asset first picks one of its
    // kind's tops and then a unit within it.
    QList<QList<int>> deptsOfTop(DeptCount);
    for (int i = 0; i < depts.size(); ++i) {
        deptOf.append(addPath<RDepartment, TDepartmentSet>(depts[i].Path, &deptsMade));
        deptsOfTop[depts[i].Top].append(i);
    }

    TDemoWriter w(seed);
    // Change and repair keys are taken from the next free Ids and increased by hand as rows are
    // written, then reported to KeyCounter after the loop.
    int changeId = db.NextId(u"modification"_s), repairId = db.NextId(u"repair"_s);
    // The assets go in at the end in one bulk insert, which gives them these keys.
    const int firstAssetId = db.NextId(u"assets"_s);
    QList<RAsset> assets;
    assets.reserve(assetCount);
    // A register of some size starts with the company's buildings, each once.
    const QList<QList<RVariant>> variants = variantsOfKinds();
    QList<std::pair<int, int>> buildings;
    // Below 50 assets the buildings list stays empty and every kind is drawn by weight.
    for (int k = 0; k < kinds.size() && assetCount >= 50; ++k)
        if (kinds[k].Weight == 0)
            for (int v = 0; v < variants[k].size(); ++v)
                buildings.append({k, v});
    for (int i = 1; i <= assetCount; ++i) {
        const int k = i <= buildings.size() ? buildings[i - 1].first : w.PickKind();
        const RAssetKind &kind = kinds[k];
        const RVariant &variant = i <= buildings.size() ? variants[k][buildings[i - 1].second] : w.Pick(variants[k]);
        const int d = w.Pick(deptsOfTop[w.Pick(kind.Depts)]);
        RAsset a = w.MakeAsset(i, kind, variant, classOf[k], depts[d], deptOf[d]);
        // Asset Ids are assigned before insertion so that change and repair rows can refer to
        // them.
        a.Id = firstAssetId + i - 1;
        w.MaybeDispose(a, kind);
        if (w.Chance(4))
            w.AddChange(a, depts[d], changeId++);
        if (w.Chance(5))
            w.AddRepair(a, kind, repairId++);
        assets.append(std::move(a));
    }
    // NoteUsed is given the last key actually used; with no rows written, that is one below the
    // first free Id.
    KeyCounter::NoteUsed(db, u"modification"_s, changeId - 1);
    KeyCounter::NoteUsed(db, u"repair"_s, repairId - 1);
    AssetBulkInsert::Insert(assets);
    // The bulk insert must have given the first asset the reserved Id, or the change and repair
    // rows would point at other assets; throwing here aborts the transaction.
    if (!assets.isEmpty() && assets.first().Id != firstAssetId)
        throw EZoError(u"演示资产的编号与变更和维修记录不一致."_s);
    trans.Commit();
}

} // namespace DemoLedger

namespace DemoLedger {

QString FilePath() { return QDir(ZoPaths::DataHome()).filePath(u"demo.db"_s); }

// Compares through QFileInfo, so two spellings of the same path to the demonstration file still
// count as one.
bool IsOpen() { return AppDatabase().Connected() && QFileInfo(AppDatabase().DataSourceName()) == QFileInfo(FilePath()); }

// Creates the file on first use, connects to it and makes sure the history table exists before
// checking for data.
void Open(int assetCount)
{
    const QString path = FilePath();
    if (!QFileInfo::exists(path))
        ZoSchema::CreateDatabaseFile(path);
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(path));
    AssetHistory::EnsureTable(AppDatabase());
    // A first attempt that failed halfway left an empty ledger behind.
    if (QueryValue(u"select count(*) from assets"_s).toInt() == 0 && QueryValue(u"select count(*) from catalog"_s).toInt() == 0)
        Fill(assetCount);
}

// Goes back to the configured database, creating the default one first if needed.
void Close()
{
    TConfiger configer;
    ZoStartup::EnsureDefaultDatabase(configer);
    AppDatabase().Connect(configer.ConnectionString());
    AssetHistory::EnsureTable(AppDatabase());
}

namespace {
const QString offerSection = u"Demo"_s, offerKey = u"Offered"_s;
}

// Offered until MarkOffered has stored the flag; a missing key counts as not yet offered.
bool OfferDue() { return !TConfiger::OpenIni().ReadBool(offerSection, offerKey, false); }

void MarkOffered()
{
    TIniFile ini = TConfiger::OpenIni();
    ini.WriteBool(offerSection, offerKey, true);
    // Without Save, the flag written above would not be kept in the ini file.
    ini.Save();
}

} // namespace DemoLedger
