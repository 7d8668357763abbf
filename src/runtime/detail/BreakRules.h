#pragma once
// The Unicode break rules behind TextPieceAt: ICU's where the system has ICU
// (BreakRulesIcu.cpp, Chinese and Japanese words by its dictionary), the
// toolkit's own on Windows (BreakRulesWin.cpp, a Chinese word a character).
#include <QAccessible>
#include <QString>
#include <optional>
#include <vector>

namespace qv::detail {

// Where each character (grapheme cluster), word or sentence of the text
// starts, in order, the first at 0. A word runs from the start of one word
// to the start of the next: spaces and punctuation join the word before
// them. None when the rules cannot be had.
std::optional<std::vector<int>> BreakRuleStarts(const QString& text,
                                                QAccessible::TextBoundaryType boundary);

}  // namespace qv::detail
