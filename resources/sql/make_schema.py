#!/usr/bin/env python3
# Writes schema-sqlite.sql and schema-postgresql.sql from one table list so that
# the two back ends cannot drift apart. Run it after changing a table.
tables = [
 ("assets", [("Id","int","pk"),("Code","t50"),("BarCode","t50"),("CataId","int"),("Name","t50"),("PartNo","t50"),("GBCode","t50"),("Config","t250"),("Factory","t50"),("BuildDate","t20"),("Qty","int"),("Price","float"),("Unit","t10"),("AddKind","t50"),("UseDeptId","int"),("UseState","t50"),("LayPlace","t50"),("Depositary","t50"),("AccountDate","dt"),("OriginValue","cur"),("EndValue","cur"),("EndValueRate","int"),("UseYears","int"),("AssetNote","t250"),("MethodId","int"),("ReduceDate","dt"),("ReduceWay","t20"),("ReduceHandman","t20"),("ReduceCheckman","t20"),("ReduceNote","t20")]
   + [("Str%d"%i,"t50") for i in range(1,7)] + [("Float%d"%i,"float") for i in range(1,4)] + [("Date%d"%i,"dt") for i in range(1,4)]),
 ("catalog", [("Id","int","pk"),("Code","t50","unique"),("Name","t250"),("Description","memo"),
              ("DefUseYears","int"),("DefEndValueRate","int"),("DefMethodId","int"),("DefUnit","t10"),("TaxCategory","t50")]),
 ("department", [("Id","int","pk"),("Code","t50","unique"),("Name","t50"),("Manager","t30"),("Tel","t30"),("Fax","t30"),("Address","t50"),("Note","t50")]),
 ("method", [("Id","int","pk"),("Name","t50")]),
 ("modification", [("Id","int","pk"),("AssetId","int"),("ModifyDate","dt"),("ModifyReason","t50"),("UseDept1","t50"),("UseDept2","t50"),("UseState1","t50"),("UseState2","t50"),("Depositary1","t50"),("Depositary2","t50"),("Layplace1","t50"),("Layplace2","t50"),("OriginalValue1","float"),("OriginalValue2","float"),("Qty1","float"),("Qty2","float"),("Description","memo"),("Handman","t20"),("Sanctionman","t20"),("Remark","t250"),("Checkman","t20"),("CheckTime","dt")]),
 ("repair", [("Id","int","pk"),("AssetId","int"),("SendDate","dt"),("Malfunction","memo"),("RepairDate","dt"),("RepairKind","t30"),("RepairDept","t50"),("RepairDetails","memo"),("Fund","float"),("Handman","t30"),("Sanctionman","t30"),("Note","t150")]),
 ("accessories", [("Id","int","pk"),("AssetId","int"),("ProductName","t50"),("PartNo","t50"),("Unit","t20"),("Qty","int"),("Fund","float"),("Remark","t50")]),
 ("assetimages", [("Id","int","pk"),("AssetId","int"),("Subject","t30"),("Ext","t20"),("Photo","blob")]),
 ("reduce", [("Id","int","pk"),("AssetId","int")]),
 ("depreciation", [("Id","int","pk"),("AssetId","int")]),
 ("operator", [("LoginId","t20","pk"),("Password","t255"),("Name","t20"),("Contact","t20"),("Note","t20"),("Rights","memo")]),
 ("keyvalue", [("KeyId","int","pk"),("Vint","int"),("Vstr","memo"),("Vfloat","float"),("Vbool","bool")]),
 ("Company", [("Id","int","pk"),("CompanyName","t250"),("Manager","t50"),("Tel","t50"),("Fax","t50"),("Address","t250"),("Zip","t20"),("Profile","memo"),("UseCount","int"),("Updated","bool")]),
 ("report", [("Id","int","pk"),("GrpId","int"),("Title","t20"),("Fr3File","blob")]),
 ("link", [("Id","auto","pk"),("GroupId","int"),("Title","t20"),("lpFile","t4096"),("lpParameters","t4096"),("Note","t250")]),
 ("syscols", [("F02","int","pk"),("F06","memo")]),
 ("backup", [("TypeId","int"),("BackDir","t250")]),
 ("upgrade", [("Id","int","pk"),("Version","t50"),("SqlText","memo")]),
 ("assetcounter", [("Scope","t100","pk"),("LastNo","int")]),
 ("assethistory", [("Id","int","pk"),("AssetId","int"),("Kind","int"),("Operator","t20"),("Time","dt"),("Details","memo")]),
 ("idcounter", [("TableName","t50","pk"),("LastId","int")]),
 # The closed months (Period = year * 100 + month) and the depreciation posted in them,
 # one row per asset and month, with the values, department and class as they stood.
 ("monthclose", [("Period","int","pk"),("Operator","t20"),("Time","dt")]),
 ("depreposted", [("Period","int"),("AssetId","int"),("Amount","cur"),("Accumulated","cur"),("NetValue","cur"),
                  ("OriginValue","cur"),("EndValue","cur"),("UseDeptId","int"),("CataId","int"),
                  # accumulated impairment at the month's end; the tax book's month and accumulated amounts
                  ("Impairment","cur"),("TaxAmount","cur"),("TaxAccumulated","cur")]),
 # An asset's data for the other books, one row per asset that has any (no row: the defaults):
 # 工作量法's total workload and unit; the opening balances of an asset taken over part
 # depreciated (accumulated depreciation, months already depreciated, impairment, all as at
 # the start of the ledger's first open month); the tax book's method (0: straight line),
 # life in years (0: the minimum of the class's tax category) and one-time deduction.
 ("assetbook", [("AssetId","int","pk"),("WorkTotal","cur"),("WorkUnit","t20"),
                ("OpenAccumulated","cur"),("OpenMonths","int"),("OpenImpairment","cur"),
                ("TaxMethodId","int"),("TaxUseYears","int"),("TaxOneTime","bool")]),
 # 工作量法: the workload an asset did in a month (Period = year * 100 + month).
 ("workload", [("Period","int"),("AssetId","int"),("Amount","cur")]),
 # Impairment losses (减值准备) recorded on an asset; never reversed, so every Amount is positive.
 ("impairment", [("Id","int","pk"),("AssetId","int"),("ImpairDate","dt"),("Amount","cur"),("Reason","t250"),
                 ("Operator","t20"),("Time","dt")]),
 # The accounts of the vouchers: a department's depreciation expense (DeptId 0: the default
 # for a department without its own) and the contra account of each 增加方式 (Kind 1) and
 # 减少方式 (Kind 2).
 ("deptaccount", [("DeptId","int","pk"),("AccountCode","t20"),("AccountName","t50")]),
 ("wayaccount", [("Kind","int"),("Way","t50"),("AccountCode","t20"),("AccountName","t50")]),
]
indexes = [("assets","Code"),("assets","BarCode"),("assets","Name"),("assets","CataId"),("assets","UseDeptId"),("assets","ReduceDate"),
           ("modification","AssetId"),("repair","AssetId"),("accessories","AssetId"),("assetimages","AssetId"),("reduce","AssetId"),("depreciation","AssetId"),("report","GrpId"),("assethistory","AssetId"),
           ("depreposted","AssetId"),("impairment","AssetId")]

# An asset code belongs to one asset; assets without a code are not counted.
unique_indexes = [("ux_assets_code", "assets", "Code", "Code is not null and Code <> ''"),
                  ("ux_depreposted_period", "depreposted", "Period, AssetId", None),
                  ("ux_wayaccount_way", "wayaccount", "Kind, Way", None),
                  ("ux_workload_period", "workload", "Period, AssetId", None)]

def typ(k, pg):
    if k == "int": return "integer"
    if k == "auto": return "serial" if pg else "integer"
    if k.startswith("t"): return ("varchar(%s)" % k[1:]) if pg else "text"
    return {"memo": "text", "float": "double precision" if pg else "real", "cur": "numeric(19,4)" if pg else "real",
            "dt": "timestamp" if pg else "text", "bool": "boolean" if pg else "integer", "blob": "bytea" if pg else "blob"}[k]

for pg, name in ((False, "schema-sqlite.sql"), (True, "schema-postgresql.sql")):
    out = ["-- Tables of the ledger (%s). Written by make_schema.py; edit that, not this.\n" % ("PostgreSQL" if pg else "SQLite")]
    for t, cols in tables:
        lines = []
        for c in cols:
            col, k = c[0], c[1]
            extra = c[2] if len(c) > 2 else ""
            s = "  %s %s" % (col, typ(k, pg))
            if extra == "pk": s += " primary key"
            if extra == "pk" and k == "auto" and not pg: s += " autoincrement"
            if extra == "unique": s += " unique"
            lines.append(s)
        out.append("create table %s (\n%s\n);\n" % (t, ",\n".join(lines)))
    for t, c in indexes:
        out.append("create index ix_%s_%s on %s (%s);\n" % (t.lower(), c.lower(), t, c))
    for ux, t, c, where in unique_indexes:
        out.append("create unique index %s on %s (%s)%s;\n" % (ux, t, c, " where " + where if where else ""))
    open(name, "w").write("".join(out))
