-- Rows every ledger starts with.
insert into operator (LoginId, Password, Name, Contact, Note, Rights) values ('sa', '', '系统管理员', '', '', '');
insert into Company (Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, UseCount, Updated) values (1, '', '', '', '', '', '', '', 0, '0');
insert into backup (TypeId, BackDir) values (0, '');
insert into method (Id, Name) values (1, '直线法');
insert into method (Id, Name) values (2, '年数总和法');
insert into method (Id, Name) values (3, '双倍余额递减法');
insert into method (Id, Name) values (4, '不计提折旧');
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
