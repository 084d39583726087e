#include "game3d/module/ModuleTestDriver.h"

#include "engine3d/render/RenderContext.h"
#include "engine3d/scene/TableGeometry.h"
#include "game3d/balls/Balls.h"
#include "game3d/cue/CueHost.h"
#include "game3d/link/NetPlay.h"
#include "game3d/module/RenderSystem.h"
#include "game3d/play/Game.h"
#include "game3d/view/Cinematograph.h"
#include "platform/draw2d/Image.h"
#include "platform/sys/Clock.h"
#include "platform/sys/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

bool Due(uint32_t at) { return static_cast<int32_t>(sys::TimeGetTime() - at) >= 0; }

double Length(const Point2D& v) { return std::hypot(v.X, v.Y); }

Point2D Unit(const Point2D& v) {
    const double length = Length(v);
    return length > 0.0 ? Point2D{v.X / length, v.Y / length} : Point2D{0.0, 1.0};
}

// No ball but the ones skipped comes within a ball's width of the path from a to b.
bool PathClear(const Point2D& a, const Point2D& b, uint32_t skipA, uint32_t skipB) {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    const double width = 2.0 * TableGeometry::Instance().BallRadius;
    const Point2D d{b.X - a.X, b.Y - a.Y};
    const double length2 = d.X * d.X + d.Y * d.Y;
    for (uint32_t i = 0; i < balls.size(); ++i) {
        if (i == skipA || i == skipB || balls[i].Pocketed)
            continue;
        const Point2D& p = balls[i].DisplayPosition;
        const double t = length2 > 0.0 ? ((p.X - a.X) * d.X + (p.Y - a.Y) * d.Y) / length2 : 0.0;
        if (t <= 0.0 || t >= 1.0)
            continue;
        if (std::hypot(a.X + t * d.X - p.X, a.Y + t * d.Y - p.Y) < width)
            return false;
    }
    return true;
}

// Where the cue ball's centre must be at contact to send the target ball to the pocket, and the
// direction toward the pocket.
Point2D GhostBall(const Point2D& target, const Point2D& pocket, Point2D& toPocket) {
    const double width = 2.0 * TableGeometry::Instance().BallRadius;
    toPocket = Unit({pocket.X - target.X, pocket.Y - target.Y});
    return {target.X - toPocket.X * width, target.Y - toPocket.Y * width};
}

bool CueBallInHand() {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    const CueBallPlacement placement = Game::Instance().Placement();
    return !balls.empty() && !balls[0].Pocketed &&
           (placement == PlacementAnywhere || placement == PlacementHeadArea || placement == PlacementInD);
}

// The balls the player on turn may aim at first, in the rule set's order of preference.
std::vector<uint32_t> LegalBalls() {
    Game& game = Game::Instance();
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    const uint32_t type = game.GetRules()->GetGameType();
    std::vector<uint32_t> legal;
    for (uint32_t b = 1; b < balls.size(); ++b) {
        if (balls[b].Pocketed)
            continue;
        if (type == 3 && !legal.empty())
            break;
        if (type == 0) {
            const uint32_t target = game.GetCurrentPlayer().Target;
            const bool low = b < 8;
            if (b == 8 || (target == 2 && !low) || (target == 3 && low))
                continue;
        }
        legal.push_back(b);
    }
    if (legal.empty() && type == 0 && balls.size() > 8 && !balls[8].Pocketed)
        legal.push_back(8);
    return legal;
}

// The position of the object ball nearest the cue ball: the apex of a closed rack.
Point2D NearestBall() {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    const Point2D& cue = balls[0].DisplayPosition;
    Point2D nearest = TableGeometry::Instance().FootSpot;
    double best = std::numeric_limits<double>::max();
    for (size_t b = 1; b < balls.size(); ++b) {
        if (balls[b].Pocketed)
            continue;
        const double d = Length({balls[b].DisplayPosition.X - cue.X, balls[b].DisplayPosition.Y - cue.Y});
        if (d < best) {
            best = d;
            nearest = balls[b].DisplayPosition;
        }
    }
    return nearest;
}

// Snooker: the reds or the colour on; with a free ball every other ball follows them, any of which the
// player may nominate.
std::vector<uint32_t> SnookerBallsOn() {
    const PlayerRecord& player = Game::Instance().GetCurrentPlayer();
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    const auto on = static_cast<uint32_t>(std::abs(player.BallOn));
    std::vector<uint32_t> legal, others;
    for (uint32_t b = 1; b < balls.size(); ++b) {
        if (balls[b].Pocketed)
            continue;
        const bool isOn = player.Target == 4 ? b <= 15 : (on == 8 ? b >= 16 : b == on);
        (isOn ? legal : others).push_back(b);
    }
    if (player.BallOn < 0)
        legal.insert(legal.end(), others.begin(), others.end());
    return legal;
}

// What the last shot did and what the rules made of it: the balls hit first and potted, the state lines,
// the balls left on the table and the game's state.
std::string DescribeShot(uint32_t shooter) {
    const ShotReport& report = Balls::Instance().Report();
    std::ostringstream out;
    out << "shot by " << (shooter == 0 ? 'A' : 'B') << ": first";
    for (uint32_t ball : report.firstHitBalls)
        out << ' ' << ball;
    out << " potted";
    for (uint32_t ball : report.pocketedBalls)
        out << ' ' << ball;
    for (const std::string& line : Game::Instance().GetStateLines())
        out << " | " << line;
    out << " | table";
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    for (uint32_t ball = 0; ball < balls.size(); ++ball)
        if (!balls[ball].Pocketed)
            out << ' ' << ball;
    out << " | " << ModuleTestDriver::DescribeState();
    return out.str();
}

}  // namespace

ModuleTestDriver::ModuleTestDriver() {
    if (!sys::IsTestMode())
        return;
    if (const char* report = std::getenv("PV_MODULE_REPORT"))
        m_reportPath = report;
    if (const char* clock = std::getenv("PV_MODULE_CLOCK")) {
        const double scale = std::strtod(clock, nullptr);
        if (scale >= 1.0 && scale <= 16.0)
            m_clockScale = scale;
    }
    m_active = m_script.Load(std::getenv("PV_MODULE_SCRIPT"));
}

void ModuleTestDriver::Report(const std::string& line) const {
    if (m_reportPath.empty())
        return;
    std::ofstream out(m_reportPath, std::ios::app);
    out << line << '\n';
}

void ModuleTestDriver::ReportExit(int exitCode) const {
    for (const sys::ShownMessageBox& box : sys::TakeShownMessageBoxes())
        Report("message box " + box.caption);
    Report("exit " + std::to_string(exitCode));
}

bool ModuleTestDriver::CanStrike() {
    const Game& game = Game::Instance();
    const Balls& balls = Balls::Instance();
    return !Cinematograph::Instance().IsPlaying() && !balls.IsMoving() && balls.PocketDrops().empty() &&
           !game.IsGameOver() && !game.IsCurrentRemote() && !game.IsComputerOnTurn() &&
           game.GetShotClockState() == ClockRunning;
}

std::string ModuleTestDriver::DescribeState() {
    Game& game = Game::Instance();
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    std::ostringstream out;
    out << "state over=" << game.IsGameOver() << " current=" << game.GetCurrentPlayerIndex()
        << " remote=" << game.IsCurrentRemote() << " computer=" << game.IsComputerOnTurn()
        << " moving=" << Balls::Instance().IsMoving() << " intro=" << Cinematograph::Instance().IsPlaying()
        << " placement=" << game.Placement() << " onTable=";
    size_t onTable = 0;
    for (const BallState& ball : balls)
        onTable += ball.Pocketed ? 0 : 1;
    out << onTable << " pointsA=" << int(game.GetPlayer(0).Points) << " pointsB=" << int(game.GetPlayer(1).Points)
        << " pocketedA=" << game.GetPlayer(0).Pocketed.size() << " pocketedB=" << game.GetPlayer(1).Pocketed.size();
    return out.str();
}

void ModuleTestDriver::Step() {
    if (!m_active)
        return;
    // A shot of this driver is told once the rules have judged it: the clock runs again for the next turn
    // (whoever's it is), or the game is over.
    const Game& game = Game::Instance();
    if (m_shooter >= 0 &&
        (game.IsGameOver() || (game.GetShotClockState() == ClockRunning && !Balls::Instance().IsMoving()))) {
        Report(DescribeShot(static_cast<uint32_t>(m_shooter)));
        m_shooter = -1;
        m_lastShotRolled = true;
    }
    if (m_playing) {
        if (m_shotsToPlay > 0 && m_turnsPlayed >= m_shotsToPlay && m_shooter < 0) {
            Report("played " + std::to_string(m_turnsPlayed) + " shots");
            m_playing = false;
        } else if (Game::Instance().IsGameOver() || Due(m_playEnd)) {
            // A game that did not end says where it stood.
            Report(Game::Instance().IsGameOver()
                       ? "played to the end after " + std::to_string(m_turnsPlayed) + " shots"
                       : "timeout play after " + std::to_string(m_turnsPlayed) + " shots: " + DescribeState());
            m_playing = false;
        } else if (CanStrike()) {
            m_turnsPlayed += PlayTurn() ? 1 : 0;
        }
        return;
    }
    // A picture asked for is taken by the next frame drawn, and the script waits for it. A full-screen
    // module whose window is not the active one draws no frames: the picture's frame is drawn here.
    if (!m_snapshotPath.empty()) {
        const RenderContext& context = RenderContext::Instance();
        if (context.RenderPauseCount() > 0 && RenderContext::GetDevice() && !context.IsDeviceLost())
            RenderSystem::Instance().FrameRender();
        return;
    }
    std::string line, timedOut;
    if (!m_script.Next(line, timedOut))
        return;
    if (!timedOut.empty())
        Report("timeout " + timedOut);
    Run(line);
}

void ModuleTestDriver::Run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "wait") {
        uint32_t ms = 0;
        words >> ms;
        m_script.Pause(ms);
    } else if (command == "await") {
        std::string what;
        uint32_t ms = 0;
        words >> what >> ms;
        Await(what, ms);
    } else if (command == "awaitfile") {
        // awaitfile <path> <ms>: until another process has written the file.
        std::string path;
        uint32_t ms = 0;
        words >> path >> ms;
        m_script.Await([path] { return std::ifstream(path).good(); }, "file " + path, ms);
    } else if (command == "shoot" || command == "pot") {
        uint32_t ball = 1;
        float speed = 3000.0f;
        words >> ball >> speed;
        const std::vector<BallState>& balls = Balls::Instance().BallStates();
        bool struck = false;
        if (ball < balls.size() && CanStrike())
            struck = command == "pot" ? Pot(ball, speed) : Strike(balls[ball].DisplayPosition, speed);
        Report(command + " " + std::to_string(ball) + (struck ? " struck" : " refused"));
    } else if (command == "place") {
        uint32_t ball = 0;
        Point2D offset;
        words >> ball >> offset.X >> offset.Y;
        const std::vector<BallState>& balls = Balls::Instance().BallStates();
        const bool placed =
            ball < balls.size() && !balls[ball].Pocketed && CanStrike() &&
            SetCueBallDown({balls[ball].DisplayPosition.X + offset.X, balls[ball].DisplayPosition.Y + offset.Y});
        Report("place " + std::to_string(ball) + (placed ? " set down" : " refused"));
    } else if (command == "play") {
        // play <ms> [shots]
        uint32_t ms = 0;
        words >> ms;
        m_shotsToPlay = 0;
        words >> m_shotsToPlay;
        m_playing = true;
        m_turnsPlayed = 0;
        m_playEnd = sys::TimeGetTime() + ms;
    } else if (command == "report") {
        Report(DescribeState());
    } else if (command == "snapshot") {
        words >> m_snapshotPath;
    } else if (command == "lose-device") {
        int checks = 0;
        words >> checks;
        if (gfx::Device* device = RenderContext::GetDevice())
            device->SimulateLoss(checks);
        Report("device lost");
    } else if (command == "throw") {
        throw std::runtime_error("test script: " + line);
    } else if (command == "close") {
        RenderSystem::Instance().Quit();
    } else {
        Report("unknown command " + command);
    }
}

void ModuleTestDriver::Await(const std::string& what, uint32_t ms) {
    std::function<bool()> done;
    // A turn never comes once the game is over: the other player may have cleared the table alone.
    if (what == "turn")
        done = [] { return CanStrike() || Game::Instance().IsGameOver(); };
    else if (what == "rest")
        done = [] { return !Balls::Instance().IsMoving() && Balls::Instance().PocketDrops().empty(); };
    else if (what == "over")
        done = [] { return Game::Instance().IsGameOver(); };
    else if (what == "device")
        done = [] {
            const gfx::Device* device = RenderContext::GetDevice();
            return device && !device->IsLost() && !RenderContext::Instance().IsDeviceLost();
        };
    else if (what == "computer")
        done = [] { return Game::Instance().IsComputerOnTurn(); };
    // At the test's fast clock one slow frame can carry a whole shot: the driver's last shot having
    // already rolled to rest counts as moving.
    else if (what == "moving")
        done = [this] { return Balls::Instance().IsMoving() || m_lastShotRolled; };
    // The opening view is over and the game's frames are drawn (or paused, as in a full-screen module
    // whose window is not the active one).
    else if (what == "drawn")
        done = [this] {
            return (m_framesDrawn > 0 || RenderContext::Instance().RenderPauseCount() > 0) &&
                   !Cinematograph::Instance().IsPlaying();
        };
    // Every message sent has been taken by the lobby client.
    else if (what == "answered")
        done = [] { return NetPlay::Instance().IsAllAnswered(); };
    if (!done) {
        Report("unknown await " + what);
        return;
    }
    m_script.Await(std::move(done), what, ms);
}

bool ModuleTestDriver::Strike(const Point2D& aim, float speed) {
    if (!m_cueHost || Balls::Instance().BallStates().empty())
        return false;
    const Point2D& cue = Balls::Instance().BallStates()[0].DisplayPosition;
    const Point2D u = Unit({aim.X - cue.X, aim.Y - cue.Y});
    const float radius = static_cast<float>(TableGeometry::Instance().BallRadius);
    const gfx::D3DXVECTOR3 direction(static_cast<float>(u.X), 0.0f, static_cast<float>(u.Y));
    const gfx::D3DXVECTOR3 centre(static_cast<float>(cue.X), radius, static_cast<float>(cue.Y));
    // The tip meets the ball in the middle of its back: a plain centre-ball hit.
    const gfx::D3DXVECTOR3 tip = centre - direction * radius;
    const auto shooter = static_cast<int>(Game::Instance().GetCurrentPlayerIndex());
    if (!m_cueHost->TryStopClock() || !m_cueHost->Strike(tip, direction, speed))
        return false;
    m_shooter = shooter;
    m_lastShotRolled = false;
    return true;
}

bool ModuleTestDriver::Pot(uint32_t ball, float speed) {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    const Point2D cue = balls[0].DisplayPosition;
    const Point2D target = balls[ball].DisplayPosition;
    double best = 0.2, travel = Length({target.X - cue.X, target.Y - cue.Y});
    Point2D aim = target;
    for (const Point2D& pocket : TableGeometry::Instance().GetPockets()) {
        Point2D toPocket;
        const Point2D ghost = GhostBall(target, pocket, toPocket);
        const Point2D toGhost = Unit({ghost.X - cue.X, ghost.Y - cue.Y});
        const double straightness = toGhost.X * toPocket.X + toGhost.Y * toPocket.Y;
        if (straightness > best && PathClear(cue, ghost, 0, ball) && PathClear(target, pocket, ball, 0)) {
            best = straightness;
            aim = ghost;
            travel = Length({ghost.X - cue.X, ghost.Y - cue.Y}) + Length({pocket.X - target.X, pocket.Y - target.Y});
        }
    }
    // No speed given: just enough for the way to the pocket, so that a straight pot does not send the cue
    // ball after the ball into the pocket.
    if (speed <= 0.0f)
        speed = static_cast<float>(std::clamp(1000.0 * std::sqrt(travel / 1000.0), 800.0, 3500.0));
    return Strike(aim, speed);
}

// With the cue ball in hand it goes down where a legal ball is an easy cut into a pocket. Struck as it
// lies, a respotted cue ball meets the respotted eight straight on, follows it into the pocket and
// comes back to the same spot: the same foul, turn after turn, for ever.
void ModuleTestDriver::PlaceCueBall(const std::vector<uint32_t>& legal) {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    if (!CueBallInHand())
        return;
    const TableGeometry& table = TableGeometry::Instance();
    const double width = 2.0 * table.BallRadius;
    for (uint32_t ball : legal) {
        const Point2D target = balls[ball].DisplayPosition;
        for (const Point2D& pocket : table.GetPockets()) {
            if (!PathClear(target, pocket, ball, 0))
                continue;
            Point2D toPocket;
            const Point2D ghost = GhostBall(target, pocket, toPocket);
            for (double degrees : {25.0, -25.0, 40.0, -40.0}) {
                for (double widths : {5.0, 9.0}) {
                    const double a = degrees * std::numbers::pi / 180.0;
                    const Point2D back{toPocket.X * std::cos(a) - toPocket.Y * std::sin(a),
                                       toPocket.X * std::sin(a) + toPocket.Y * std::cos(a)};
                    const Point2D wanted{ghost.X - back.X * widths * width, ghost.Y - back.Y * widths * width};
                    if (PathClear(wanted, ghost, 0, ball) && SetCueBallDown(wanted))
                        return;
                }
            }
        }
    }
    // A ball far from the D has no easy cut from it, and from the cue ball's own spot the same straight shot
    // can follow the ball into the pocket shot after shot: the cue ball goes to one side of the D, every
    // other shot of the play to the other.
    if (Game::Instance().Placement() == PlacementInD) {
        Point2D centre;
        table.GetSpot(centre, 4);
        const double side = (m_turnsPlayed % 2 == 0 ? -0.7 : 0.7) * table.DRadius;
        SetCueBallDown({centre.X + side, centre.Y + 0.3 * table.DRadius});
    }
}

// The player's own drag, straight across the table (no camera turn); a second, short drag makes up for
// the last half-millimetre step of the first. Refused where the ball in hand may not go.
bool ModuleTestDriver::SetCueBallDown(const Point2D& wanted) {
    Balls& set = Balls::Instance();
    Point2D at = wanted;
    if (!CueBallInHand() || !set.ConstrainBallPosition(0, at) || Length({at.X - wanted.X, at.Y - wanted.Y}) > 1e-6)
        return false;
    for (int drag = 0; drag < 2; ++drag) {
        const Point2D& cue = set.BallStates()[0].DisplayPosition;
        set.DragCueBall(at.X - cue.X, cue.Y - at.Y, 0.0f);
    }
    const Point2D& cue = set.BallStates()[0].DisplayPosition;
    return Length({at.X - cue.X, at.Y - cue.Y}) < 0.01;
}

bool ModuleTestDriver::PlayTurn() {
    const bool snooker = Game::Instance().GetRules()->GetGameType() == 2;
    // A rack is broken as a player breaks it: hard and full on the ball nearest the cue ball. A pot played
    // into the closed rack often sends fewer than four balls to a cushion, and online the fifth illegal
    // opening in a row loses the game before the other player has had a turn.
    if (!snooker && !Game::Instance().GetRules()->HasOpened())
        return Strike(NearestBall(), 8000.0f);
    const std::vector<uint32_t> legal = snooker ? SnookerBallsOn() : LegalBalls();
    if (legal.empty())
        return Strike(TableGeometry::Instance().Centre, 4000.0f);
    PlaceCueBall(legal);
    const Point2D& cue = Balls::Instance().BallStates()[0].DisplayPosition;
    for (uint32_t ball : legal) {
        const Point2D& at = Balls::Instance().BallStates()[ball].DisplayPosition;
        // The snooker table is long and its pockets tight: the pots there are measured.
        if (PathClear(cue, at, 0, ball))
            return Pot(ball, snooker ? 0.0f : 3500.0f);
    }
    return Strike(Balls::Instance().BallStates()[legal.front()].DisplayPosition, 5000.0f);
}

void ModuleTestDriver::OnFrameDrawn() {
    ++m_framesDrawn;
    if (m_snapshotPath.empty())
        return;
    gfx::Device* device = RenderContext::GetDevice();
    const gfx::D3DSURFACE_DESC& size = RenderContext::Instance().GetBackBufferDesc();
    std::vector<uint32_t> pixels;
    const bool saved =
        device && device->ReadBackBuffer(&pixels) == gfx::S_OK && pixels.size() == size_t(size.Width) * size.Height &&
        draw2d::Image::FromArgb(pixels.data(), int(size.Width), int(size.Height)).SavePng(m_snapshotPath);
    Report((saved ? "snapshot " : "snapshot failed ") + m_snapshotPath);
    m_snapshotPath.clear();
}
