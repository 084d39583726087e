// The coin stakes a game can be played for, smallest first, and their labels ("10 coins"): the
// invitation card offers the stakes a balance affords, the lobby turns the coins wish off below the
// smallest.
#pragma once

#include "common/Singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lobby {

class CoinsOperator : public Singleton<CoinsOperator> {
public:
    int Count() const { return static_cast<int>(m_stakes.size()); }
    // How many stakes, from the smallest on, are at most the balance.
    int CountAffordable(int balance) const;
    bool CanAfford(int balance) const;
    // The stake whose label is the text, or 0.
    int StakeOfLabel(const std::string& text) const;
    // Empty outside 0 .. Count() - 1.
    std::string LabelOf(int index) const;
    int StakeOf(int index) const;
    static std::string IntToString(int value);

protected:
    CoinsOperator();

private:
    std::vector<int32_t> m_stakes;
    std::map<uint32_t, int32_t> m_labels;
};

}  // namespace lobby
