/*
 * Describes the editable properties of items, bands and the page, so the designer can list and
 * edit any field the same way. Each property carries a name, a caption, a type, its choices and a
 * getter and setter working on QVariant. Most entries are built from a member pointer, while
 * choice entries convert between a stored index and its name. Item lists are built once per kind
 * and held in function statics, and AllItemProps merges them by name. BandProps filters the full
 * band list by kind and caches the result on its first call for that kind.
 */
#include "reportengine/ReportProps.h"

namespace {
// Accessors built from a member pointer, so each property is one line.
template <class T, class M>
TRptProp<T> prop(const char16_t *name, const char16_t *caption, typename TRptProp<T>::Type type, M T::*member)
{
    // The getter wraps the member in a QVariant and the setter converts back with value<M>(),
    // which yields M's default value when the variant does not convert.
    return {QString::fromUtf16(name),
            QString::fromUtf16(caption),
            type,
            {},
            [member](const T &o) { return QVariant::fromValue(o.*member); },
            [member](T &o, const QVariant &v) { o.*member = v.value<M>(); }};
}

// A choice is stored by name ("center"); older templates hold its number ("1"). Both
// read; anything else is the first choice.
int choiceIndex(const QStringList &choices, const QString &text)
{
    bool isNumber = false;
    // Examples with the four alignment choices: "center" and "1" both give 1, "7" is out of range
    // and gives 0, and "middle" matches nothing and gives 0; case and surrounding spaces are
    // ignored.
    const int number = text.trimmed().toInt(&isNumber);
    if (isNumber)
        return number >= 0 && number < choices.size() ? number : 0;
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// Like prop, but for int fields holding an index into choices, shown and entered by name.
template <class T>
TRptProp<T> choice(const char16_t *name, const char16_t *caption, int T::*member, const QStringList &choices)
{
    return {QString::fromUtf16(name),
            QString::fromUtf16(caption),
            TRptProp<T>::Choice,
            choices,
            [member, choices](const T &o) { return QVariant(choices.value(o.*member)); },
            [member, choices](T &o, const QVariant &v) { o.*member = choiceIndex(choices, v.toString()); }};
}

using I = TRptItem;
using B = TRptBand;
using P = TRptPage;
// One-letter shorthands for the property types keep each entry below on one line.
constexpr auto N = TRptItemProp::Number;
constexpr auto S = TRptItemProp::Text;
constexpr auto F = TRptItemProp::Bool;
constexpr auto C = TRptItemProp::Color;

QList<TRptItemProp> geometry()
{
    return {prop<I>(u"Name", u"名称", S, &I::Name), prop<I>(u"X", u"左(mm)", N, &I::X), prop<I>(u"Y", u"上(mm)", N, &I::Y),
            prop<I>(u"W", u"宽(mm)", N, &I::W), prop<I>(u"H", u"高(mm)", N, &I::H)};
}

QList<TRptItemProp> textProps()
{
    return {prop<I>(u"Text", u"内容", S, &I::Text),
            prop<I>(u"FontFamily", u"字体", S, &I::FontFamily),
            prop<I>(u"FontSize", u"字号(磅)", N, &I::FontSize),
            prop<I>(u"Bold", u"粗体", F, &I::Bold),
            prop<I>(u"Italic", u"斜体", F, &I::Italic),
            prop<I>(u"Underline", u"下划线", F, &I::Underline),
            prop<I>(u"Color", u"颜色", C, &I::Color),
            prop<I>(u"Background", u"背景", C, &I::Background),
            choice<I>(u"HAlign", u"水平对齐", &I::HAlign,
                      {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"), QStringLiteral("block")}),
            choice<I>(u"VAlign", u"垂直对齐", &I::VAlign, {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")}),
            prop<I>(u"WordWrap", u"自动换行", F, &I::WordWrap),
            prop<I>(u"Borders", u"边框", N, &I::Borders),
            prop<I>(u"BorderWidth", u"边框粗细(mm)", N, &I::BorderWidth),
            prop<I>(u"BorderColor", u"边框颜色", C, &I::BorderColor),
            prop<I>(u"Format", u"格式", S, &I::Format),
            prop<I>(u"CanGrow", u"自动伸展", F, &I::CanGrow),
            prop<I>(u"HideIfEmpty", u"为空时隐藏", F, &I::HideIfEmpty),
            prop<I>(u"Highlight", u"突出显示条件", S, &I::Highlight),
            prop<I>(u"HighlightColor", u"突出显示颜色", C, &I::HighlightColor),
            prop<I>(u"HighlightBackground", u"突出显示背景", C, &I::HighlightBackground),
            prop<I>(u"HighlightBold", u"突出显示粗体", F, &I::HighlightBold)};
}

QList<TRptItemProp> build(TRptItemKind kind)
{
    // Every kind starts with the five geometry entries, so they come first in each list.
    QList<TRptItemProp> p = geometry();
    switch (kind) {
    case TRptItemKind::Text:
        p += textProps();
        break;
    case TRptItemKind::Line:
    case TRptItemKind::Rect:
        // Lines and rectangles share line width and colour; only a rectangle also gets a fill.
        p += {prop<I>(u"LineWidth", u"线宽(mm)", N, &I::LineWidth), prop<I>(u"Color", u"颜色", C, &I::Color)};
        if (kind == TRptItemKind::Rect)
            p += prop<I>(u"Background", u"背景", C, &I::Background);
        break;
    case TRptItemKind::Image: {
        p += prop<I>(u"Text", u"图片字段", S, &I::Text);
        p += prop<I>(u"Picture", u"内嵌图片", TRptItemProp::Bytes, &I::Picture);
        break;
    }
    case TRptItemKind::Barcode:
        // BarcodeType is stored as the chosen text itself, unlike the index-based choice() helper,
        // and its setter takes whatever text comes in.
        p += {prop<I>(u"Text", u"内容", S, &I::Text),
              {QStringLiteral("BarcodeType"),
               QStringLiteral("条码类型"),
               TRptItemProp::Choice,
               {QStringLiteral("Code128"), QStringLiteral("EAN13"), QStringLiteral("QRCode")},
               [](const I &o) { return QVariant(o.BarcodeType); },
               [](I &o, const QVariant &v) { o.BarcodeType = v.toString(); }},
              prop<I>(u"ShowText", u"显示文字", F, &I::ShowText),
              prop<I>(u"FontSize", u"字号(磅)", N, &I::FontSize),
              prop<I>(u"Color", u"颜色", C, &I::Color)};
        break;
    case TRptItemKind::CheckBox:
        p += {prop<I>(u"Text", u"条件", S, &I::Text), prop<I>(u"Color", u"颜色", C, &I::Color)};
        break;
    }
    return p;
}
} // namespace

const QList<TRptItemProp> &ItemProps(TRptItemKind kind)
{
    // The array follows the order of TRptItemKind, so int(kind) picks the matching list; a new
    // kind needs its list added here in the same position.
    static const QList<TRptItemProp> lists[] = {build(TRptItemKind::Text),  build(TRptItemKind::Line),    build(TRptItemKind::Rect),
                                                build(TRptItemKind::Image), build(TRptItemKind::Barcode), build(TRptItemKind::CheckBox)};
    return lists[int(kind)];
}

const QList<TRptItemProp> &AllItemProps()
{
    static const QList<TRptItemProp> all = [] {
        QList<TRptItemProp> list;
        for (TRptItemKind k : {TRptItemKind::Text, TRptItemKind::Line, TRptItemKind::Rect, TRptItemKind::Image, TRptItemKind::Barcode,
                               TRptItemKind::CheckBox})
            for (const TRptItemProp &p : ItemProps(k)) {
                // Names shared by several kinds appear once, taken from the first kind that has
                // them: Text keeps the text item's caption, not the image's or check box's.
                bool seen = false;
                for (const TRptItemProp &q : list)
                    seen = seen || q.Name == p.Name;
                if (!seen)
                    list.append(p);
            }
        return list;
    }();
    return all;
}

const QList<TRptBandProp> &AllBandProps()
{
    // Every band field in display order; BandProps picks from this list per kind.
    static const QList<TRptBandProp> all{prop<B>(u"Name", u"名称", TRptBandProp::Text, &B::Name),
                                         prop<B>(u"Height", u"高(mm)", TRptBandProp::Number, &B::Height),
                                         prop<B>(u"DataSet", u"数据集", TRptBandProp::Text, &B::DataSet),
                                         prop<B>(u"Condition", u"分组条件", TRptBandProp::Text, &B::Condition),
                                         prop<B>(u"PrintOnFirstPage", u"首页打印", TRptBandProp::Bool, &B::PrintOnFirstPage),
                                         prop<B>(u"PrintOnLastPage", u"末页打印", TRptBandProp::Bool, &B::PrintOnLastPage),
                                         prop<B>(u"ReprintOnNewPage", u"每页重打", TRptBandProp::Bool, &B::ReprintOnNewPage),
                                         prop<B>(u"StartNewPage", u"每组新页", TRptBandProp::Bool, &B::StartNewPage),
                                         prop<B>(u"MasterKey", u"主表关联字段", TRptBandProp::Text, &B::MasterKey),
                                         prop<B>(u"DetailKey", u"明细关联字段", TRptBandProp::Text, &B::DetailKey),
                                         prop<B>(u"AlternateColor", u"隔行底色", TRptBandProp::Color, &B::AlternateColor)};
    return all;
}

const QList<TRptBandProp> &BandProps(TRptBandKind kind)
{
    // Filled lazily: the first call for a kind builds its list, and later calls return the stored
    // one.
    static QHash<int, QList<TRptBandProp>> cache;
    auto it = cache.find(int(kind));
    if (it != cache.end())
        return *it;
    QStringList names{QStringLiteral("Name"), QStringLiteral("Height")};
    // Master and detail bands get a data set and row shading, group headers their condition and
    // paging flags, and page headers and footers their first and last page flags.
    if (IsDataBand(kind))
        names << QStringLiteral("DataSet") << QStringLiteral("AlternateColor");
    if (kind == TRptBandKind::DetailData)
        names << QStringLiteral("MasterKey") << QStringLiteral("DetailKey");
    if (kind == TRptBandKind::GroupHeader)
        names << QStringLiteral("Condition") << QStringLiteral("ReprintOnNewPage") << QStringLiteral("StartNewPage");
    if (kind == TRptBandKind::PageHeader || kind == TRptBandKind::PageFooter)
        names << QStringLiteral("PrintOnFirstPage") << QStringLiteral("PrintOnLastPage");
    QList<TRptBandProp> list;
    // Filtering the full list keeps its order whatever order the names were added in; for example,
    // a detail band lists Name, Height, DataSet, MasterKey, DetailKey, AlternateColor.
    for (const TRptBandProp &p : AllBandProps())
        if (names.contains(p.Name))
            list.append(p);
    return *cache.insert(int(kind), list);
}

const QList<TRptPageProp> &PageProps()
{
    constexpr auto PN = TRptPageProp::Number;
    static const QList<TRptPageProp> list{{QStringLiteral("Paper"),
                                           QStringLiteral("纸张"),
                                           TRptPageProp::Choice,
                                           {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A3"), QStringLiteral("B5"),
                                            QStringLiteral("Letter"), QStringLiteral("Custom")},
                                           [](const P &o) { return QVariant(o.Paper); },
                                           [](P &o, const QVariant &v) {
                                               // Picking a paper also copies its size into Width
                                               // and Height; "Custom" is not in the size table, so
                                               // the sizes already set stay.
                                               o.Paper = v.toString();
                                               PaperSize(o.Paper, &o.Width, &o.Height);
                                           }},
                                          prop<P>(u"Width", u"纸宽(mm)", PN, &P::Width),
                                          prop<P>(u"Height", u"纸高(mm)", PN, &P::Height),
                                          prop<P>(u"Landscape", u"横向", TRptPageProp::Bool, &P::Landscape),
                                          prop<P>(u"LeftMargin", u"左边距", PN, &P::LeftMargin),
                                          prop<P>(u"TopMargin", u"上边距", PN, &P::TopMargin),
                                          prop<P>(u"RightMargin", u"右边距", PN, &P::RightMargin),
                                          prop<P>(u"BottomMargin", u"下边距", PN, &P::BottomMargin),
                                          prop<P>(u"Columns", u"分栏数", PN, &P::Columns)};
    return list;
}
