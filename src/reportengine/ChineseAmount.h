#pragma once
#include "data/Money.h"
#include <QString>

// The amount in Chinese capitals as vouchers and cheques print it:
// 1234.56 -> 壹仟贰佰叁拾肆元伍角陆分, 100 -> 壹佰元整, 1004.05 -> 壹仟零肆元零伍分.
// The amount is rounded to whole fen first (half away from zero); "整" closes an
// amount that ends at 元 or 角; every run of zeros between written digits is one
// "零"; a negative amount starts with "负".
namespace ChineseAmount {
QString Capitals(Currency amount);
} // namespace ChineseAmount
