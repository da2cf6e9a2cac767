/*
 * Picks the printer paper for a report sheet by first turning the sheet's size upright. The
 * upright size is matched against the supported sizes by the smallest summed difference in width
 * and height. A match within a millimetre on both sides is used as it is. Otherwise the page is
 * scaled down to fit a smaller nearest paper, and a note explains the change.
 */
#include "reportengine/ReportPaper.h"
#include <QSizeF>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ReportPaper {

namespace {
// Papers within this many millimetres of each other are the same paper.
constexpr double Tolerance = 1.0;

QString described(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const QString dims = u"%1×%2毫米"_s.arg(std::round(mm.width())).arg(std::round(mm.height()));
    return size.id() == QPageSize::Custom ? dims : u"%1 (%2)"_s.arg(size.name(), dims);
}
} // namespace

TRptPaperChoice Choose(double widthMm, double heightMm, const QList<QPageSize> &supported)
{
    TRptPaperChoice choice;
    choice.Orientation = widthMm > heightMm ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Paper sizes are stated upright.
    const double w = std::min(widthMm, heightMm), h = std::max(widthMm, heightMm);
    const QPageSize wanted(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    choice.Size = wanted;
    // With no list, the report's own size is used unscaled and without a note.
    if (supported.isEmpty())
        return choice;
    const QPageSize *nearest = nullptr;
    double nearestDistance = 0;
    for (const QPageSize &size : supported) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        const double distance = std::abs(mm.width() - w) + std::abs(mm.height() - h);
        // Ties keep the earlier size in the list.
        if (!nearest || distance < nearestDistance) {
            nearest = &size;
            nearestDistance = distance;
        }
    }
    const QSizeF mm = nearest->size(QPageSize::Millimeter);
    choice.Size = *nearest;
    if (std::abs(mm.width() - w) <= Tolerance && std::abs(mm.height() - h) <= Tolerance)
        return choice;
    // Example: an A3 sheet (297×420) whose nearest paper is A4 (210×297) gets min(1, 0.707,
    // 0.707), printed at 70%; a nearest paper larger on both sides keeps scale 1.
    choice.Scale = std::min({1.0, mm.width() / w, mm.height() / h});
    choice.Note = choice.Scale < 1 ? u"打印机没有%1的纸张, 已改用%2并缩小到%3%打印."_s.arg(described(wanted), described(*nearest))
                                         .arg(std::floor(choice.Scale * 100))
                                   : u"打印机没有%1的纸张, 已改用%2按原大小打印."_s.arg(described(wanted), described(*nearest));
    return choice;
}

} // namespace ReportPaper
