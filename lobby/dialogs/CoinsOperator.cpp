/*
 * Holds the fixed stakes 5, 10, 15, 20 and 25 in ascending order, plus a map from the hash of each
 * label to its stake, so that a chosen label text can be turned back into coins. Index lookups
 * outside the range give 0 or an empty label.
 */
#include "lobby/dialogs/CoinsOperator.h"

#include "common/NameHash.h"

namespace lobby {

CoinsOperator::CoinsOperator() : m_stakes{5, 10, 15, 20, 25} {
    // The labels are built in the body, after m_stakes is filled, because LabelOf reads the stakes
    // through Count and StakeOf.
    for (int index = 0; index < Count(); ++index)
        m_labels[NameHash(LabelOf(index))] = m_stakes[static_cast<size_t>(index)];
}

int CoinsOperator::CountAffordable(int balance) const {
    int count = 0;
    // Counts from the front and stops at the first stake above the balance, which relies on the
    // ascending order: a balance of 17 gives 3 (5, 10 and 15).
    while (count < Count() && m_stakes[static_cast<size_t>(count)] <= balance)
        ++count;
    return count;
}

bool CoinsOperator::CanAfford(int balance) const { return !m_stakes.empty() && balance >= m_stakes.front(); }

int CoinsOperator::StakeOfLabel(const std::string& text) const {
    const auto found = m_labels.find(NameHash(text));
    return found == m_labels.end() ? 0 : found->second;
}

std::string CoinsOperator::LabelOf(int index) const {
    return index >= 0 && index < Count() ? IntToString(StakeOf(index)) + " coins" : std::string();
}

int CoinsOperator::StakeOf(int index) const {
    return index >= 0 && index < Count() ? m_stakes[static_cast<size_t>(index)] : 0;
}

std::string CoinsOperator::IntToString(int value) { return std::to_string(value); }

}  // namespace lobby
