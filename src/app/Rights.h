#pragma once
#include "data/Exceptions.h"
#include <QString>
#include <functional>

// Every right an operator can hold, with the code stored in `operator.Rights`.
enum class TRight : int {
    Options = 1,             // 选项设定权限
    AssetAdd = 9,            // 资产增加权限
    AssetDelete = 10,        // 资产删除权限
    AssetReduce = 11,        // 资产减少权限
    AssetEdit = 12,          // 资产修改权限
    RepairManage = 13,       // 资产维修管理权限
    Depreciation = 14,       // 固定资产折旧表
    Composition = 16,        // 固定资产构成分析
    ChangeManage = 18,       // 资产变更管理权限
    AccessoryAdd = 19,       // 资产附件添加权限
    CatalogEdit = 20,        // 资产分类编制
    AccessoryEdit = 21,      // 资产附件修改权限
    AccessoryDelete = 22,    // 资产附件删除权限
    PhotoAdd = 23,           // 资产图片添加权限
    PhotoEdit = 24,          // 资产图片修改权限
    PhotoDelete = 25,        // 资产图片删除权限
    AccessoryView = 26,      // 资产附件查看权限
    ChangeReport = 27,       // 资产变更报表查阅权限
    RepairReport = 28,       // 资产维修报表查阅权限
    DepartmentEdit = 29,     // 使用部门编制
    MonthClose = 30,         // 结账
    MonthReopen = 31,        // 反结账
    Company = 10000,         // 公司信息设置
    Print = 10002,           // 打印
    PrintDesign = 10003,     // 打印设计
    Export = 10004,          // 数据导出
    BackupSettings = 10005,  // 备份设置
    SaveColumnStyle = 10006, // 列样式保存
    ToolsSettings = 10007,   // 工具菜单设置
    PickColumns = 10008,     // 列选择
    Operators = 100001,      // 操作员及权限管理
};

constexpr int RightCode(TRight right) { return static_cast<int>(right); }

// A command the operator has no right to: the message says which right, and
// the boundary shows it like any other error.
class ERightRefused : public EZoError {
public:
    using EZoError::EZoError;
    explicit ERightRefused(TRight right);
};

// The rights test every command makes, answered by the checker of the
// application context: the entry installs the operator's test, the test
// fixtures one that grants everything. Without a checker every right is refused.
namespace Rights {
using Checker = std::function<bool(TRight right)>;
void SetChecker(Checker checker);
// Whether the right is held; shows nothing.
bool Allowed(TRight right);
// Raises ERightRefused ("对不起,您没有该功能的操作权限,请与管理员联系(%d).") when
// the right is not held.
void Require(TRight right);
} // namespace Rights
