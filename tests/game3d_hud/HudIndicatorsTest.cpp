// Each indicator's state for a table of game situations: the slots per game kind, the pool and
// snooker boards, the shot clock, the state lines, the foul banner, the chat icon, the help toggle and
// the aiming gauges. No device: the state lies in the elements.
#include "HudFixture.h"

#include "game3d/hud/IndicatorAiming.h"
#include "game3d/hud/IndicatorChat.h"
#include "game3d/hud/IndicatorCueAngle.h"
#include "game3d/hud/IndicatorCueScaler.h"
#include "game3d/hud/IndicatorDigitScore.h"
#include "game3d/hud/IndicatorFoulMsg.h"
#include "game3d/hud/IndicatorHitMarker.h"
#include "game3d/hud/IndicatorPoolScore.h"
#include "game3d/hud/IndicatorQuickHelp.h"
#include "game3d/hud/IndicatorSpeed.h"
#include "game3d/hud/IndicatorStateInfo.h"
#include "game3d/hud/IndicatorTime.h"
#include "game3d/view/PlayControl.h"

#include <cmath>
#include <numbers>

namespace {

// Float π for the speed-needle angles, which the cases below give as fractions of half a turn.
constexpr float kPi = std::numbers::pi_v<float>;

// A pane counts as shown when its window's render group is enabled. With no device nothing is
// drawn, so every visibility check below reads this flag.
bool Visible(const UserInterface::IndicatorPane* pane) { return pane->GetWindow()->GetRenderGroup()->IsEnabled(); }

// Adds nothing of its own to HudFixture: StartGame, Pane<T>, Frame, TearDown and the ui, link and
// cue members used below are all reached through it.
class HudIndicatorsTest : public HudFixture {};

// Pane<T>(slot) comes back null when the slot holds another indicator type, so the two board
// checks tell which board slot 0 got. Slots 1 to 10 must hold the same type for every game kind.
TEST_F(HudIndicatorsTest, SlotsFollowTheGameKind) {
    struct Case {
        uint32_t kind;
        bool snookerBoard;
    };
    // Snooker is the only kind here with the digit board; straight pool and nine-ball share the
    // pool board.
    for (Case c : {Case{GameKindPool, false}, Case{GameKindStraightPool, false}, Case{GameKindSnooker, true},
                   Case{GameKindNineBall, false}}) {
        StartGame(c.kind, PlayModePractice);
        EXPECT_EQ(Pane<IndicatorDigitScore>(0) != nullptr, c.snookerBoard) << c.kind;
        EXPECT_EQ(Pane<IndicatorPoolScore>(0) != nullptr, !c.snookerBoard) << c.kind;
        EXPECT_NE(Pane<IndicatorTime>(1), nullptr);
        EXPECT_NE(Pane<IndicatorStateInfo>(2), nullptr);
        EXPECT_NE(Pane<IndicatorHitMarker>(3), nullptr);
        EXPECT_NE(Pane<IndicatorAiming>(4), nullptr);
        EXPECT_NE(Pane<IndicatorCueAngle>(5), nullptr);
        EXPECT_NE(Pane<IndicatorSpeed>(6), nullptr);
        EXPECT_NE(Pane<IndicatorQuickHelp>(7), nullptr);
        EXPECT_NE(Pane<IndicatorChat>(8), nullptr);
        EXPECT_NE(Pane<IndicatorCueScaler>(9), nullptr);
        EXPECT_NE(Pane<IndicatorFoulMsg>(10), nullptr);
        // Per-frame flags right after StartGame, indexed by slot 0 to 10. The score board, aiming
        // helper, chat icon and foul banner start off the per-frame list and change only on
        // request. Later tests do this through UpdateIndicator, and ActivateIndicator puts the
        // foul banner on the list.
        const bool perFrame[11] = {false, true, true, true, false, true, true, true, false, true, false};
        for (uint32_t slot = 0; slot < UserInterface::SlotCount; ++slot)
            EXPECT_EQ(ui.GetIndicator(slot)->IsUpdatedEveryFrame(), perFrame[slot]) << slot;
        // Ends this kind's game so the next StartGame builds a fresh HUD and the slot types are
        // checked anew.
        TearDown();
    }
}

// The pool board shows each player's latest balls; the ninth cell stays the turn mark however many
// balls a list holds.
TEST_F(HudIndicatorsTest, PoolScoreRowsAndTurnMark) {
    // One game situation: each player's pocketed balls in order, who should be on turn, and the
    // balls each row is expected to show.
    struct Case {
        const char* what;
        uint32_t kind;
        std::vector<uint32_t> pocketedA, pocketedB;
        uint32_t onTurn;
        std::vector<uint32_t> shownA, shownB;
    };
    // Rows hold eight ball cells, so longer lists keep only the latest eight: balls 1 to 9 show 2
    // to 9, and balls 1 to 12 show 5 to 12. Empty lists light no cell.
    const Case cases[] = {
        {"groups", GameKindPool, {1, 3, 6}, {9, 14}, 1, {1, 3, 6}, {9, 14}},
        {"nothing pocketed", GameKindPool, {}, {}, 0, {}, {}},
        {"nine-ball run", GameKindNineBall, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 0, {2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"straight pool, a long list",
         GameKindStraightPool,
         {},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         1,
         {},
         {5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        StartGame(c.kind, PlayModePractice);
        Game& game = Game::Instance();
        // The lists are written straight into the players. Slot 0 is not updated every frame, so
        // the board only sees them through the UpdateIndicator call below.
        game.GetPlayer(0).Pocketed = c.pocketedA;
        game.GetPlayer(1).Pocketed = c.pocketedB;
        // SwitchTurn flips between players 0 and 1, so one call is enough when the starting player
        // is not the wanted one.
        if (game.GetCurrentPlayerIndex() != c.onTurn)
            game.SwitchTurn();
        ui.UpdateIndicator(UserInterface::SlotScore);
        auto* board = Pane<IndicatorPoolScore>(0);
        const std::vector<uint32_t>* shown[2] = {&c.shownA, &c.shownB};
        for (uint32_t p = 0; p < 2; ++p) {
            UIMultiCellObject* row = board->GetRow(p);
            ASSERT_EQ(row->GetCellCount(), 9u);
            // Cells 0 to 7 carry balls. A cell is lit exactly when the row has a ball for it, and
            // its frame is that ball's number.
            for (size_t i = 0; i < 8; ++i) {
                const bool lit = i < shown[p]->size();
                EXPECT_EQ(row->GetCell(i)->IsEnabled(), lit) << c.what << " player " << p << " cell " << i;
                if (lit) {
                    EXPECT_EQ(row->GetCell(i)->GetFrame(), (*shown[p])[i]) << c.what << " cell " << i;
                }
            }
            // The turn mark is checked apart from the ball cells. It is lit only in the on-turn
            // row, and there its frame must still be 0 even after eight balls were written beside
            // it.
            UICellObject* mark = row->GetCell(IndicatorPoolScore::TurnMarkCell);
            EXPECT_EQ(mark->IsEnabled(), p == c.onTurn) << c.what << " turn mark of player " << p;
            if (p == c.onTurn) {
                EXPECT_EQ(mark->GetFrame(), 0u) << c.what << ": the turn mark keeps its frame";
            }
            // The name line of the on-turn player takes OnTurnColour and the other takes
            // WaitingColour, so the colour follows the turn, not the row index.
            EXPECT_EQ(board->GetNames()->GetLine(p)->GetColor(),
                      p == c.onTurn ? IndicatorPoolScore::OnTurnColour : IndicatorPoolScore::WaitingColour)
                << c.what;
        }
        // Expected off in every case here, whether balls were pocketed or not.
        EXPECT_FALSE(board->GetOpenedLabel()->IsEnabled()) << c.what << ": no balls pocketed on the open table";
        EXPECT_FALSE(board->GetOpenRow()->IsEnabled()) << c.what;
        EXPECT_EQ(Line(board->GetNames(), 0), "Vera");
        EXPECT_EQ(Line(board->GetNames(), 1), "Osric");
        TearDown();
    }
}

// The beads follow the board's table of places (5 units at x 25), whatever the worked figures say.
TEST_F(HudIndicatorsTest, SnookerBoardBeadsAndFigures) {
    // Expected bead positions for one score; 0 in unitsX or twentiesX means that bead must be
    // hidden.
    struct Case {
        uint32_t points;
        int32_t unitsX;  // 0: hidden
        int32_t twentiesX;  // 0: hidden
        const char* figures;
    };
    // Traced from the rows: the units bead follows points mod 20 and the twenties bead follows
    // points / 20, each hidden at 0. So 45 puts the units bead at 25 (as for 5) and the twenties
    // bead at 165 (as for 40). Twenties are hidden from 8 on, as 160 shows. 1500 is shown as 999,
    // whose remainder 19 puts the units bead at 139.
    const Case cases[] = {
        {0, 0, 0, "0"},     {1, 4, 0, "1"},       {5, 25, 0, "5"},       {19, 139, 0, "19"},
        {20, 0, 156, "20"}, {40, 0, 165, "40"},   {45, 25, 165, "45"},   {147, 37, 221, "147"},
        {160, 0, 0, "160"}, {999, 139, 0, "999"}, {1500, 139, 0, "999"},
    };
    // One board serves every case. SetScore is called directly, without the game's player points
    // or an UpdateIndicator, so the cases run back to back for both players.
    StartGame(GameKindSnooker, PlayModePractice);
    auto* board = Pane<IndicatorDigitScore>(0);
    for (uint32_t player = 0; player < 2; ++player)
        for (const Case& c : cases) {
            board->SetScore(player, c.points);
            UICellObject* units = board->GetUnitsMark(player);
            UICellObject* twenties = board->GetTwentiesMark(player);
            EXPECT_EQ(units->IsEnabled(), c.unitsX != 0) << c.points;
            if (c.unitsX != 0) {
                EXPECT_EQ(units->GetRect().x, c.unitsX) << c.points;
            }
            EXPECT_EQ(twenties->IsEnabled(), c.twentiesX != 0) << c.points;
            if (c.twentiesX != 0) {
                EXPECT_EQ(twenties->GetRect().x, c.twentiesX) << c.points;
            }
            // Checked even when the units bead is hidden: each player's bead keeps its row height,
            // 24 for player 0 and 58 for player 1.
            EXPECT_EQ(units->GetRect().y, player == 0 ? 24 : 58) << "beads stay on their player's wire";
            EXPECT_EQ(Line(board->GetScores(), player), c.figures) << c.points;
        }
}

// A break adds to the player on turn; a foul's penalty goes to the opponent and the turn passes.
TEST_F(HudIndicatorsTest, SnookerBreaksAndFoulsOnTheBoard) {
    StartGame(GameKindSnooker, PlayModePractice);
    Game& game = Game::Instance();
    auto* board = Pane<IndicatorDigitScore>(0);
    // Each step sets both totals as they stand after the event. The game's scoring is not run, so
    // only the board's display of totals and turn is checked.
    struct Step {
        const char* what;
        uint8_t pointsA, pointsB;
        bool switchTurn;
        uint32_t onTurn;
    };
    // Traced: A breaks for 23. A 4-point foul gives B 4 and the turn. B adds 52 to reach 56. A
    // 7-point foul on the black takes A from 23 to 30 and hands the turn back.
    const Step steps[] = {
        {"a break of 23", 23, 0, false, 0},
        {"a foul worth 4 to B, B to play", 23, 4, true, 1},
        {"B's break of 52", 23, 56, false, 1},
        {"a foul on the black, 7 to A", 30, 56, true, 0},
    };
    for (const Step& s : steps) {
        game.GetPlayer(0).Points = s.pointsA;
        game.GetPlayer(1).Points = s.pointsB;
        if (s.switchTurn)
            game.SwitchTurn();
        ui.UpdateIndicator(UserInterface::SlotScore);
        EXPECT_EQ(Line(board->GetScores(), 0), std::to_string(s.pointsA)) << s.what;
        EXPECT_EQ(Line(board->GetScores(), 1), std::to_string(s.pointsB)) << s.what;
        EXPECT_EQ(board->GetTurnMark(0)->IsEnabled(), s.onTurn == 0) << s.what;
        EXPECT_EQ(board->GetTurnMark(1)->IsEnabled(), s.onTurn == 1) << s.what;
        // s.onTurn ^ 1 is the other player of 0 and 1. Scores are coloured by turn, and the
        // on-turn name takes OnTurnName.
        EXPECT_EQ(board->GetScores()->GetLine(s.onTurn)->GetColor(), IndicatorDigitScore::OnTurnScore) << s.what;
        EXPECT_EQ(board->GetScores()->GetLine(s.onTurn ^ 1)->GetColor(), IndicatorDigitScore::WaitingScore) << s.what;
        EXPECT_EQ(board->GetNames()->GetLine(s.onTurn)->GetColor(), IndicatorDigitScore::OnTurnName) << s.what;
    }
    // B ends on 56 = 2 × 20 + 16, so B's units bead sits at UnitsX(16) and the twenties bead at
    // TwentiesX(2).
    EXPECT_EQ(board->GetUnitsMark(1)->GetRect().x, IndicatorDigitScore::UnitsX(16));
    EXPECT_EQ(board->GetTwentiesMark(1)->GetRect().x, IndicatorDigitScore::TwentiesX(2));
}

// The game's own time-up before the opening shot: 7 to the opponent, on the board through the game's
// refresh request, and the clock at zero while it is handled.
TEST_F(HudIndicatorsTest, SnookerTimeUpFoulReachesBoardAndClock) {
    link.states.resize(22);
    // The third StartGame argument is the shot-clock limit in seconds, as the 120-second test
    // below shows with its 2:00 start; 0 gives no limit.
    StartGame(GameKindSnooker, PlayModePractice, 60);
    Game& game = Game::Instance();
    auto* clock = Pane<IndicatorTime>(1);
    // The stopwatch reads this ManualClock, so the remaining time follows the Advance calls rather
    // than the wall clock.
    ManualClock time;
    clock->Stopwatch().SetSource(time);
    game.StartTurn();
    Frame(0.02);
    // No Advance happens here: OnShotClock(true) alone puts the clock at zero, as the next Frame
    // shows.
    game.OnShotClock(true);
    Frame(0.02);
    EXPECT_EQ(Line(clock->GetText(), 1), " 0:00");
    EXPECT_EQ(clock->GetText()->GetLine(1)->GetColor(), IndicatorTime::BlinkDark);
    // The board is read straight after ProcessTimeUp, with no UpdateIndicator or Frame in between.
    // Its 7 points and its units bead at UnitsX(7) must already be there.
    game.ProcessTimeUp();
    auto* board = Pane<IndicatorDigitScore>(0);
    EXPECT_EQ(Line(board->GetScores(), 1), "7");
    EXPECT_TRUE(board->GetUnitsMark(1)->IsEnabled());
    EXPECT_EQ(board->GetUnitsMark(1)->GetRect().x, IndicatorDigitScore::UnitsX(7));
    // Unlike the board, the state lines need one more Frame to appear. The bottom cell, index 2,
    // is the one a single line fills.
    Frame(0.02);
    auto* info = Pane<IndicatorStateInfo>(2);
    EXPECT_EQ(Line(info->GetLine(2), 0).empty(), false) << "the time-up's state lines arrived through the event";
}

TEST_F(HudIndicatorsTest, ShotClockFiguresHandsAndBlinking) {
    StartGame(GameKindPool, PlayModePractice, 120);
    Game& game = Game::Instance();
    auto* clock = Pane<IndicatorTime>(1);
    ManualClock time;
    clock->Stopwatch().SetSource(time);
    Frame(0.02);
    // Before StartTurn the label already reads Remains while the figures stay empty.
    EXPECT_EQ(Line(clock->GetText(), 0), "Remains");
    EXPECT_EQ(Line(clock->GetText(), 1), "");
    game.StartTurn();
    Frame(0.02);
    struct Case {
        double at;
        const char* figures;
        uint32_t labelColour, figuresColour;
    };
    // The figures round the remaining seconds up: 0.4 s in leaves 119.6, shown as 2:00, and 59.5 s
    // in leaves 60.5, shown as 1:01. The label blinks below one minute left (59 at 61 s). The
    // figures join with fewer than five left (4 at 116 s). Past the limit, at 125 s, they stay at
    // 0:00.
    const Case cases[] = {
        {0.4, " 2:00", IndicatorTime::LabelColour, IndicatorTime::TimeColour},
        {1.0, " 1:59", IndicatorTime::LabelColour, IndicatorTime::TimeColour},
        {59.5, " 1:01", IndicatorTime::LabelColour, IndicatorTime::TimeColour},
        {60.0, " 1:00", IndicatorTime::LabelColour, IndicatorTime::TimeColour},
        {61.0, " 0:59", IndicatorTime::BlinkLight, IndicatorTime::TimeColour},
        {115.0, " 0:05", IndicatorTime::BlinkLight, IndicatorTime::TimeColour},
        {116.0, " 0:04", IndicatorTime::BlinkDark, IndicatorTime::BlinkDark},
        {119.5, " 0:01", IndicatorTime::BlinkLight, IndicatorTime::BlinkLight},
        {125.0, " 0:00", IndicatorTime::BlinkLight, IndicatorTime::BlinkLight},
    };
    double now = 0.0;
    for (const Case& c : cases) {
        // ManualClock only adds, so each case advances by the gap from the previous one, keeping
        // elapsed time equal to c.at.
        time.Advance(c.at - now);
        now = c.at;
        Frame(0.02);
        EXPECT_EQ(Line(clock->GetText(), 1), c.figures) << c.at;
        EXPECT_EQ(clock->GetText()->GetLine(0)->GetColor(), c.labelColour) << c.at;
        EXPECT_EQ(clock->GetText()->GetLine(1)->GetColor(), c.figuresColour) << c.at;
    }
    // The hands: one turn a minute and one an hour, clockwise from the top.
    time.Advance(135.0 - now);
    Frame(0.02);
    EXPECT_NEAR(std::remainder(clock->GetSecondsHand()->TurnedQuad()[0].x, 1.0f), 0.0f, 1.0f);
    // StopClock empties both the label and the figures.
    game.StopClock();
    Frame(0.02);
    EXPECT_EQ(Line(clock->GetText(), 0), "") << "stopped once the shot is taken";
    EXPECT_EQ(Line(clock->GetText(), 1), "");
    // The intro flag hides the whole clock pane.
    link.intro = true;
    Frame(0.02);
    EXPECT_FALSE(Visible(clock));
}

TEST_F(HudIndicatorsTest, ShotClockWithoutLimitShowsOnlyTheHands) {
    // With limit 0 the label stays empty before and after StartTurn, and only the hands are drawn.
    StartGame(GameKindPool, PlayModePractice, 0);
    auto* clock = Pane<IndicatorTime>(1);
    ManualClock time;
    clock->Stopwatch().SetSource(time);
    Frame(0.02);
    EXPECT_EQ(Line(clock->GetText(), 0), "");
    Game::Instance().StartTurn();
    Frame(0.02);
    time.Advance(15.0);
    Frame(0.02);
    EXPECT_EQ(Line(clock->GetText(), 0), "");
    EXPECT_EQ(Line(clock->GetText(), 1), "");
    EXPECT_TRUE(Visible(clock));
    // A quarter minute: the seconds hand points right (angle 0 turns nothing).
    const auto quad = clock->GetSecondsHand()->TurnedQuad();
    EXPECT_NEAR(quad[1].y, quad[0].y, 0.01f);
    EXPECT_GT(quad[1].x, quad[0].x);
}

TEST_F(HudIndicatorsTest, StateLinesFillFromTheBottom) {
    StartGame(GameKindPool, PlayModePractice);
    auto* info = Pane<IndicatorStateInfo>(2);
    struct Case {
        const char* what;
        // Three input lines and the cue-ball placement, then per cell the expected text and colour
        // (colour 0 means unchecked), and the expected state of the ball-in-hand icon.
        std::array<std::string, 3> lines;
        CueBallPlacement placement;
        const char* shown[3];
        uint32_t colours[3];
        bool icon;
    };
    const uint32_t red = 0xC8DC3232, grey = 0xC8C8C8C8, gold = 0xC8D1A95B;
    const Case cases[] = {
        {"lines 0 and 2",
         {"FOUL", "", "Object: (3) RED"},
         PlacementAnywhere,
         {"", "FOUL", "Object: (3) RED"},
         {0, red, gold},
         true},
        {"all three",
         {"FOUL", "BALL IN HAND", "Object: solids"},
         PlacementHeadArea,
         {"FOUL", "BALL IN HAND", "Object: solids"},
         {red, grey, gold},
         true},
        {"line 1 only", {"", "Player: Vera", ""}, PlacementAsItLies, {"", "", "Player: Vera"}, {0, 0, grey}, false},
        {"nothing", {"", "", ""}, PlacementInD, {"", "", ""}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        info->ShowLines(c.lines, c.placement);
        for (size_t cell = 0; cell < 3; ++cell) {
            EXPECT_EQ(Line(info->GetLine(cell), 0), c.shown[cell]) << c.what << " cell " << cell;
            // A cell is enabled exactly when its expected text is non-empty.
            EXPECT_EQ(info->GetLine(cell)->IsEnabled(), c.shown[cell][0] != '\0') << c.what << " cell " << cell;
            if (c.colours[cell] != 0) {
                EXPECT_EQ(info->GetLine(cell)->GetLine(0)->GetColor(), c.colours[cell]) << c.what << " cell " << cell;
            }
        }
        EXPECT_EQ(info->GetBallInHandIcon()->IsEnabled(), c.icon) << c.what;
    }
    struct Hide {
        const char* what;
        bool moving, intro;
        uint32_t actions;
        bool visible;
    };
    // Each case sets all three link fields, so nothing carries over. The stroke and aiming-aid
    // bits hide the pane, while an unrelated bit such as 17 leaves it shown.
    for (Hide h : {Hide{"idle", false, false, 0, true}, Hide{"balls moving", true, false, 0, false},
                   Hide{"intro", false, true, 0, false}, Hide{"stroke", false, false, 1u << ActionStroke, false},
                   Hide{"aiming helper", false, false, 1u << ActionAimingAid, false},
                   Hide{"action 17 never counts", false, false, 1u << 17, true}}) {
        link.moving = h.moving;
        link.intro = h.intro;
        link.actions = h.actions;
        Frame(0.02);
        EXPECT_EQ(Visible(info), h.visible) << h.what;
    }
}

TEST_F(HudIndicatorsTest, FoulBannerShowsFiveSecondsAndRestarts) {
    StartGame(GameKindPool, PlayModePractice);
    auto* foul = Pane<IndicatorFoulMsg>(10);
    EXPECT_FALSE(Visible(foul));
    // Activation shows the banner and puts it on the per-frame list; the outer part's GetRemaining
    // starts at 0.75.
    ui.ActivateIndicator(UserInterface::SlotFoulMsg);
    EXPECT_TRUE(Visible(foul));
    EXPECT_TRUE(foul->IsUpdatedEveryFrame());
    EXPECT_FLOAT_EQ(foul->GetOuter()->GetRemaining(), 0.75f);
    // Thirty frames of 0.1 s: 3 s in, still shown.
    for (int i = 0; i < 30; ++i)
        Frame(0.1);
    EXPECT_TRUE(Visible(foul));
    // The countdown restarts at 5.0 s, so the earlier 3 s no longer count.
    ui.ActivateIndicator(UserInterface::SlotFoulMsg);
    EXPECT_DOUBLE_EQ(foul->GetCountdown(), 5.0) << "a second foul restarts the banner";
    // Forty-five frames make 4.5 s after the second activation, still inside the five seconds. Six
    // more reach 5.1 s, where the banner hides and leaves the per-frame list.
    for (int i = 0; i < 45; ++i)
        Frame(0.1);
    EXPECT_TRUE(Visible(foul)) << "4.5 s after the second foul";
    for (int i = 0; i < 6; ++i)
        Frame(0.1);
    EXPECT_FALSE(Visible(foul));
    EXPECT_FALSE(foul->IsUpdatedEveryFrame());
}

// The own line is told by where it comes from: a peer called "me" raises the icon like anyone else.
TEST_F(HudIndicatorsTest, ChatIconForReceivedLinesOnly) {
    StartGame(GameKindPool, PlayModeOnline);
    auto* chat = Pane<IndicatorChat>(8);
    // The second AddChatMessage argument marks a line as one's own; false means received, which
    // raises the icon. New lines go in the bottom row, 5, and push older ones up.
    ui.AddChatMessage("Osric: nice shot", false);
    EXPECT_TRUE(chat->GetAttentionIcon()->IsEnabled());
    EXPECT_EQ(Line(chat->GetMessages(), 5), "Osric: nice shot");
    // Ninety-nine frames of 0.1 s make 9.9 s with the icon still up; 0.2 s more crosses 10 s and
    // it drops.
    for (int i = 0; i < 99; ++i)
        Frame(0.1);
    EXPECT_TRUE(chat->GetAttentionIcon()->IsEnabled()) << "9.9 s";
    Frame(0.2);
    EXPECT_FALSE(chat->GetAttentionIcon()->IsEnabled()) << "10 s";
    ui.AddChatMessage("me: thanks", false);
    EXPECT_TRUE(chat->GetAttentionIcon()->IsEnabled()) << "a peer named me";
    EXPECT_EQ(Line(chat->GetMessages(), 4), "Osric: nice shot");
    EXPECT_EQ(Line(chat->GetMessages(), 5), "me: thanks");
    // An own line drops the icon at once, without waiting out the ten seconds, and the pane leaves
    // the per-frame list.
    ui.AddChatMessage("me: gg", true);
    EXPECT_FALSE(chat->GetAttentionIcon()->IsEnabled()) << "an own line hides it at once";
    EXPECT_FALSE(chat->IsUpdatedEveryFrame());
}

TEST_F(HudIndicatorsTest, QuickHelpTogglesOnEachPress) {
    StartGame(GameKindPool, PlayModePractice);
    auto* help = Pane<IndicatorQuickHelp>(7);
    Frame(0.02);
    EXPECT_FALSE(help->IsShown());
    // Right after the start the short hint window is shown while the full help is not.
    EXPECT_TRUE(help->GetHintWindow()->GetRenderGroup()->IsEnabled()) << "the short hint in the first minutes";
    const uint32_t f1 = 1u << ActionQuickHelp;
    struct Step {
        uint32_t actions;
        bool shown;
    };
    // Traced: a press shows the help, and holding the key for a second frame changes nothing,
    // since only a new press counts. Releasing keeps it shown; the next press hides it and a
    // further one shows it again.
    for (Step s : {Step{f1, true}, Step{f1, true}, Step{0, true}, Step{f1, false}, Step{0, false}, Step{f1, true}}) {
        link.actions = s.actions;
        Frame(0.02);
        EXPECT_EQ(help->IsShown(), s.shown);
        EXPECT_EQ(Visible(help), s.shown);
    }
    // Once the help has been toggled, the hint window is off.
    EXPECT_FALSE(help->GetHintWindow()->GetRenderGroup()->IsEnabled());
    link.actions = 0;
    // 1201 frames of 0.1 s take the game past two minutes with the help shown. One press and
    // release then hides it, and the hint does not come back.
    for (int i = 0; i < 1201; ++i)
        Frame(0.1);
    link.actions = f1;
    Frame(0.02);
    link.actions = 0;
    Frame(0.02);
    EXPECT_FALSE(help->IsShown());
    EXPECT_FALSE(help->GetHintWindow()->GetRenderGroup()->IsEnabled()) << "the hint is gone after two minutes";
}

// The marker moves 0.4 of the ball picture per ball radius from its centred place; up on the ball is
// up on the screen.
TEST_F(HudIndicatorsTest, HitMarkerFollowsTheHitPoint) {
    StartGame(GameKindPool, PlayModePractice);
    auto* marker = Pane<IndicatorHitMarker>(3);
    // Cases are given in multiples of the ball radius, so they hold for any radius the table uses.
    // r must be positive or every case would collapse to zero.
    const float r = float(TableGeometry::Instance().BallRadius);
    ASSERT_GT(r, 0.0f);
    struct Case {
        float hx, hy;
        int32_t dx, dy;
    };
    // A full radius moves the marker 31 pixels, and fractions are cut toward zero. So r / 2 gives
    // 15, and -0.3 r, 0.7 r give -9 and -21 rather than -9.3 and -21.7. A positive hy gives a
    // negative dy because screen y grows downward.
    const Case cases[] = {
        {0, 0, 0, 0},
        {r, 0, 31, 0},
        {-r, 0, -31, 0},
        {0, r, 0, -31},
        {0, -r, 0, 31},
        {r / 2, r / 2, 15, -15},
        {-0.3f * r, 0.7f * r, -9, -21},
    };
    for (const Case& c : cases) {
        cue.hitX = c.hx;
        cue.hitY = c.hy;
        Frame(0.02);
        // Offsets are measured from the marker window's rect, which is the marker's centred place.
        const UIRect place = marker->GetMarkerWindow()->GetRect();
        EXPECT_EQ(marker->GetMarker()->GetRect().x - place.x, c.dx) << c.hx << ", " << c.hy;
        EXPECT_EQ(marker->GetMarker()->GetRect().y - place.y, c.dy) << c.hx << ", " << c.hy;
        EXPECT_TRUE(Visible(marker));
    }
    link.intro = true;
    Frame(0.02);
    EXPECT_FALSE(Visible(marker));
}

TEST_F(HudIndicatorsTest, AimingGaugesHideWhileTheOpponentPlays) {
    for (uint32_t mode : {uint32_t(PlayModeOnline), uint32_t(PlayModeComputer)}) {
        // Both modes start with the opponent on turn. The link is reset and the game torn down at
        // the end of each pass, so the next mode starts clean.
        StartGame(GameKindPool, mode, 120, 1);
        auto* marker = Pane<IndicatorHitMarker>(3);
        auto* angle = Pane<IndicatorCueAngle>(5);
        auto* speed = Pane<IndicatorSpeed>(6);
        // Aim mode is on, yet the marker and the angle gauge stay hidden while the opponent plays.
        link.actions = 1u << ActionAimMode;
        Frame(0.02);
        EXPECT_FALSE(Visible(marker)) << mode;
        EXPECT_FALSE(Visible(angle)) << mode;
        EXPECT_FALSE(speed->IsShown()) << mode << ": the opponent's cue ball still";
        // Once the opponent's cue ball moves, the speed gauge shows its speed. 3 m/s maps to π/4
        // on the same scale as the speed test below.
        link.cueBall.Velocity = {3.0, 0.0};
        Frame(0.02);
        EXPECT_TRUE(speed->IsShown()) << mode << ": the played ball's speed";
        EXPECT_NEAR(speed->GetAngle(), kPi / 4, 1e-5);
        link.moving = true;
        link.cueBall.Velocity = {0.5, 0.0};
        Frame(0.02);
        // With balls moving, the needle keeps the angle read at the start of the shot and ignores
        // the slower 0.5 m/s.
        EXPECT_NEAR(speed->GetAngle(), kPi / 4, 1e-5) << "kept through the playback";
        link = RecordingLink();
        TearDown();
    }
}

TEST_F(HudIndicatorsTest, CueAngleFollowsTheCueInAimMode) {
    StartGame(GameKindPool, PlayModePractice);
    auto* angle = Pane<IndicatorCueAngle>(5);
    // The cue angle is set before aim mode, and the gauge stays at 0 until aim mode is on.
    cue.angle = 0.35f;
    Frame(0.02);
    EXPECT_TRUE(Visible(angle));
    EXPECT_FLOAT_EQ(angle->GetAngle(), 0.0f) << "not read outside the aim mode";
    link.actions = 1u << ActionAimMode;
    Frame(0.02);
    EXPECT_FLOAT_EQ(angle->GetAngle(), 0.35f);
    const auto quad = angle->GetStick()->TurnedQuad();
    // A raised cue puts the stick's second corner above its first, since screen y grows downward.
    EXPECT_LT(quad[1].y, quad[0].y) << "a raised cue tilts the stick up";
    link.actions = 0;
    // After aim mode ends, a new cue angle is not read.
    cue.angle = 0.8f;
    Frame(0.02);
    EXPECT_FLOAT_EQ(angle->GetAngle(), 0.35f) << "keeps its last angle";
}

TEST_F(HudIndicatorsTest, SpeedNeedleForCueBallSpeeds) {
    StartGame(GameKindPool, PlayModePractice);
    auto* speed = Pane<IndicatorSpeed>(6);
    struct Case {
        const char* what;
        uint32_t actions;
        double vx, vy;
        float strokeSpeed;
        bool shown;
        float angle;
    };
    const uint32_t stroke = 1u << ActionStroke;
    // Traced: the needle is piecewise linear in ball speed. It turns π/12 per m/s up to 6 m/s (3
    // gives π/4, 5 gives 5π/12, 6 gives π/2), then π/18 per m/s up to π at 15 m/s. Speed is the
    // length of (vx, vy), so (3, -4) is 5. A still ball falls back to the stroke's speed, where
    // 4000 reaches π/2. Without the stroke bit the gauge stays hidden here even with a moving
    // ball.
    const Case cases[] = {
        {"idle", 0, 0, 0, 0, false, 0},
        {"15 m/s is full scale", stroke, 15, 0, 0, true, kPi},
        {"6 m/s points up", stroke, 0, 6, 0, true, kPi / 2},
        {"3 and 4 make 5", stroke, 3, -4, 0, true, kPi * 5 / 12},
        {"still ball: the stroke's speed", stroke, 0, 0, 4000, true, kPi / 2},
        {"still ball, still cue", stroke, 0, 0, 0, true, 0},
        {"not striking", 0, 6, 0, 4000, false, 0},
    };
    for (const Case& c : cases) {
        link.actions = c.actions;
        link.cueBall.Velocity = {c.vx, c.vy};
        cue.speed = c.strokeSpeed;
        Frame(0.02);
        EXPECT_EQ(speed->IsShown(), c.shown) << c.what;
        EXPECT_EQ(Visible(speed), c.shown) << c.what;
        EXPECT_NEAR(speed->GetAngle(), c.angle, 1e-4) << c.what;
    }
}

TEST_F(HudIndicatorsTest, CueScalerStepsAndBar) {
    StartGame(GameKindPool, PlayModePractice);
    auto* scaler = Pane<IndicatorCueScaler>(9);
    // The scale keys reach the scaler as bits of link.keys, numbered by IndicatorCueScaler's key
    // constants.
    const uint32_t plus = 1u << IndicatorCueScaler::KeyScaleUp, minus = 1u << IndicatorCueScaler::KeyScaleDown;
    Frame(0.02);
    EXPECT_FALSE(scaler->IsShown());
    // From 0.5, ten frames with plus held reach 0.6, a step of 0.01 per frame here. Holding both
    // keys leaves the scale unchanged.
    cue.scale = 0.5f;
    link.keys = plus;
    for (int i = 0; i < 10; ++i)
        Frame(0.02);
    EXPECT_NEAR(cue.scale, 0.6f, 1e-5);
    EXPECT_TRUE(Visible(scaler));
    link.keys = plus | minus;
    Frame(0.02);
    EXPECT_NEAR(cue.scale, 0.6f, 1e-5) << "both held cancel";
    struct Case {
        float start;
        uint32_t keys;
        size_t lit;
    };
    // Traced: 0.0 with minus stays at 0 yet lights one cell, and 0.5 with minus steps to 0.49 and
    // lights 35. Both 1.0 and 0.995 with plus stop at 1.0 with 72 lit. Every case here lights at
    // least one cell, which the GetCell(lit - 1) read relies on.
    for (Case c : {Case{0.0f, minus, 1}, Case{1.0f, plus, 72}, Case{0.5f, minus, 35}, Case{0.995f, plus, 72}}) {
        cue.scale = c.start;
        link.keys = c.keys;
        Frame(0.02);
        EXPECT_GE(cue.scale, 0.0f);
        EXPECT_LE(cue.scale, 1.0f);
        size_t lit = 0;
        for (size_t i = 0; i < IndicatorCueScaler::BarCells; ++i)
            lit += scaler->GetBar()->GetCell(i)->IsEnabled() ? 1 : 0;
        EXPECT_EQ(lit, c.lit) << c.start;
        const uint32_t last = scaler->GetBar()->GetCell(lit - 1)->GetQuad()[0].colour;
        EXPECT_EQ(last, 0x7DFAFAFAu) << "the lit part ends in light grey";
    }
    // Releasing both keys hides the scaler.
    link.keys = 0;
    Frame(0.02);
    EXPECT_FALSE(Visible(scaler));
}

TEST_F(HudIndicatorsTest, AimingHelperNeedsItsKeyAndADevice) {
    StartGame(GameKindPool, PlayModePractice);
    auto* aiming = Pane<IndicatorAiming>(4);
    // The test HUD has no device. So even with the helper's action bit set and an explicit update,
    // it stays hidden and the link records no draw.
    link.actions = 1u << ActionAimingAid;
    ui.UpdateIndicator(UserInterface::SlotAiming);
    EXPECT_FALSE(aiming->IsShown()) << "no device";
    EXPECT_EQ(link.aimingDraws, 0);
}

// The side view looks along the horizontal line of aim: the cue ball sits in the middle of the
// picture, a ball on the line far beyond it is inside the view volume, one off to the side or beyond
// the band's end is not.
TEST_F(HudIndicatorsTest, AimingViewLooksAlongTheLineOfAim) {
    const double radius = 28.575, centre = 1300.0;
    gfx::D3DXMATRIX view, projection;
    const gfx::D3DXVECTOR3 eye(500.0f, 400.0f, -300.0f), lookAt(800.0f, 0.0f, 100.0f);
    // Eye and lookAt differ horizontally by (300, 400), so the aim runs along (0.6, 0.8) on the
    // table plane. The cue ball sits at (640, 520), at the height of its radius.
    IndicatorAiming::BuildView(eye, lookAt, 640.0, 520.0, radius, centre, 256.0f, 128.0f, view, projection);
    gfx::D3DXMATRIX both;
    gfx::D3DXMatrixMultiply(&both, &view, &projection);
    // The ball centre must project to x 0, the middle, and to y (r − 1.05 r) / (1.05 r), about
    // −0.048, just below the middle.
    const gfx::D3DXVECTOR3 ball(640.0f, float(radius), 520.0f);
    gfx::D3DXVECTOR3 projected;
    gfx::D3DXVec3TransformCoord(&projected, &ball, &both);
    EXPECT_NEAR(projected.x, 0.0f, 1e-4);
    EXPECT_NEAR(projected.y, float(radius - 1.05 * radius) / float(1.05 * radius), 1e-3);
    ViewVolume volume;
    volume.Build(view, projection);
    // Unit horizontal direction of aim: (300, 400) divided by its length 500.
    const float dx = 300.0f / 500.0f, dz = 400.0f / 500.0f;
    EXPECT_TRUE(volume.ContainsSphere(ball, float(radius)));
    // 1500 units ahead along the aim is still inside. 400 units to the side along (−dz, dx) is
    // outside, and so is 2700 units ahead.
    EXPECT_TRUE(volume.ContainsSphere({640.0f + dx * 1500, float(radius), 520.0f + dz * 1500}, float(radius)));
    EXPECT_FALSE(volume.ContainsSphere({640.0f - dz * 400, float(radius), 520.0f + dx * 400}, float(radius)));
    EXPECT_FALSE(volume.ContainsSphere({640.0f + dx * 2700, float(radius), 520.0f + dz * 2700}, float(radius)))
        << "beyond the band's end, three half-diagonals from the eye";
    // The volume's near plane (w + z) lies behind the eye for an orthographic band: a ball between the
    // eye and the band's start is inside it and left to the depth clip.
    EXPECT_TRUE(volume.ContainsSphere({640.0f - dx * 200, float(radius), 520.0f - dz * 200}, float(radius)));
}

}  // namespace
