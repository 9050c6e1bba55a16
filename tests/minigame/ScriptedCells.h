#pragma once
// A random source for the mini-game's tests: it hands out queued cells so a
// test can place the food tiles.

#include "minigame/SnakeGame.h"

#include <deque>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace velorin::test {

// Hands out queued cells (column, then row); when the queue runs dry every
// tile goes to a far cell no test walks through.
class ScriptedCells final : public RandomSource {
public:
    static constexpr int ParkColumn = 40, ParkRow = 2;
    void queue(int column, int row)
    {
        m_values.push_back(column);
        m_values.push_back(row);
    }
    // The seven cells of the next new game, tile 1 first.
    void queueGame(std::initializer_list<std::pair<int, int>> cells)
    {
        for (auto [column, row] : cells)
            queue(column, row);
        for (std::size_t i = cells.size(); i < 7; ++i)
            queue(ParkColumn, ParkRow);
    }
    int below(int count) override
    {
        if (m_values.empty())
            return count == SnakeGame::Columns ? ParkColumn : ParkRow;
        const int v = m_values.front();
        m_values.pop_front();
        EXPECT_LT(v, count);
        return v;
    }

private:
    std::deque<int> m_values;
};

}  // namespace velorin::test
