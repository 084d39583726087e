#include "game3d/link/LinkHoldBack.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// Sends are recorded as the payload's text, so a test can see which copy of a burst went out.
class HoldBackTest : public ::testing::Test {
protected:
    bool Offer(uint32_t code, const std::string& text, uint32_t now) {
        m_texts.push_back(text);
        return m_holdBack.Offer(LinkMessage{code, static_cast<uint32_t>(m_texts.back().size()), m_texts.back().data()},
                                now, m_send);
    }
    void Flush(bool force, uint32_t now) { m_holdBack.Flush(force, now, m_send); }

    LinkHoldBack m_holdBack;
    std::vector<std::string> m_sent;
    LinkHoldBack::SendFunction m_send = [this](const LinkMessage& m) {
        m_sent.emplace_back(static_cast<const char*>(m.data), m.size);
        return true;
    };

private:
    std::deque<std::string> m_texts;
};

}  // namespace

TEST_F(HoldBackTest, ABurstSendsItsFirstAtOnceAndItsLastLater) {
    const uint32_t start = 0xFFFFFFF0;  // the burst crosses the clock's wrap-around
    Offer(LinkCueOrientation, "o1", start);
    Offer(LinkCueOrientation, "o2", start + 30);
    Offer(LinkCueOrientation, "o3", start + 60);
    EXPECT_EQ(m_sent, std::vector<std::string>{"o1"});
    Flush(false, start + 160);
    EXPECT_EQ(m_sent.size(), 1u) << "not yet more than 100 ms after the last";
    Flush(false, start + 161);
    EXPECT_EQ(m_sent.size(), 1u) << "less than 50 ms after the last flush";
    Flush(false, start + 211);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"o1", "o3"}));
    Flush(false, start + 400);
    EXPECT_EQ(m_sent.size(), 2u);
}

// After the first, eleven are held one over the other; the twelfth in a row after it pushes out the
// held copy and goes itself.
TEST_F(HoldBackTest, AfterElevenHeldInARowTheNextGoesOut) {
    for (int i = 1; i <= 12; ++i)
        Offer(LinkCameraView, "v" + std::to_string(i), 10u * i);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"v1"}));
    Offer(LinkCameraView, "v13", 130);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"v1", "v12", "v13"}));
}

// What a cue strike does before it is sent: the held camera view is older, so it goes first.
TEST_F(HoldBackTest, AForcedFlushSendsEverythingHeldOldestFirst) {
    Offer(LinkCueOrientation, "o1", 1000);
    Offer(LinkCameraView, "v1", 1005);
    Offer(LinkCameraView, "v2", 1010);
    Offer(LinkCueOrientation, "o2", 1020);
    Flush(true, 1030);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"o1", "v1", "v2", "o2"}));
    Flush(true, 1040);
    EXPECT_EQ(m_sent.size(), 4u);
}

TEST_F(HoldBackTest, CodesOutsideTheGameRangeGoStraightThrough) {
    Offer(LinkCueOrientation, "o1", 0);
    Offer(LinkCueOrientation, "o2", 10);
    EXPECT_TRUE(Offer(LinkClosing, "c", 20));
    EXPECT_EQ(m_sent, (std::vector<std::string>{"o1", "c"}));
}

TEST_F(HoldBackTest, TheFirstOfACodeAfterAPauseFlushesTheOthers) {
    Offer(LinkCueOrientation, "o1", 0);
    Offer(LinkCueOrientation, "o2", 10);
    Offer(LinkCameraView, "v1", 20);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"o1", "o2", "v1"}));
}
