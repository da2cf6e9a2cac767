/*
 * Parses and evaluates report expressions. TParser builds an expression tree by recursive descent
 * (comparison over additive over term over factor); Parse turns a failure into constant text of
 * the original, and SplitText cuts an item's text into literal parts and parsed [expression]
 * parts. Evaluate walks the tree, handing fields, names and aggregates to the evaluation context
 * and doing arithmetic, comparisons and the built-in functions itself. Aggregate nodes carry their
 * data set, field, scope and argument text, from which AggregateKey builds the key.
 */
#include "reportengine/ReportExpression.h"
#include "data/Field.h"
#include <cmath>

namespace {

// Matched without regard to case: "SUM(" and "sum(" both make an aggregate.
bool isAggregateName(const QString &name)
{
    static const QStringList names{QStringLiteral("sum"), QStringLiteral("count"), QStringLiteral("avg"), QStringLiteral("min"),
                                   QStringLiteral("max")};
    return names.contains(name.toLower());
}

// Recursive descent over the expression text.
class TParser {
public:
    explicit TParser(const QString &text) : m_s(text) {}

    // Any text left after the expression fails the parse, so "a = b = c" is rejected: a comparison
    // takes a single operator.
    TRptExprPtr ParseAll()
    {
        TRptExprPtr e = comparison();
        skipSpace();
        if (m_pos != m_s.size())
            m_failed = true;
        return m_failed ? nullptr : e;
    }

private:
    void skipSpace()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
    }
    bool take(const QString &token)
    {
        skipSpace();
        // A plain prefix match: the caller must try longer operators before their prefixes.
        if (m_s.mid(m_pos, token.size()) != token)
            return false;
        m_pos += token.size();
        return true;
    }
    static TRptExprPtr binary(const QString &op, TRptExprPtr a, TRptExprPtr b)
    {
        auto e = std::make_shared<TRptExpr>();
        e->Kind = TRptExpr::Binary;
        e->Operator = op;
        e->Args = {std::move(a), std::move(b)};
        return e;
    }
    TRptExprPtr comparison()
    {
        TRptExprPtr left = additive();
        // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
        for (const char16_t *op : {u"<>", u"<=", u">=", u"=", u"<", u">"})
            if (take(QString::fromUtf16(op)))
                return binary(QString::fromUtf16(op), left, additive());
        return left;
    }
    // "&" joins texts at the same level as + and -, left to right: "a & b + c" is (a & b) + c.
    TRptExprPtr additive()
    {
        TRptExprPtr left = term();
        for (;;) {
            if (take(QStringLiteral("+")))
                left = binary(QStringLiteral("+"), left, term());
            else if (take(QStringLiteral("-")))
                left = binary(QStringLiteral("-"), left, term());
            else if (take(QStringLiteral("&")))
                left = binary(QStringLiteral("&"), left, term());
            else
                return left;
        }
    }
    TRptExprPtr term()
    {
        TRptExprPtr left = factor();
        for (;;) {
            if (take(QStringLiteral("*")))
                left = binary(QStringLiteral("*"), left, factor());
            else if (take(QStringLiteral("/")))
                left = binary(QStringLiteral("/"), left, factor());
            else
                return left;
        }
    }
    QString identifier()
    {
        skipSpace();
        const qsizetype start = m_pos;
        // Names may hold letters, digits, '_' and '#'; a name never starts with a digit, since
        // digits are taken as numbers first.
        while (m_pos < m_s.size() && (m_s[m_pos].isLetterOrNumber() || m_s[m_pos] == u'_' || m_s[m_pos] == u'#'))
            ++m_pos;
        return m_s.mid(start, m_pos - start);
    }
    TRptExprPtr factor()
    {
        auto e = std::make_shared<TRptExpr>();
        skipSpace();
        if (m_pos >= m_s.size()) {
            m_failed = true;
            return e;
        }
        const QChar c = m_s[m_pos];
        if (take(QStringLiteral("("))) {
            e = comparison();
            if (!take(QStringLiteral(")")))
                m_failed = true;
            return e;
        }
        // Minus binds to the next factor only: "-2*3" is (-2)*3.
        if (take(QStringLiteral("-"))) {
            e->Kind = TRptExpr::Negate;
            e->Args = {factor()};
            return e;
        }
        // A string ends at the next quote of the same kind; there is no escaping, and a missing
        // closing quote fails.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = m_s.indexOf(c, m_pos + 1);
            if (end < 0) {
                m_failed = true;
                return e;
            }
            e->Value = TRptValue::OfText(m_s.mid(m_pos + 1, end - m_pos - 1));
            m_pos = end + 1;
            return e;
        }
        if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == u'.'))
                ++m_pos;
            e->Value = TRptValue::OfNumber(m_s.mid(start, m_pos - start).toDouble());
            return e;
        }
        // A name is a field after a dot, a call after "(", and otherwise a plain name for the
        // context.
        const QString name = identifier();
        if (name.isEmpty()) {
            m_failed = true;
            return e;
        }
        if (take(QStringLiteral("."))) {
            e->Kind = TRptExpr::Field;
            e->DataSet = name;
            e->Ident = identifier();
            m_failed = m_failed || e->Ident.isEmpty();
            return e;
        }
        if (take(QStringLiteral("("))) {
            e->Kind = isAggregateName(name) ? TRptExpr::Aggregate : TRptExpr::Call;
            e->Ident = name.toLower();
            if (!take(QStringLiteral(")"))) {
                skipSpace();
                const qsizetype firstStart = m_pos;
                qsizetype firstEnd = m_pos;
                do {
                    e->Args.append(comparison());
                    // The end of the first argument is recorded so the aggregate's Text covers
                    // only it: in "Sum(d.Price*d.Qty, page)" the Text is "d.Price*d.Qty".
                    if (e->Args.size() == 1)
                        firstEnd = m_pos;
                } while (take(QStringLiteral(",")));
                // An aggregate is told apart from others by its argument as written.
                if (e->Kind == TRptExpr::Aggregate)
                    e->Text = m_s.mid(firstStart, firstEnd - firstStart).trimmed();
                if (!take(QStringLiteral(")")))
                    m_failed = true;
            }
            if (e->Kind == TRptExpr::Aggregate)
                shapeAggregate(*e);
            return e;
        }
        e->Kind = TRptExpr::Name;
        e->Ident = name;
        return e;
    }
    // Depth-first, left to right: for d.Price*e.Qty the answer is d.
    static QString firstDataSet(const TRptExpr &e)
    {
        if (e.Kind == TRptExpr::Field)
            return e.DataSet;
        for (const TRptExprPtr &a : e.Args)
            if (const QString name = firstDataSet(*a); !name.isEmpty())
                return name;
        return {};
    }
    // Sum(d.X [, scope]) or Count(d [, scope]): the data set and field move into the node.
    // Over an expression, the rows counted are those of the first data set it reads.
    void shapeAggregate(TRptExpr &e)
    {
        // "Sum()" has nothing to aggregate and fails.
        if (e.Args.isEmpty()) {
            m_failed = true;
            return;
        }
        const TRptExpr &target = *e.Args.first();
        // Over a plain field or a Count over a bare data set name the argument text is cleared, so
        // the key depends only on data set and field; over an expression the text tells aggregates
        // apart.
        if (target.Kind == TRptExpr::Field) {
            e.DataSet = target.DataSet;
            e.Operator = target.Ident;
            e.Text.clear();
        } else if (target.Kind == TRptExpr::Name && e.Ident == u"count") {
            e.DataSet = target.Ident;
            e.Text.clear();
        } else {
            e.DataSet = firstDataSet(target);
            // An expression must read some field, and an aggregate directly over an aggregate is
            // rejected.
            m_failed = m_failed || e.DataSet.isEmpty() || target.Kind == TRptExpr::Aggregate;
        }
        // The scope is taken only when the second argument is a bare name, lower-cased; any other
        // second argument is ignored.
        if (e.Args.size() > 1 && e.Args[1]->Kind == TRptExpr::Name)
            e.Scope = e.Args[1]->Ident.toLower();
    }

    QString m_s;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

// Money times or by a number typed in a report (a double of the expression language): exact
// for a whole factor or divisor, else through the double, rounded to four decimals.
TRptValue moneyByNumberValue(const QString &op, const TRptValue &money, double number)
{
    // The 9.0e15 bound keeps the conversion to qint64 within range and within the doubles that
    // hold whole numbers exactly; 2.0 is whole, 2.5 goes through the double.
    const bool whole = number == std::trunc(number) && std::fabs(number) < 9.0e15;
    if (op == u"*")
        return TRptValue::OfMoney(whole ? money.Cash * qint64(number) : TMoney::FromDouble(money.Cash.ToDouble() * number));
    // Dividing money by zero gives a null value.
    if (number == 0)
        return {};
    return TRptValue::OfMoney(whole ? money.Cash.Divide(qint64(number), TRounding::UnitHalfEven)
                                    : TMoney::FromDouble(money.Cash.ToDouble() / number));
}

TRptValue arithmetic(const QString &op, const TRptValue &a, const TRptValue &b)
{
    // Concatenation with "&" applies to any kinds.
    if (op == u"&")
        return TRptValue::OfText(a.ToText() + b.ToText());
    // "+" concatenates when either side is text, unless both report themselves numeric.
    if (op == u"+" && (a.Kind == TRptValue::Text || b.Kind == TRptValue::Text) && !(a.IsNumeric() && b.IsNumeric()))
        return TRptValue::OfText(a.ToText() + b.ToText());
    // Money with money, or money with null, stays money; two nulls do not, and fall through to
    // plain numbers.
    const bool money = (a.Kind == TRptValue::Money || a.Kind == TRptValue::Null) &&
                       (b.Kind == TRptValue::Money || b.Kind == TRptValue::Null) && (a.Kind != b.Kind || a.Kind == TRptValue::Money);
    if (money && (op == u"+" || op == u"-"))
        return TRptValue::OfMoney(op == u"+" ? a.Cash + b.Cash : a.Cash - b.Cash);
    // Money times or by a number stays money (4 decimals), so sums of amounts stay exact.
    const bool moneyByNumber = (a.Kind == TRptValue::Money && b.Kind == TRptValue::Number) ||
                               (op == u"*" && a.Kind == TRptValue::Number && b.Kind == TRptValue::Money);
    const double x = a.ToDouble(), y = b.ToDouble();
    if (moneyByNumber && (op == u"*" || op == u"/"))
        return moneyByNumberValue(op, a.Kind == TRptValue::Money ? a : b, a.Kind == TRptValue::Money ? y : x);
    if (op == u"+")
        return TRptValue::OfNumber(x + y);
    if (op == u"-")
        return TRptValue::OfNumber(x - y);
    if (op == u"*")
        return TRptValue::OfNumber(x * y);
    if (op == u"/")
        return y == 0 ? TRptValue() : TRptValue::OfNumber(x / y);
    // Any operator not matched above is a comparison, and the last case left is ">=".
    const int c = TRptValue::Compare(a, b);
    if (op == u"=")
        return TRptValue::OfBool(c == 0);
    if (op == u"<>")
        return TRptValue::OfBool(c != 0);
    if (op == u"<")
        return TRptValue::OfBool(c < 0);
    if (op == u">")
        return TRptValue::OfBool(c > 0);
    if (op == u"<=")
        return TRptValue::OfBool(c <= 0);
    return TRptValue::OfBool(c >= 0);
}

// A value as an exact amount: money as it is, numbers to four decimals, texts read exactly.
TMoney amountOf(const TRptValue &v)
{
    if (v.Kind == TRptValue::Money)
        return v.Cash;
    // A text that does not parse as an amount falls back to its double value.
    if (v.Kind == TRptValue::Text)
        if (const std::optional<TMoney> amount = TMoney::Parse(v.Str.trimmed()))
            return *amount;
    return TMoney::FromDouble(v.ToDouble());
}

// A value as a moment: dates as they are, texts in ISO form ("2012-01-02", "2012-01-02 08:30:00").
QDateTime momentOf(const TRptValue &v)
{
    if (v.Kind == TRptValue::Date)
        return v.When;
    if (v.Kind != TRptValue::Text)
        return {};
    // Every 'T' becomes a space, so "2012-01-02T08:30:00" reads like "2012-01-02 08:30:00".
    const QString text = v.Str.trimmed().replace(u'T', u' ');
    const QDateTime when = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (when.isValid())
        return when;
    // Text without a valid time is tried as a date alone and taken at midnight; anything else
    // gives an invalid moment.
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
}

TRptValue callValue(const TRptExpr &expr, TRptEvalContext &context)
{
    const QString &f = expr.Ident;
    const auto arg = [&](int i) { return ReportExpression::Evaluate(*expr.Args[i], context); };
    const qsizetype n = expr.Args.size();
    // Functions are matched by their lower-cased name and their argument count; any other
    // combination gives a null value. Only the chosen branch of iif is evaluated.
    if (f == u"iif" && n == 3)
        return arg(arg(0).ToBool() ? 1 : 2);
    if (n == 1 && (f == u"trim" || f == u"uppercase" || f == u"lowercase" || f == u"length")) {
        const QString text = arg(0).ToText();
        if (f == u"length")
            return TRptValue::OfNumber(double(text.size()));
        return TRptValue::OfText(f == u"trim" ? text.trimmed() : (f == u"uppercase" ? text.toUpper() : text.toLower()));
    }
    if (f == u"copy" && n == 3) {
        // Positions count from 1, as in the designer's other tools.
        const QString text = arg(0).ToText();
        // A start below 1 counts as 1, and a count of zero or less gives empty text:
        // copy('abcdef', 2, 3) gives "bcd".
        const int from = qMax(1, int(arg(1).ToDouble())), count = int(arg(2).ToDouble());
        return TRptValue::OfText(count > 0 ? text.mid(from - 1, count) : QString());
    }
    if (f == u"formatfloat" && n == 2) {
        const QString format = arg(0).ToText();
        const TRptValue v = arg(1);
        if (v.Kind == TRptValue::Null)
            return TRptValue::OfText(QString());
        // Money is formatted from its exact amount rather than through a double; a null value
        // prints as empty text.
        return TRptValue::OfText(v.Kind == TRptValue::Money ? v.Cash.Format(format) : FormatFloat(format, v.ToDouble()));
    }
    if (f == u"formatdatetime" && n == 2) {
        const QDateTime when = momentOf(arg(1));
        return TRptValue::OfText(when.isValid() ? when.toString(QtDateFormat(arg(0).ToText())) : QString());
    }
    // The function answers to either of its two names; a null argument gives empty text.
    if ((f == u"大写金额" || f == u"capitalamount") && n == 1) {
        const TRptValue v = arg(0);
        return TRptValue::OfText(v.Kind == TRptValue::Null ? QString() : amountOf(v).Capitals());
    }
    return {};
}

} // namespace

namespace ReportExpression {

TRptExprPtr Parse(const QString &text)
{
    TRptExprPtr e = TParser(text).ParseAll();
    // An expression that does not parse prints as written, brackets included, so a typo shows in
    // the output instead of vanishing.
    if (!e) {
        e = std::make_shared<TRptExpr>();
        e->Value = TRptValue::OfText(QLatin1Char('[') + text + QLatin1Char(']'));
    }
    return e;
}

TRptValue Evaluate(const TRptExpr &expr, TRptEvalContext &context)
{
    switch (expr.Kind) {
    case TRptExpr::Const:
        return expr.Value;
    case TRptExpr::Field:
        return context.FieldValue(expr.DataSet, expr.Ident);
    case TRptExpr::Name:
        return context.NameValue(expr.Ident);
    case TRptExpr::Aggregate:
        return context.AggregateValue(expr);
    case TRptExpr::Negate: {
        const TRptValue v = Evaluate(*expr.Args[0], context);
        // Negating money keeps it money; every other kind becomes a number.
        return v.Kind == TRptValue::Money ? TRptValue::OfMoney(-v.Cash) : TRptValue::OfNumber(-v.ToDouble());
    }
    case TRptExpr::Binary:
        // Both operands are always evaluated before the operator is applied.
        return arithmetic(expr.Operator, Evaluate(*expr.Args[0], context), Evaluate(*expr.Args[1], context));
    case TRptExpr::Call:
        return callValue(expr, context);
    }
    return {};
}

void CollectAggregates(const TRptExprPtr &expr, QList<TRptExprPtr> &out)
{
    if (!expr)
        return;
    // The search stops at an aggregate and does not look inside its arguments.
    if (expr->Kind == TRptExpr::Aggregate) {
        out.append(expr);
        return;
    }
    for (const TRptExprPtr &a : expr->Args)
        CollectAggregates(a, out);
}

QList<TPart> SplitText(const QString &text)
{
    QList<TPart> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        // Brackets nest: "[iif(a, [b], c)]" is one expression part. A '[' that is never closed is
        // kept as a literal character.
        if (text[i] == u'[') {
            int depth = 1;
            qsizetype j = i + 1;
            while (j < text.size() && depth > 0) {
                if (text[j] == u'[')
                    ++depth;
                else if (text[j] == u']')
                    --depth;
                ++j;
            }
            if (depth == 0) {
                if (!literal.isEmpty())
                    parts.append({false, literal, nullptr});
                literal.clear();
                // j stands just past the closing bracket: in "A[x]B" i is 1, j is 4 and the inner
                // text is "x".
                const QString inner = text.mid(i + 1, j - i - 2);
                parts.append({true, inner, Parse(inner)});
                i = j;
                continue;
            }
        }
        literal += text[i++];
    }
    if (!literal.isEmpty())
        parts.append({false, literal, nullptr});
    return parts;
}

QString AggregateKey(const TRptExpr &aggregate)
{
    // Function name, data set, field and argument text joined with '|'; data set and field are
    // lower-cased here, while the function name already is.
    return aggregate.Ident + u'|' + aggregate.DataSet.toLower() + u'|' + aggregate.Operator.toLower() + u'|' + aggregate.Text;
}

} // namespace ReportExpression
