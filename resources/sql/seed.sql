-- Rows every ledger starts with.
insert into operator (LoginId, Password, Name, Contact, Note, Rights) values ('sa', '', '系统管理员', '', '', '');
insert into Company (Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, UseCount, Updated) values (1, '', '', '', '', '', '', '', 0, '0');
insert into backup (TypeId, BackDir) values (0, '');
insert into method (Id, Name) values (1, '直线法');
insert into method (Id, Name) values (2, '年数总和法');
insert into method (Id, Name) values (3, '双倍余额递减法');
insert into method (Id, Name) values (4, '不计提折旧');
insert into method (Id, Name) values (5, '工作量法');
-- The usual values of the pick lists 增加方式, 使用情况, 减少方式 and 维修类别, one a line.
insert into keyvalue (KeyId, Vstr) values (17, '购入
自建
投资者投入
捐赠
盘盈
融资租入
调入
其他');
insert into keyvalue (KeyId, Vstr) values (19, '在用
未使用
闲置
出租
封存
报废待处理');
insert into keyvalue (KeyId, Vstr) values (20, '出售
报废
毁损
捐赠转出
盘亏
投资转出
调出');
insert into keyvalue (KeyId, Vstr) values (21, '小修
中修
大修
日常保养');
-- The accounts of the vouchers (企业会计准则应用指南): depreciation of a department
-- without its own account goes to 管理费用; Kind 1 is 增加方式, Kind 2 减少方式; a way
-- without its own row takes the row 其他 of its kind.
insert into deptaccount (DeptId, AccountCode, AccountName) values (0, '6602', '管理费用—折旧费');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (1, '购入', '1002', '银行存款');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (1, '自建', '1604', '在建工程');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (1, '投资者投入', '4001', '实收资本');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (1, '捐赠', '6301', '营业外收入');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (1, '盘盈', '1901', '待处理财产损溢');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (1, '融资租入', '2701', '长期应付款');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (1, '调入', '2241', '其他应付款');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (1, '其他', '2241', '其他应付款');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (2, '出售', '1606', '固定资产清理');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (2, '报废', '1606', '固定资产清理');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (2, '毁损', '1606', '固定资产清理');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (2, '捐赠转出', '1606', '固定资产清理');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (2, '盘亏', '1901', '待处理财产损溢');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (2, '投资转出', '1606', '固定资产清理');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (2, '调出', '1606', '固定资产清理');
insert into wayaccount (Kind, Way, AccountCode, AccountName) values (2, '其他', '1606', '固定资产清理');
