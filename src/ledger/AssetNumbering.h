#pragma once
#include <QDate>
#include <QString>

struct RAsset;

// The pattern of automatic asset codes: prefix, the class's code (numbering
// per class), the date part of the asset's account date, then a sequence
// number of a fixed width, e.g. ZC2024-0001 or ZC0103-0007.
struct RAssetNumbering {
    bool Enabled = true;
    QString Prefix = QStringLiteral("ZC");
    QString DatePart; // "", "yyyy", "yyyyMM" or "yyyyMMdd"
    int Width = 4;    // digits of the sequence number, 1..9
    bool PerClass = false;

    QString Encode() const;
    static RAssetNumbering Decode(const QString &text);
    bool operator==(const RAssetNumbering &) const = default;
};

namespace AssetNumbering {
// The pattern stored in the ledger's settings (the default when none is).
RAssetNumbering Read();
void Write(const RAssetNumbering &pattern);
// The fixed part of a code: prefix, class code, date part and separator.
QString Stem(const RAssetNumbering &pattern, const QString &classCode, const QDate &date);
// An example of the pattern's codes, as the options window shows it.
QString Example(const RAssetNumbering &pattern);
// Takes the next code of the pattern for `asset` from the ledger's counter
// (skipping codes already in use), in the caller's transaction: the counter
// row stays locked until it ends, so concurrent savers never get one code.
QString TakeNext(const RAssetNumbering &pattern, const RAsset &asset);
// A new asset without a code gets the next code. Its bar code stays as it is:
// an asset without one is labelled and scanned by its code, so the code is
// its bar code until the user enters another. Nothing happens when numbering
// is off or a code is given.
void AssignMissing(RAsset &asset);
void AssignMissing(const RAssetNumbering &pattern, RAsset &asset);
} // namespace AssetNumbering
