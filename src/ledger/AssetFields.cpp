#include "ledger/AssetFields.h"
#include <QHash>

using namespace Qt::StringLiterals;

namespace AssetValue {

namespace {

// Where each member lies in the record and how it reads as a value: found
// once, so that checking a large import costs a look-up per column.
struct TMemberReader {
    std::ptrdiff_t Offset = -1;
    QVariant (*Read)(const void *member) = nullptr;
};

const QHash<QString, TMemberReader> &readers()
{
    static const QHash<QString, TMemberReader> map = [] {
        QHash<QString, TMemberReader> m;
        const RAsset probe;
        VisitAsset(probe, [&](const QString &name, const auto &member) {
            using T = std::remove_cvref_t<decltype(member)>;
            const std::ptrdiff_t offset = reinterpret_cast<const char *>(&member) - reinterpret_cast<const char *>(&probe);
            m.insert(name.toLower(), {offset, [](const void *p) { return ToVariant(*static_cast<const T *>(p)); }});
        });
        return m;
    }();
    return map;
}

} // namespace

FieldRules::TValueOf Columns(const RAsset &asset)
{
    return [&asset](const QString &column) {
        const TMemberReader r = readers().value(column.toLower());
        return r.Read ? r.Read(reinterpret_cast<const char *>(&asset) + r.Offset) : QVariant();
    };
}

void RequireRules(const RAsset &asset)
{
    const QString what = (asset.Code + u' ' + asset.Name).trimmed();
    FieldRules::RequireRecord(Columns(asset), what.isEmpty() ? QString() : u"资产 %1"_s.arg(what));
}

} // namespace AssetValue
