#!/usr/bin/env python3
"""Writes the default report templates (*.zrt) and templates.txt, the list the
new-ledger creation inserts into the table `report`: Id, GrpId, Title, file."""
from xml.sax.saxutils import quoteattr
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DEFAULT = 10


def attrs(d):
    return ''.join(f' {k}={quoteattr(str(v))}' for k, v in d.items() if v is not None)


def text(t, x, y, w, h=6, **kw):
    return ('Text', dict(Name=None, X=x, Y=y, W=w, H=h, Text=t, **kw))


def item(kind, x, y, w, h, **kw):
    return (kind, dict(X=x, Y=y, W=w, H=h, **kw))


def band(kind, height, items, **kw):
    return (kind, dict(Height=height, **kw), items)


def report(bands, **page):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<zoreport version="1">', f'    <page{attrs(page)}/>']
    counter = 0
    for kind, props, items in bands:
        out.append(f'    <band kind="{kind}"{attrs(dict(Name=kind + "1", **props))}>')
        for ikind, iprops in items:
            counter += 1
            iprops = dict(iprops)
            iprops['Name'] = f'{ikind}{counter}'
            out.append(f'        <item kind="{ikind}"{attrs(iprops)}/>')
        out.append('    </band>')
    out.append('</zoreport>')
    return '\n'.join(out) + '\n'


CELL = dict(Borders=15, VAlign=1)
# A cell that keeps to one line and cuts what does not fit.
ONE_LINE = dict(CanGrow=None, WordWrap=0)
HEAD = dict(Borders=15, VAlign=1, HAlign='center', Bold=1, Background='#e8e8e8')


def columns_row(cols, ds, header, font=None, height=None):
    """A row of column titles or of data cells. A column is (caption, expression,
    width, format) with an optional dict of item properties that override the cell's."""
    x, items = 0, []
    sized = dict(FontSize=font) if font else {}
    for caption, expr, w, fmt, *own in cols:
        if header:
            items.append(text(caption, x, 0, w, height or 7, **HEAD, **sized))
        else:
            extra = dict(CanGrow=1, **CELL, **sized)
            if fmt:
                extra.update(Format=fmt, HAlign='left' if fmt.startswith('yyyy') else 'right')
            if own:
                extra.update(own[0])
            items.append(text(expr, x, 0, w, height or 6, **extra))
        x += w
    return items


def block_header(cols, blocks, font=None):
    """Two lines of column titles: a block's caption over its columns' titles, or a title alone over both lines."""
    sized = dict(FontSize=font) if font else {}
    x, at, items = 0, 0, []
    for caption, count in blocks:
        run = cols[at:at + count]
        if caption:
            items.append(text(caption, x, 0, sum(col[2] for col in run), 6, **HEAD, **sized))
        for col in run:
            items.append(text(col[0], x, 6 if caption else 0, col[2], 7 if caption else 13, **HEAD, **sized))
            x += col[2]
        at += count
    return items


def list_report(title, cols, ds, sums=(), subtitle=None, landscape=False, group=None, font=None, row=None, carry=False,
                paper=None, blocks=None):
    """A framed list; `row` is the height of a data row (6 mm unless given). With `carry`, the running
    totals close each page (过次页) and open the next (承前页), as an account book carries them.
    `paper` names a sheet larger than A4 for a table too wide for it. `blocks` puts a caption over
    runs of columns: (caption, count) in order, None for columns whose titles fill both lines."""
    portrait, long_side = {None: (190, 277), 'A3': (277, 400)}[paper]
    width = long_side if landscape else portrait
    bands = [band('ReportTitle', 18, [
        text('[u_Company]', 0, 0, width, 8, HAlign='center', FontSize=12),
        text(title, 0, 8, width, 9, HAlign='center', FontSize=16, Bold=1)])]
    bands.append(band('PageHeader', 6, [
        text(subtitle or '', 0, 0, width / 2, 6),
        text('打印日期:[Date]', width / 2, 0, width / 2, 6, HAlign='right')]))
    if blocks:
        bands.append(band('DataHeader', 13, block_header(cols, blocks, font)))
    else:
        bands.append(band('DataHeader', 7, columns_row(cols, ds, True, font)))
    if group:
        bands.append(band('GroupHeader', 7, [text(group[1], 0, 0, width, 7, Bold=1, VAlign=1)],
                          Condition=group[0], ReprintOnNewPage=1))
    bands.append(band('MasterData', row or 6, columns_row(cols, ds, False, font, row), DataSet=ds))

    def sum_row(label, scope=''):
        # The caption spans the columns before the first total, so it is never squeezed into a narrow 序号.
        sized = dict(FontSize=font) if font else {}
        summed = [col[1].strip('[]').split('.')[-1] in sums for col in cols]
        lead = summed.index(True) if True in summed else len(cols)
        x = sum(col[2] for col in cols[:lead])
        h = row or 6
        items = [text(label, 0, 0, x, h, Bold=1, **CELL, **sized)] if lead else []
        for (caption, expr, w, fmt, *_), total in zip(cols[lead:], summed[lead:]):
            if total:
                items.append(text(f'[Sum({expr.strip("[]")}{scope})]', x, 0, w, h, Format=fmt, HAlign='right', Bold=1,
                                  **CELL, **sized))
            else:
                items.append(text('', x, 0, w, h, **CELL))
            x += w
        return items

    if group and sums:
        bands.append(band('GroupFooter', row or 6, sum_row('小计')))
    if sums:
        bands.append(band('Summary', row or 6, sum_row('合计')))
    if sums and carry:
        bands.append(band('BroughtForward', row or 6, sum_row('承前页')))
        bands.append(band('CarryForward', row or 6, sum_row('过次页')))
    # The page's subtotals stand under their columns, each in its column's format, above the footer line.
    top = (row or 6) + 1 if sums else 1
    footer = [text('制表:[u_Operator]', 0, top, 60, 6),
              text('第[Page]页 共[TotalPages]页', width - 60, top, 60, 6, HAlign='right')]
    if sums:
        footer = sum_row('本页小计') + footer
    bands.append(band('PageFooter', top + 7, footer))
    page = dict(Paper=paper) if paper else {}
    if landscape:
        page['Landscape'] = 1
    return report(bands, **page)


def card_report(title, ds, rows, extra=()):
    """An asset's fields as a framed two-column card."""
    items, y = [], 0
    for row in rows:
        x = 0
        for caption, expr, *fmt in row:
            w = 190 / len(row)
            items.append(text(caption, x, y, 28, 7, **HEAD))
            items.append(text(expr, x + 28, y, w - 28, 7, CanGrow=1, Format=fmt[0] if fmt else None, **CELL))
            x += w
        y += 7
    bands = [band('ReportTitle', 18, [
        text('[u_Company]', 0, 0, 190, 8, HAlign='center', FontSize=12),
        text(title, 0, 8, 190, 9, HAlign='center', FontSize=16, Bold=1)]),
        band('MasterData', y + 3, items, DataSet=ds)]
    bands += list(extra)
    bands.append(band('PageFooter', 8, [text('打印日期:[Date]', 0, 1, 80, 6),
                                        text('第[Page]页 共[TotalPages]页', 130, 1, 60, 6, HAlign='right')]))
    return report(bands)


MONEY, DATE = ',0.00', 'yyyy-mm-dd'


def voucher_report():
    """The classic 记账凭证: one voucher to a page, its lines under 摘要, 科目, 借方 and 贷方,
    closed by the 合计 in figures and in capitals (大写金额) and the signatures."""
    cols = [('摘要', '[d.Summary]', 50, None), ('会计科目', '[d.AccountCode] [d.AccountName]', 52, None),
            ('部门 / 类别', '[d.Department] [d.Catalog]', 32, None),
            ('借方金额', '[d.Debit]', 28, MONEY), ('贷方金额', '[d.Credit]', 28, MONEY)]
    lead = 134
    head = [text('凭证号: [d.VoucherNo]', 0, 0, 95, 7, VAlign=1),
            text('[m_Period]', 95, 0, 95, 7, HAlign='right', VAlign=1)]
    head += [(k, dict(v, Y=v['Y'] + 8)) for k, v in columns_row(cols, 'd', True)]
    total = [text('合计: 人民币(大写) [大写金额(Sum(d.Debit))]', 0, 0, lead, 7, Bold=1, **CELL),
             text('[Sum(d.Debit)]', lead, 0, 28, 7, Format=MONEY, HAlign='right', Bold=1, **CELL),
             text('[Sum(d.Credit)]', lead + 28, 0, 28, 7, Format=MONEY, HAlign='right', Bold=1, **CELL),
             text('会计主管:', 0, 9, 48, 6), text('记账:', 48, 9, 48, 6), text('审核:', 96, 9, 47, 6),
             text('制单: [u_Operator]', 143, 9, 47, 6)]

    def carried(label):
        # A voucher longer than its page carries its own running totals to the next.
        return [text(label, 0, 0, lead, 7, Bold=1, **CELL),
                text('[Sum(d.Debit, group)]', lead, 0, 28, 7, Format=MONEY, HAlign='right', Bold=1, **CELL),
                text('[Sum(d.Credit, group)]', lead + 28, 0, 28, 7, Format=MONEY, HAlign='right', Bold=1, **CELL)]

    return report([
        band('ReportTitle', 18, [text('[u_Company]', 0, 0, 190, 8, HAlign='center', FontSize=12),
                                 text('记 账 凭 证', 0, 8, 190, 9, HAlign='center', FontSize=16, Bold=1)]),
        band('GroupHeader', 15, head, Condition='[d.VoucherNo]', ReprintOnNewPage=1, StartNewPage=1),
        band('MasterData', 7, columns_row(cols, 'd', False, height=7), DataSet='d'),
        band('GroupFooter', 16, total),
        band('BroughtForward', 7, carried('承前页')),
        band('CarryForward', 7, carried('过次页')),
        band('PageFooter', 8, [text('打印日期:[Date]', 0, 1, 80, 6),
                               text('第[Page]页 共[TotalPages]页', 130, 1, 60, 6, HAlign='right')])])


ASSET_CARD = [
    [('资产编码', '[d0.Code]'), ('资产名称', '[d0.Name]')],
    [('条形码', '[d0.BarCode]'), ('资产类别', '[d0.CataName]')],
    [('规格型号', '[d0.PartNo]'), ('生产厂家', '[d0.Factory]')],
    [('使用部门', '[d0.UseDeptName]'), ('存放地点', '[d0.LayPlace]')],
    [('保管人', '[d0.Depositary]'), ('使用状态', '[d0.UseState]')],
    [('数量', '[d0.Qty] [d0.Unit]', '0'), ('增加方式', '[d0.AddKind]')],
    [('启用日期', '[d0.AccountDate]', DATE), ('折旧方法', '[d0.MethodName]')],
    [('原值', '[d0.OriginValue]', MONEY), ('残值', '[d0.EndValue]', MONEY)],
    [('出厂日期', '[d0.BuildDate]', DATE), ('单价', '[d0.Price]', MONEY)],
    [('折旧年限', '[d0.UseYears]', '0'), ('配置', '[d0.Config]')],
    [('备注', '[d0.AssetNote]')],
]

ACCESSORY_COLS = [('附件名称', '[d1.ProductName]', 50, None), ('规格型号', '[d1.PartNo]', 40, None),
                  ('单位', '[d1.Unit]', 15, None), ('数量', '[d1.Qty]', 15, '0'),
                  ('金额', '[d1.Fund]', 30, ',0.00'), ('备注', '[d1.Remark]', 40, None)]

TEMPLATES = [
    # Landscape in 8 pt with 4 mm rows: 35 rows and more to a page; long texts are cut at their cells, never wrapped.
    (1, 1, '资产清单', list_report('固定资产清单', [
        ('序号', '[Row#]', 9, None), ('资产编码', '[d.Code]', 22, None), ('资产名称', '[d.Name]', 30, None, ONE_LINE),
        ('规格型号', '[d.PartNo]', 24, None, ONE_LINE), ('资产类别', '[d.CataName]', 20, None, ONE_LINE),
        ('使用部门', '[d.UseDeptName]', 20, None, ONE_LINE), ('启用日期', '[d.AccountDate]', 19, DATE),
        ('数量', '[d.Qty]', 11, '0'), ('单位', '[d.Unit]', 9, None), ('原值', '[d.OriginValue]', 22, MONEY),
        ('残值', '[d.EndValue]', 18, MONEY), ('使用状态', '[d.UseState]', 14, None),
        ('存放地点', '[d.LayPlace]', 22, None, ONE_LINE), ('保管人', '[d.Depositary]', 15, None),
        ('备注', '[d.AssetNote]', 22, None, ONE_LINE)], 'd',
        sums=('Qty', 'OriginValue', 'EndValue'), landscape=True, font=8, row=4, carry=True)),
    # Three 66 mm columns inside 6 mm side margins: printers cannot print to the paper's edge.
    (2, 1, '资产标签', report([band('MasterData', 33.9, [
        item('Rect', 1, 1, 64, 31.9, LineWidth=0.3),
        text('[u_Company]', 2, 2, 62, 5, HAlign='center', Bold=1, FontSize=9),
        text('编码:[d.Code]', 3, 7.5, 60, 5, FontSize=9),
        text('名称:[d.Name]', 3, 12, 60, 5, FontSize=9),
        text('部门:[d.UseDeptName]', 3, 16.5, 60, 5, FontSize=9),
        item('Barcode', 5, 21.5, 56, 10, Text='[d.BarCode]', FontSize=7)], DataSet='d')],
        LeftMargin=6, TopMargin=8.5, RightMargin=6, BottomMargin=8.5, Columns=3)),
    (3, 2, '月折旧表', list_report('固定资产折旧明细表', [
        ('资产编码', '[d.AssetCode]', 28, None), ('资产名称', '[d.AssetName]', 40, None),
        ('资产分类', '[d.AssetKind]', 30, None), ('使用部门', '[d.AssetUsedept]', 30, None),
        ('启用日期', '[d.AccountDate]', 24, 'yyyy-mm-dd'), ('原值', '[d.OriginValue]', 28, ',0.00'),
        ('本月折旧', '[d.Depreciated]', 28, ',0.00'), ('累计折旧', '[d.TotalDepreciation]', 30, ',0.00'),
        ('净值', '[d.NetValue]', 29, ',0.00')], 'd',
        sums=('OriginValue', 'Depreciated', 'TotalDepreciation', 'NetValue'),
        subtitle='[m_Year]年[m_Month]月  [m_AssetKind]', landscape=True, carry=True)),
    (4, 10, '年折旧表', list_report('固定资产年度折旧表', [
        ('资产编码', '[d.AssetCode]', 20, None), ('资产名称', '[d.AssetName]', 29, None)] +
        [(f'{m}月', f'[d.Depre{m}]', 14, ',0.00') for m in range(1, 13)] + [
        ('年度折旧', '[d.DepreYear]', 19, ',0.00'), ('累计折旧', '[d.TotalDepreciation]', 20, ',0.00'),
        ('年末净值', '[d.NetValue]', 21, ',0.00')], 'd',
        sums=tuple(f'Depre{m}' for m in range(1, 13)) + ('DepreYear', 'TotalDepreciation', 'NetValue'),
        subtitle='[m_Year]年度  [m_AssetKind]', landscape=True, font=6, carry=True)),
    (5, 0, '盘点表', list_report('固定资产盘点表', [
        ('序号', '[Row#]', 15, None), ('条形码', '[d.BarCode]', 55, None), ('账面数量', '[d.Qty]', 35, '0'),
        ('盘点数量', '[d.Regulate]', 35, '0'), ('差异', '[d.Discrepancy]', 50, '0')], 'd',
        sums=('Qty', 'Regulate', 'Discrepancy'))),
    (6, 4, '维修单', card_report('固定资产维修单', 'd0', [
        [('资产编码', '[d0.Code]'), ('资产名称', '[d0.Name]')],
        [('送修日期', '[d0.SendDate]', DATE), ('修复日期', '[d0.RepairDate]', DATE)],
        [('维修类别', '[d0.RepairKind]'), ('维修单位', '[d0.RepairDept]')],
        [('故障描述', '[d0.Malfunction]')], [('维修内容', '[d0.RepairDetails]')],
        [('维修费用', '[d0.Fund]', MONEY), ('经办人', '[d0.Handman]')],
        [('批准人', '[d0.Sanctionman]'), ('备注', '[d0.Note]')]])),
    (7, 5, '资产卡片', card_report('固定资产卡片', 'd0', ASSET_CARD, extra=[
        band('DataHeader', 14, [text('附件清单', 0, 2, 190, 5, Bold=1)] +
             [(k, dict(v, Y=v['Y'] + 7)) for k, v in columns_row(ACCESSORY_COLS, 'd1', True)]),
        band('MasterData', 6, columns_row(ACCESSORY_COLS, 'd1', False), DataSet='d1'),
        band('DataHeader', 10, [text('照片', 0, 3, 190, 6, Bold=1)]),
        band('MasterData', 62, [item('Image', 0, 0, 90, 55, Text='[d2.Photo]'),
                                text('[d2.Subject]', 95, 0, 95, 6)], DataSet='d2')])),
    (8, 6, '资产单', card_report('固定资产登记表', 'd0', ASSET_CARD)),
    (9, 7, '资产构成分析表', list_report('资产构成分析表', [
        ('项目', '[d0.ItemName]', 50, None), ('数量', '[d0.Amount]', 18, '0'),
        ('原值', '[d0.OriginValue]', 28, ',0.00'), ('残值', '[d0.EndValue]', 25, ',0.00'),
        ('净值', '[d0.NetValue]', 27, ',0.00'), ('原值比例%', '[d0.OriginValuePercent]', 21, '0.00'),
        ('净值比例%', '[d0.NetValuePercent]', 21, '0.00')], 'd0',
        sums=('Amount', 'OriginValue', 'EndValue', 'NetValue', 'OriginValuePercent', 'NetValuePercent'))),
    (10, 8, '维修清单', list_report('固定资产维修清单', [
        ('资产编码', '[d0.Code]', 22, None), ('资产名称', '[d0.Name]', 30, None),
        ('送修日期', '[d0.SendDate]', 22, 'yyyy-mm-dd'), ('故障描述', '[d0.Malfunction]', 30, None),
        ('修复日期', '[d0.RepairDate]', 22, 'yyyy-mm-dd'), ('维修类别', '[d0.RepairKind]', 22, None),
        ('维修单位', '[d0.RepairDept]', 22, None), ('维修内容', '[d0.RepairDetails]', 35, None),
        ('费用', '[d0.Fund]', 26, ',0.00'), ('经办人', '[d0.Handman]', 16, None),
        ('批准人', '[d0.Sanctionman]', 16, None), ('备注', '[d0.Note]', 14, None)], 'd0',
        sums=('Fund',), landscape=True)),
    (11, 9, '变动清单', list_report('固定资产变动清单', [
        ('资产编码', '[d0.Code]', 22, None), ('资产名称', '[d0.Name]', 30, None),
        ('变动日期', '[d0.ModifyDate]', 22, 'yyyy-mm-dd'), ('变动原因', '[d0.ModifyReason]', 22, None),
        ('原部门', '[d0.UseDept1]', 20, None), ('新部门', '[d0.UseDept2]', 20, None),
        ('原状态', '[d0.UseState1]', 18, None), ('新状态', '[d0.UseState2]', 18, None),
        ('原保管人', '[d0.Depositary1]', 16, None), ('新保管人', '[d0.Depositary2]', 16, None),
        ('原值变动前', '[d0.OriginalValue1]', 20, ',0.00'), ('原值变动后', '[d0.OriginalValue2]', 20, ',0.00'),
        ('经办人', '[d0.Handman]', 16, None), ('批准人', '[d0.Sanctionman]', 17, None)], 'd0',
        landscape=True)),
    (12, 11, '月末折旧汇总', list_report('固定资产月末折旧汇总表', [
        ('使用部门', '[d.Department]', 45, None), ('资产分类', '[d.Catalog]', 40, None), ('数量', '[d.Amount]', 15, '0'),
        ('原值', '[d.OriginValue]', 30, ',0.00'), ('本月折旧', '[d.Depreciated]', 28, ',0.00'),
        ('累计折旧', '[d.TotalDepreciation]', 30, ',0.00'), ('净值', '[d.NetValue]', 30, ',0.00')], 'd',
        # The summary's rows carry its department subtotals and its total.
        subtitle='[m_Year]年[m_Month]月  [m_AssetKind]', landscape=True)),
    (13, 12, '盘盈清单', list_report('固定资产盘盈清单', [
        ('序号', '[Row#]', 15, None), ('条形码', '[d.BarCode]', 80, None), ('盘点数量', '[d.Regulate]', 45, '0'),
        ('首次出现的行', '[d.FirstLine]', 50, '0')], 'd', sums=('Regulate',))),
    (14, 13, '盘亏清单', list_report('固定资产盘亏清单', [
        ('序号', '[Row#]', 12, None), ('资产编码', '[d.Code]', 28, None), ('资产名称', '[d.Name]', 40, None),
        ('条形码', '[d.BarCode]', 30, None), ('原来数量', '[d.Qty]', 20, '0'), ('使用部门', '[d.UseDeptName]', 30, None),
        ('存放地点', '[d.LayPlace]', 30, None)], 'd', sums=('Qty',))),
    # Three blocks of six columns and two figures: on A3, which a printer without it gets scaled to fit.
    (17, 17, '固定资产增减变动表', list_report('固定资产增减变动表', [
        ('编码', '[d.GroupCode]', 14, None), ('类别/部门', '[d.GroupName]', 26, None),
        ('期初原值', '[d.ValueOpening]', 18, ',0.00'), ('本期增加', '[d.ValueAdditions]', 18, ',0.00'),
        ('本期减少', '[d.ValueDisposals]', 18, ',0.00'), ('变动增加', '[d.ValueChangesUp]', 18, ',0.00'),
        ('变动减少', '[d.ValueChangesDown]', 18, ',0.00'), ('期末原值', '[d.ValueClosing]', 18, ',0.00'),
        ('期初累计折旧', '[d.DepreOpening]', 18, ',0.00'), ('本期计提', '[d.DepreAdditions]', 18, ',0.00'),
        ('本期减少', '[d.DepreDisposals]', 18, ',0.00'), ('变动增加', '[d.DepreChangesUp]', 18, ',0.00'),
        ('变动减少', '[d.DepreChangesDown]', 18, ',0.00'), ('期末累计折旧', '[d.DepreClosing]', 18, ',0.00'),
        ('期末净值', '[d.NetValue]', 18, ',0.00'),
        ('期初减值准备', '[d.ImpairOpening]', 18, ',0.00'), ('本期计提', '[d.ImpairAdditions]', 18, ',0.00'),
        ('本期减少', '[d.ImpairDisposals]', 18, ',0.00'), ('变动增加', '[d.ImpairChangesUp]', 18, ',0.00'),
        ('变动减少', '[d.ImpairChangesDown]', 18, ',0.00'), ('期末减值准备', '[d.ImpairClosing]', 18, ',0.00'),
        ('期末账面价值', '[d.CarryingValue]', 18, ',0.00')], 'd',
        sums=tuple(f'{block}{part}' for block in ('Value', 'Depre', 'Impair')
                   for part in ('Opening', 'Additions', 'Disposals', 'ChangesUp', 'ChangesDown', 'Closing')) +
        ('NetValue', 'CarryingValue'),
        subtitle='[m_Period]', landscape=True, font=7, carry=True, paper='A3',
        blocks=[(None, 2), ('原值', 6), ('累计折旧', 6), (None, 1), ('减值准备', 6), (None, 1)])),
    # The table's own rows carry the 合计 (the 其中 rows are parts of the category rows, so nothing is summed here).
    (22, 22, '资产折旧纳税调整明细表', list_report('资产折旧、摊销及纳税调整明细表', [
        ('项目', '[d.RowName]', 37, None),
        ('账载原值', '[d.OriginValue]', 24, ',0.00'), ('账载本年折旧', '[d.BookYear]', 24, ',0.00'),
        ('账载累计折旧', '[d.BookAccumulated]', 24, ',0.00'), ('计税基础', '[d.TaxBasis]', 24, ',0.00'),
        ('税收折旧额', '[d.TaxYear]', 24, ',0.00'), ('享受加速政策计算的折旧额', '[d.AcceleratedTax]', 24, ',0.00'),
        ('按一般规定计算的折旧额', '[d.GeneralTax]', 24, ',0.00'), ('加速折旧统计额', '[d.AcceleratedExcess]', 24, ',0.00'),
        ('税收累计折旧', '[d.TaxAccumulated]', 24, ',0.00'), ('纳税调整金额', '[d.Adjustment]', 24, ',0.00')], 'd',
        subtitle='[m_Period]', landscape=True, font=7, row=7)),
    (20, 20, '记账凭证', voucher_report()),
]

# Earlier shipped versions (SHA-1 of the file) that a ledger still holding one unchanged gets replaced:
# 17 printed its 合计 as a data row before the table summed its own rows and carried them from page to page,
# then printed no impairment (减值准备) block.
SUPERSEDED = {17: ('b366bbf16cd7780585cdc5b21c66b4e87093f7f1', 'e1a0b3cfd1b8a771ad460d886e62db28e32a1d12')}

if __name__ == '__main__':
    lines = ['# Id\tGrpId\tTitle\tfile\tSHA-1 of earlier versions (written by make_templates.py)']
    for id_, grp, title, xml in TEMPLATES:
        name = f'default{id_:02d}.zrt'
        with open(os.path.join(HERE, name), 'w', encoding='utf-8') as f:
            f.write(xml.replace('HAlign="center"', 'HAlign="center"'))
        lines.append(f'{id_}\t{grp}\t{title}\t{name}\t' + ','.join(SUPERSEDED.get(id_, ())))
    with open(os.path.join(HERE, 'templates.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
