#!/usr/bin/env python3
"""Writes the import templates assets.xlsx and repairs.xlsx beside this script:
one sheet whose first row holds the titles the import wizard maps by itself,
and one example row. Run: python3 make_templates.py"""
import os
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))

ASSETS = (
    "资产清单",
    ["资产分类", "资产编码", "资产名称", "规格型号", "使用部门", "国标编号", "详细配置", "生产厂家", "出厂日期",
     "数量", "单价", "单位", "增加方式", "使用情况", "启用日期", "存放地点", "保管人员", "原值", "残值",
     "残值率", "折旧年限", "备注", "折旧法", "条形码", "总工作量", "工作量单位", "期初累计折旧", "已提月份", "期初减值准备",
     "税法折旧方法", "税法折旧年限", "一次性税前扣除"],
    ["电子设备", "ZC000001", "台式电脑", "M4600", "财务部", "", "i5/8G/512G", "联想", "2012", 1, 4999.5, "台",
     "购入", "在用", "2012-11-21", "三楼办公室", "张三", 4999.5, 249.98, 5, 5, "", "直线法", "6900000000001", "", "", 0, 0, 0,
     "年限平均法", "", "否"],
)
REPAIRS = (
    "维修记录",
    ["资产编码", "报修日期", "故障描述", "维修日期", "维修类别", "维修部门", "维修描述", "维修费用", "申请人",
     "批准人", "备注"],
    ["ZC000001", "2013-03-01", "无法开机", "2013-03-05", "小修", "信息部", "更换电源", 260, "张三", "李四", ""],
)

def column(i):
    name = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        name = chr(65 + r) + name
    return name

def cell(ref, value, style):
    if isinstance(value, (int, float)):
        return f'<c r="{ref}" s="{style}"><v>{value}</v></c>'
    return f'<c r="{ref}" s="{style}" t="inlineStr"><is><t>{escape(value)}</t></is></c>'

def write(path, sheet, titles, example):
    rows = []
    for r, (values, style) in enumerate(((titles, 1), (example, 0)), start=1):
        cells = "".join(cell(f"{column(c)}{r}", v, style) for c, v in enumerate(values) if v != "")
        rows.append(f'<row r="{r}">{cells}</row>')
    widths = "".join(f'<col min="{c + 1}" max="{c + 1}" width="14" customWidth="1"/>' for c in range(len(titles)))
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
            '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
            '</Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
            '</Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            f'<sheets><sheet name="{sheet}" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
            '</Relationships>',
        "xl/styles.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<fonts count="2"><font><sz val="11"/><name val="宋体"/></font><font><b/><sz val="11"/><name val="宋体"/></font></fonts>'
            '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
            '<borders count="1"><border/></borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
            '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs>'
            '</styleSheet>',
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            f'<cols>{widths}</cols><sheetData>{"".join(rows)}</sheetData></worksheet>',
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text.encode("utf-8"))

write(os.path.join(HERE, "assets.xlsx"), *ASSETS)
write(os.path.join(HERE, "repairs.xlsx"), *REPAIRS)
