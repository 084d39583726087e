/*
 * Advances a shot from one keyframe to its next event. PrepareStep builds each moving ball's
 * closed-form motion and a sub-step length taken from the fastest ball. FindEvents walks those
 * sub-steps up to the earliest stop and runs the stop, ball, cushion, pocket and jaw detectors.
 * ResolveEvents keeps the events near the earliest time, moves every ball there, applies the
 * collision responses and fills the report. All passes share m_context, whose per-ball arrays are
 * indexed like the keyframe's balls. LoadTable must run first, since radii, segments, pockets and
 * jaws come from it.
 */
#include "game3d/physics/Physics.h"

#include "engine3d/scene/TableGeometry.h"
#include "game3d/physics/PlaneMath.h"
#include "game3d/sound/SoundRecorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace plane;

namespace {

// Stands for "no time found yet" in the earliest event and stop times.
constexpr double kFarTime = 3.4028234663852886e38;  // the largest single-precision value
// Events no later than this past the earliest one are resolved together in one step.
constexpr double kEventWindow = 1e-6;
// The solvers' bracket width and gap margin, and the detectors' approach threshold.
constexpr double kTolerance = 1e-12;
constexpr size_t kReservedEvents = 64;
// A real shot needs at most some 10^5 sub-steps to its first stop; absurd speeds and spins would need
// so many more that the step would never end.
constexpr double kMaxSubSteps = 1e7;

// Rail contacts keep 0.71 of the working velocity and spin, ball contacts 0.9.
constexpr double kRailRestitution = 0.71;
constexpr double kBallRestitution = 0.9;
// The share of the sideways working spin that returns as side spin after an event.
constexpr double kSideRollShare = 0.22;
// Volume per m/s, capped at 1, so 8 m/s and faster play at full volume.
constexpr float kSoundPerSpeed = 0.125f;

constexpr uint32_t kSoundBallHitBall = 0;
constexpr uint32_t kSoundBallCushion = 3;
constexpr uint32_t kSoundDropIntoPocket = 4;

// The largest squared distance whose square root is not above `distance`, so that
// `squared > limit` decides exactly as `sqrt(squared) > distance` would, without the root.
double SquareLimit(double distance) {
    double limit = distance * distance;
    // The rounded square may have a root a hair above the distance, so step down until it does
    // not.
    while (std::sqrt(limit) > distance)
        limit = std::nextafter(limit, 0.0);
    // Then step up while the next larger value still has a root within the distance, ending on the
    // largest such square.
    while (std::sqrt(std::nextafter(limit, kFarTime)) <= distance)
        limit = std::nextafter(limit, kFarTime);
    return limit;
}

void ZeroNonFiniteSpin(BallState& ball) {
    // BallMotion needs finite spins, so NaN or infinite spins become 0, in place in the caller's
    // state.
    for (double& spin : ball.Spin)
        spin = FiniteOrZero(spin);
}

Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
    // Hamilton product, with the fields in x, y, z, w order.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion Normalise(const Quaternion& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The negated test also catches a NaN length; either case yields the all-zero quaternion.
    if (!(length > 0.0f))
        return {0.0f, 0.0f, 0.0f, 0.0f};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// A spin that decays linearly in magnitude towards zero and stays there.
double Decayed(double spin, double decel, double t) {
    // Example: a spin of -10 with decel 4 gives -4 at t 1.5 and stays 0 from t 2.5 on.
    const double magnitude = std::fabs(spin) - decel * t;
    return magnitude > 0.0 ? std::copysign(magnitude, spin) : 0.0;
}

bool Crosses(const Point2D& p0, const Point2D& p1, const Point2D& q0, const Point2D& q1, double& along) {
    // Disjoint bounding boxes rule out a crossing cheaply.
    if (std::max(p0.X, p1.X) < std::min(q0.X, q1.X) || std::max(q0.X, q1.X) < std::min(p0.X, p1.X) ||
        std::max(p0.Y, p1.Y) < std::min(q0.Y, q1.Y) || std::max(q0.Y, q1.Y) < std::min(p0.Y, p1.Y))
        return false;
    const Point2D e = p1 - p0;
    const Point2D f = q1 - q0;
    const double denominator = e.X * f.Y - e.Y * f.X;
    // Parallel segments, collinear ones included, never count as crossing.
    if (denominator == 0.0)
        return false;
    const Point2D r = q0 - p0;
    const double s = (r.X * f.Y - r.Y * f.X) / denominator;
    const double u = (r.X * e.Y - r.Y * e.X) / denominator;
    // s and u are the fractions along the p and q segments, with both ends included; along
    // receives s, the share of the way from p0 to p1.
    if (s < 0.0 || s > 1.0 || u < 0.0 || u > 1.0)
        return false;
    along = s;
    return true;
}

}  // namespace

// Sliding deceleration 0.1 × 9.8 = 0.98 m/s², rolling 0.009 × 9.8 = 0.0882 m/s².
Physics::Physics()
    : m_gravity(9.8),
      m_slidingFriction(0.1),
      m_rollingResistance(0.009),
      m_slideDecel(m_slidingFriction * m_gravity),
      m_rollDecel(m_rollingResistance * m_gravity) {}

void Physics::LoadTable() {
    const TableGeometry& table = TableGeometry::Instance();
    m_ballRadiusMm = table.BallRadius;
    m_radius = table.BallRadius * 0.001;
    // While sliding, forward spin changes at 2.5 times the slide deceleration over the radius;
    // rolling and vertical spin decay at the roll deceleration over the radius.
    m_slideSpinDecel = 2.5 * m_slideDecel / m_radius;
    m_rollSpinDecel = m_rollDecel / m_radius;
    m_verticalSpinDecel = m_rollDecel / m_radius;

    std::vector<Segment2D> segments;
    table.GetCollisionSegments(segments, m_normals);
    m_segments.clear();
    m_segmentDirections.clear();
    m_segmentLengths.clear();
    for (size_t i = 0; i < segments.size(); ++i) {
        // Each segment is moved one ball radius along its normal, so a ball centre reaching the
        // moved line is a ball touching the cushion. The detectors treat motion against the normal
        // as approaching.
        const Point2D offset = m_ballRadiusMm * m_normals[i];
        const Segment2D moved{segments[i].Start + offset, segments[i].End + offset};
        m_segments.push_back(moved);
        m_segmentDirections.push_back(Normalise(moved.End - moved.Start));
        m_segmentLengths.push_back(Length(moved.End - moved.Start));
    }
    table.GetJawPoints(m_jawPoints);
    // Pockets 0 to 3 are the corners, with the half mouth width as radius; 4 and 5 are the
    // middles.
    for (int i = 0; i < 4; ++i) {
        m_pocketCentres[i] = table.CornerPockets[i].Centre;
        m_pocketRadii[i] = table.CornerHalfMouth;
    }
    for (int i = 0; i < 2; ++i) {
        m_pocketCentres[4 + i] = table.MiddlePockets[i].Centre;
        m_pocketRadii[4 + i] = table.MiddlePocketRadius;
    }
    Point2D innerMin;
    Point2D innerMax;
    table.GetInnerCorners(innerMin, innerMax);
    // A ball starting inside this box is more than a diameter plus 1 mm from the inner edge. Since
    // one sub-step moves a ball less than a radius, its cushion, pocket and jaw tests can be
    // skipped.
    const double inset = 2.0 * m_ballRadiusMm + 1.0;
    m_freeMin = {innerMin.X + inset, innerMin.Y + inset};
    m_freeMax = {innerMax.X - inset, innerMax.Y - inset};

    const double lift = table.CushionNoseHeight * 0.001 - m_radius;
    // Sine and cosine of the contact point's angle above the ball centre, taken from the cushion
    // nose height; RailRoll uses both.
    m_contactSin = lift / m_radius;
    m_contactCos = std::sqrt(1.0 - m_contactSin * m_contactSin);
    // Contacts are measured with a radius a hair under the ball's, so the contact distance lies
    // just below two radii.
    const double detectorRadius = m_ballRadiusMm - 1e-14;
    m_contactDistance = 2.0 * detectorRadius;
    m_contactLimit = SquareLimit(m_contactDistance);
    // These limits run from i's start to j's end: contact distance plus about one sub-step's
    // travel for a resting ball, and two for a moving one, with 0.01 mm to spare. Pairs farther
    // apart are skipped without solving.
    m_restReachLimit = SquareLimit(3.0 * detectorRadius + 0.01);
    m_movingReachLimit = SquareLimit(4.0 * detectorRadius + 0.01);
}

// ---- Motion model ----

BallMotion Physics::MotionOf(const BallState& ball) const {
    return BallMotion(ball, m_slideDecel, m_rollDecel, m_radius);
}

double Physics::StopTime(BallState& ball) const {
    // The public queries zero the caller's non-finite spins before building a motion.
    ZeroNonFiniteSpin(ball);
    return MotionOf(ball).StopTime();
}

Point2D Physics::PositionAt(BallState& ball, double t) const {
    ZeroNonFiniteSpin(ball);
    return MotionOf(ball).PositionAt(t);
}

Point2D Physics::VelocityAt(BallState& ball, double t) const {
    ZeroNonFiniteSpin(ball);
    return MotionOf(ball).VelocityAt(t);
}

BallState Physics::AdvanceBall(BallState& ball, double t, double stopTime) const {
    ZeroNonFiniteSpin(ball);
    return Advance(MotionOf(ball), ball, t, stopTime);
}

BallState Physics::Advance(const BallMotion& motion, const BallState& ball, double t, double stopTime) const {
    BallState result;
    result.Position = motion.PositionAt(t);
    // Moving only before the stop time; at that time or later the ball rests at its end point with
    // zero velocity and spin.
    result.Moving = t < stopTime ? 1 : 0;
    result.Orientation = ball.Orientation;
    if (result.Moving) {
        // At t 0 the velocity and spins stay the keyframe's.
        result.Velocity = ball.Velocity;
        std::copy(std::begin(ball.Spin), std::end(ball.Spin), std::begin(result.Spin));
        double& wf = result.Spin[SpinForward];
        double& ws = result.Spin[SpinSide];
        double& wv = result.Spin[SpinVertical];
        // A ball spinning in place loses its forward and side spin but keeps its vertical spin.
        if (IsZero(ball.Velocity)) {
            wf = 0.0;
            ws = 0.0;
        } else if (t > 0.0) {
            const double te = std::min(t, stopTime);
            if (te < motion.SlideTime) {
                // Sliding: the speed changes by Sigma times the slide deceleration along the
                // direction, and forward spin moves the other way at the spin rate. Example: Sigma
                // -1, 1 m/s and te 0.1 give 0.902 m/s.
                result.Velocity = ball.Velocity + (motion.Sigma * m_slideDecel * te) * motion.Direction;
                wf -= motion.Sigma * m_slideSpinDecel * te;
                // The ball has turned back while sliding: its spins now count against the new direction.
                if (Dot(ball.Velocity, result.Velocity) < 0.0) {
                    wf = -wf;
                    ws = -ws;
                }
            } else {
                const double tau = te - motion.SlideTime;
                result.Velocity = motion.RollVelocity - (m_rollDecel * tau) * motion.RollDirection;
                const double rollRate = motion.RollSpeed / m_radius;
                // Once rolling, side spin is folded into one roll rate that decays at the roll
                // spin rate, and side spin is cleared.
                wf = std::sqrt(rollRate * rollRate + ws * ws) - m_rollSpinDecel * tau;
                ws = 0.0;
            }
            if (wv != 0.0)
                wv = Decayed(wv, m_verticalSpinDecel, te);
            ZeroNonFiniteSpin(result);
        }
    }
    // Orientation is integrated only for a positive t, and never past the stop.
    if (t > 0.0)
        result.Orientation = Rotation(motion, ball, std::min(t, stopTime));
    return result;
}

Quaternion Physics::Rotation(const BallMotion& motion, const BallState& ball, double te) const {
    const double ws = ball.Spin[SpinSide];
    const Point2D rollStart = (motion.RollSpeed / m_radius) * motion.Direction + ws * motion.Side;
    // A rolling rate whose square is under the single-precision epsilon leaves the orientation
    // unchanged, whatever the vertical spin.
    if (Dot(rollStart, rollStart) < 1.1920928955078125e-07)
        return ball.Orientation;
    const double rollStartRate = Length(rollStart);
    const Point2D rollAxis = {rollStart.X / rollStartRate, rollStart.Y / rollStartRate};
    const double wf = ball.Spin[SpinForward];
    const double wv = ball.Spin[SpinVertical];

    Quaternion q;
    double tau = 0.0;
    // Euler steps of at most 5 ms: a te of 0.012 s takes steps of 5, 5 and 2 ms.
    while (te - tau > kTolerance) {
        const double k = std::min(0.005, te - tau);
        // Sliding: a decaying forward spin along the direction plus constant side spin. Rolling:
        // the start rate, decaying along a fixed axis.
        const Point2D W = tau < motion.SlideTime
                              ? (wf - motion.Sigma * m_slideSpinDecel * tau) * motion.Direction + ws * motion.Side
                              : (rollStartRate - m_rollSpinDecel * (tau - motion.SlideTime)) * rollAxis;
        const double vertical = Decayed(wv, m_verticalSpinDecel, tau);
        // Half the spin as a pure quaternion, with the plane spin's components placed crosswise on
        // the scene's x and z and the vertical spin on y.
        const Quaternion rate{static_cast<float>(0.5 * W.Y), static_cast<float>(-0.5 * vertical),
                              static_cast<float>(-0.5 * W.X), 0.0f};
        const Quaternion change = Multiply(q, rate);
        const float step = static_cast<float>(k);
        q = Normalise(
            Quaternion{q.x + step * change.x, q.y + step * change.y, q.z + step * change.z, q.w + step * change.w});
        tau += k;
    }
    q = Normalise(q);
    // Non-finite components become 0 before q is applied to the keyframe orientation.
    q = {FiniteOrZero(q.x), FiniteOrZero(q.y), FiniteOrZero(q.z), FiniteOrZero(q.w)};
    return Multiply(q, ball.Orientation);
}

// ---- The step ----

bool Physics::Simulate(ShotKeyframe& in, ShotKeyframe& out, ShotReport& report) {
    // False with no balls, too many sub-steps or no event; out is written only on true, though in
    // may already have had non-finite values zeroed.
    if (!PrepareStep(in) || !FindEvents(in))
        return false;
    return ResolveEvents(in, out, report);
}

void Physics::ReserveStep(size_t ballCount) {
    StepContext& c = m_context;
    // The per-ball arrays are resized every step, and stop times reset to 0, the value resting
    // balls keep.
    c.StartPositions.resize(ballCount);
    c.EndPositions.resize(ballCount);
    c.Displacements.resize(ballCount);
    c.StopTimes.assign(ballCount, 0.0);
    c.Motions.resize(ballCount);
    c.WorkingVelocities.resize(ballCount);
    c.WorkingSpins.resize(ballCount);
    c.WorkingVerticalSpins.resize(ballCount);
    c.Involved.resize(ballCount);
    c.EventCount = 0;
    // The events and their other-ball lists grow only when more balls than ever before are
    // simulated.
    if (ballCount <= m_reservedBalls)
        return;
    // Every event can hold each other ball once; reserving that up front keeps later steps allocation-free.
    if (c.Events.size() < kReservedEvents)
        c.Events.resize(kReservedEvents);
    for (PhysicsEvent& event : c.Events)
        event.OtherBalls.reserve(ballCount);
    m_reservedBalls = ballCount;
}

bool Physics::PrepareStep(ShotKeyframe& in) {
    const size_t n = in.Balls.size();
    // An empty keyframe has nothing to simulate.
    if (n == 0)
        return false;
    StepContext& c = m_context;
    ReserveStep(n);
    c.EarliestEventTime = kFarTime;
    c.EarliestStopTime = kFarTime;
    double fastest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        BallState& ball = in.Balls[i];
        c.StartPositions[i] = ball.Position;
        c.EndPositions[i] = ball.Position;
        c.Displacements[i] = {};
        // A resting ball keeps stop time 0 and a motion that stays at its start.
        if (!ball.Moving) {
            c.Motions[i] = MotionOf(ball);
            continue;
        }
        ZeroNonFiniteSpin(ball);
        // The velocity is made finite before the stop time is taken from it.
        ball.Velocity = FiniteOrZero(ball.Velocity);
        const BallMotion& motion = c.Motions[i] = MotionOf(ball);
        const double stop = motion.StopTime();
        c.StopTimes[i] = stop;
        // Only positive stop times compete for the earliest stop.
        if (stop > 0.0 && stop < c.EarliestStopTime)
            c.EarliestStopTime = stop;
        const double sideSpeed = m_radius * ball.Spin[SpinSide];
        // The larger of the squared speeds at slide start and roll start, plus the squared side
        // drift; the ball's speed stays within this over its whole path.
        const double measure =
            std::max(motion.Speed * motion.Speed, motion.RollSpeed * motion.RollSpeed) + sideSpeed * sideSpeed;
        fastest = std::max(fastest, measure);
    }
    // With no positive stop time, the window is 1 µs.
    if (c.EarliestStopTime == kFarTime || c.EarliestStopTime <= 0.0)
        c.EarliestStopTime = 1e-6;
    if (fastest <= 0.0)
        fastest = 1e-12;
    // The longest sub-step in which the fastest ball moves R - 0.01 mm. Example: with R 30 mm and
    // 5 m/s, 29.99 / 5000 = 0.005998 s. With an earliest stop of 2 s, count = floor(333.4 + 0.5) +
    // 1 = 334, and the step is 2 / 334 ≈ 0.005988 s.
    const double longest = (m_ballRadiusMm - 0.01) / (1000.0 * std::sqrt(fastest));
    // Kept in floating point: a huge count must not overflow an integer.
    const double count = std::floor(c.EarliestStopTime / longest + 0.5) + 1.0;
    c.Step = c.EarliestStopTime / count;
    // More than 10^7 sub-steps fails the step.
    return count <= kMaxSubSteps;
}

void Physics::MoveToSubStepEnd(const ShotKeyframe& in, double tNext) {
    StepContext& c = m_context;
    for (size_t i = 0; i < in.Balls.size(); ++i) {
        // Each sub-step starts where the previous one ended; resting balls, and t 0, get zero
        // displacement.
        c.StartPositions[i] = c.EndPositions[i];
        if (in.Balls[i].Moving && tNext > 0.0) {
            c.EndPositions[i] = c.Motions[i].PositionAt(tNext);
            c.Displacements[i] = c.EndPositions[i] - c.StartPositions[i];
        } else {
            c.Displacements[i] = {};
        }
    }
}

bool Physics::FindEvents(const ShotKeyframe& in) {
    StepContext& c = m_context;
    if (c.EarliestStopTime == kFarTime || !(c.Step > 0.0))
        return false;
    double t = 0.0;
    for (;;) {
        const double tPrev = t;
        double tNext = t + c.Step;
        // A sub-step too small to move the clock would never reach the stop.
        if (c.EarliestStopTime - tNext < kTolerance || !(tNext > t))
            tNext = c.EarliestStopTime;
        MoveToSubStepEnd(in, tNext);
        // Each moving, unpocketed ball runs the stop and ball detectors; only one starting outside
        // the free box also runs the cushion, pocket and jaw ones.
        for (uint32_t i = 0; i < in.Balls.size(); ++i) {
            const BallState& ball = in.Balls[i];
            if (ball.Pocketed || !ball.Moving)
                continue;
            FindStopEvent(i, tNext);
            FindBallEvents(in, i, tNext, tPrev);
            const Point2D& start = c.StartPositions[i];
            const bool free =
                m_freeMin.X < start.X && start.X < m_freeMax.X && m_freeMin.Y < start.Y && start.Y < m_freeMax.Y;
            if (free)
                continue;
            FindCushionEvent(i, tNext, tPrev);
            FindPocketEvent(i, tNext, tPrev);
            FindJawEvent(i, tNext, tPrev);
        }
        // The walk stops at the first sub-step that found any event, or at the earliest stop;
        // later sub-steps are never searched.
        if (c.EventCount > 0 || tNext >= c.EarliestStopTime)
            return true;
        t = tNext;
    }
}

// ---- Detectors ----

bool Physics::InWindow(double time) const { return time <= m_context.EarliestEventTime + kEventWindow; }

// Slots past EventCount are reused with their reserved lists. The vector grows only when all slots
// are taken, which may move events, so the returned reference holds only until the next AddEvent.
PhysicsEvent& Physics::AddEvent(PhysicsEventKind kind, double time, uint32_t ball) {
    StepContext& c = m_context;
    if (c.EventCount == c.Events.size())
        c.Events.emplace_back();
    PhysicsEvent& event = c.Events[c.EventCount++];
    event.Kind = kind;
    event.Time = time;
    event.Ball = ball;
    event.Segment = 0;
    event.JawPoint = 0;
    event.Pocket = 0;
    event.OtherBalls.clear();
    // The earliest time so far narrows InWindow for later detections; events added earlier that
    // now fall outside are trimmed in ResolveEvents.
    c.EarliestEventTime = std::min(c.EarliestEventTime, time);
    return event;
}

void Physics::FindStopEvent(uint32_t ball, double tNext) {
    const double stop = m_context.StopTimes[ball];
    // A stop within this sub-step and the window is an event of its own.
    if (stop <= tNext && InWindow(stop))
        AddEvent(PhysicsEventKind::Stop, stop, ball);
}

void Physics::FindBallEvents(const ShotKeyframe& in, uint32_t i, double tNext, double tPrev) {
    const StepContext& c = m_context;
    const Point2D& start = c.StartPositions[i];
    const Point2D& e = c.Displacements[i];
    const double eLength = Length(e);
    const double dc = m_contactDistance;
    for (uint32_t j = 0; j < in.Balls.size(); ++j) {
        const BallState& other = in.Balls[j];
        if (j == i || other.Pocketed)
            continue;
        // j's position at the sub-step end is set against i's start, so i's straight path is
        // tested against where j will be.
        const Point2D r = c.EndPositions[j] - start;
        const double squared = Dot(r, r);
        if (squared > (other.Moving ? m_movingReachLimit : m_restReachLimit))
            continue;
        double time = 0.0;
        if (squared > m_contactLimit) {
            if (eLength == 0.0)
                continue;
            const double q = Dot(r, e) / eLength;
            if (q < 0.0)
                continue;
            const double offLine = squared - q * q;
            if (offLine > dc * dc)
                continue;
            const double chordSquared = dc * dc - offLine;
            const double chord = chordSquared > 0.0 ? std::sqrt(chordSquared) : 0.0;
            const double along = std::max(q - chord, 0.0);
            if (along > eLength)
                continue;
            const double estimate = tPrev + (tNext - tPrev) * along / eLength;
            time = SolveBallTime(i, j, tPrev, tNext, estimate);
        } else if (!other.Moving) {
            // Already in contact with a resting ball: the contact is placed at the sub-step's
            // start.
            time = tPrev;
        } else {
            // Both moving and already close: pursued only if they also overlap at the end, with
            // the search starting just after tPrev.
            const Point2D ends = c.EndPositions[j] - c.EndPositions[i];
            if (Dot(ends, ends) > m_contactLimit || eLength == 0.0)
                continue;
            const double estimate = std::min((tPrev + tNext) / 2.0, tPrev + 1e-11);
            time = SolveBallTime(i, j, tPrev, tNext, estimate);
        }
        if (!InWindow(time))
            continue;
        const Point2D towards = Normalise(c.Motions[j].PositionAt(time) - c.Motions[i].PositionAt(time));
        // i must move toward j by more than the tolerance, so separating or grazing contacts are
        // dropped. Each moving ball runs this test, so one collision can be found from both sides.
        if (Dot(c.Motions[i].VelocityAt(time), towards) < kTolerance)
            continue;
        // One event per pair; FilterEvents later merges the same ball's events.
        AddEvent(PhysicsEventKind::Ball, time, i).OtherBalls.push_back(j);
    }
}

void Physics::FindCushionEvent(uint32_t i, double tNext, double tPrev) {
    const StepContext& c = m_context;
    const Point2D& start = c.StartPositions[i];
    const Point2D& e = c.Displacements[i];
    for (uint32_t k = 0; k < m_segments.size(); ++k) {
        const Point2D& normal = m_normals[k];
        // Only segments the ball moves against, opposite to their normal, are tested.
        if (!(Dot(e, normal) < 0.0))
            continue;
        const Segment2D& segment = m_segments[k];
        const Point2D r = start - segment.Start;
        double time = 0.0;
        bool found = false;
        // Already past the moved line and within the segment's length: the contact is at the
        // sub-step's start.
        if (Dot(r, normal) <= 0.0) {
            const double along = Dot(r, m_segmentDirections[k]);
            found = along >= 0.0 && along <= m_segmentLengths[k];
            time = tPrev;
        }
        double crossing = 0.0;
        // Otherwise the straight path must cross the segment, and the crossing fraction seeds the
        // solver.
        if (!found && !IsZero(e) && Crosses(start, c.EndPositions[i], segment.Start, segment.End, crossing)) {
            time = SolveCushionTime(i, k, tPrev, tNext, tPrev + (tNext - tPrev) * crossing);
            found = true;
        }
        if (!found)
            continue;
        if (InWindow(time) && Dot(c.Motions[i].VelocityAt(time), normal) < 0.0)
            AddEvent(PhysicsEventKind::Cushion, time, i).Segment = k;
        // The first segment found ends the search, even when its event is then rejected by the
        // window or because the ball moves away.
        return;
    }
}

// The straight path of the ball in this sub-step against a circle it starts outside of.
bool Physics::PathEstimate(uint32_t i, const Point2D& centre, double radius, double tPrev, double tNext,
                           double& estimate) const {
    // False when the ball has no displacement, the circle lies behind it, the line misses it, or
    // the first touch lies beyond this sub-step; otherwise the estimate is the proportional time
    // of the first touch.
    const StepContext& c = m_context;
    const Point2D& e = c.Displacements[i];
    const double eLength = Length(e);
    if (eLength == 0.0)
        return false;
    const Point2D r = centre - c.StartPositions[i];
    const double q = Dot(r, e) / eLength;
    if (q < 0.0)
        return false;
    const double offLine = Dot(r, r) - q * q;
    if (offLine > radius * radius)
        return false;
    const double chordSquared = radius * radius - offLine;
    const double chord = chordSquared > 0.0 ? std::sqrt(chordSquared) : 0.0;
    const double along = std::max(q - chord, 0.0);
    if (along > eLength)
        return false;
    estimate = tPrev + (tNext - tPrev) * along / eLength;
    return true;
}

void Physics::FindPocketEvent(uint32_t i, double tNext, double tPrev) {
    const Point2D& start = m_context.StartPositions[i];
    for (uint32_t k = 0; k < 6; ++k) {
        const double radius = m_pocketRadii[k];
        const Point2D r = m_pocketCentres[k] - start;
        double time = tPrev;
        // A ball centre already inside a pocket circle is pocketed at the sub-step's start, with
        // no velocity test.
        if (Length(r) > radius) {
            double estimate = 0.0;
            if (!PathEstimate(i, m_pocketCentres[k], radius, tPrev, tNext, estimate))
                continue;
            time = SolvePocketTime(i, k, tPrev, tNext, estimate);
        }
        if (InWindow(time))
            AddEvent(PhysicsEventKind::Pocket, time, i).Pocket = k;
        // Only the first pocket matched is considered.
        return;
    }
}

void Physics::FindJawEvent(uint32_t i, double tNext, double tPrev) {
    const StepContext& c = m_context;
    const Point2D& start = c.StartPositions[i];
    for (uint32_t k = 0; k < m_jawPoints.size(); ++k) {
        const Point2D& jaw = m_jawPoints[k];
        const Point2D r = jaw - start;
        // Only jaw points ahead of the displacement count.
        if (!(Dot(r, c.Displacements[i]) > 0.0))
            continue;
        double time = tPrev;
        if (Length(r) > m_ballRadiusMm) {
            double estimate = 0.0;
            if (!PathEstimate(i, jaw, m_ballRadiusMm, tPrev, tNext, estimate))
                continue;
            time = SolveJawTime(i, k, tPrev, tNext, estimate);
        }
        const BallMotion& motion = c.Motions[i];
        const Point2D towards = jaw - motion.PositionAt(time);
        // The ball must move toward the jaw at the solved time; as with cushions, the first jaw
        // point within reach ends the search.
        if (InWindow(time) && Dot(motion.VelocityAt(time), towards) > 0.0)
            AddEvent(PhysicsEventKind::Jaw, time, i).JawPoint = k;
        return;
    }
}

// ---- Contact solvers ----

double Physics::Gap(PhysicsEventKind kind, uint32_t ball, uint32_t target, double t) const {
    // Positive while apart and negative on overlap. For cushions it is the distance to the moved
    // segment's infinite line along the normal, for pockets and jaws the distance to the circle,
    // and for balls the distance beyond two radii. Stop has no gap.
    const Point2D p = m_context.Motions[ball].PositionAt(t);
    switch (kind) {
        case PhysicsEventKind::Cushion:
            return Dot(p - m_segments[target].Start, m_normals[target]);
        case PhysicsEventKind::Pocket:
            return Length(p - m_pocketCentres[target]) - m_pocketRadii[target];
        case PhysicsEventKind::Jaw:
            return Length(p - m_jawPoints[target]) - m_ballRadiusMm;
        case PhysicsEventKind::Ball:
            return Length(p - m_context.Motions[target].PositionAt(t)) - 2.0 * m_ballRadiusMm;
        case PhysicsEventKind::Stop:
            break;
    }
    return 0.0;
}

// Halves the bracket until the contact is pinned; the result never lies past the contact.
double Physics::Bisect(PhysicsEventKind kind, uint32_t ball, uint32_t target, double lo, double hi,
                       double estimate) const {
    // Cushions and jaws accept an overlap under the tolerance; pockets accept a gap that small on
    // either side.
    const bool rail = kind != PhysicsEventKind::Pocket;
    // The first probe is the estimate, not the bracket's middle.
    double t = estimate;
    double previous = -1.0;
    double gap = 0.0;
    for (;;) {
        gap = Gap(kind, ball, target, t);
        if (gap >= 0.0) {
            lo = t;
        } else {
            if (rail && gap > -kTolerance)
                return t;
            hi = t;
        }
        if (!rail && std::fabs(gap) < kTolerance)
            return t;
        // Ends when the bracket is narrower than the tolerance or the probe repeats.
        if (hi - lo < kTolerance || t == previous)
            break;
        previous = t;
        t = (lo + hi) / 2.0;
    }
    // A last probe that overlaps is replaced by the midpoint toward lo if that does not overlap,
    // else by lo itself.
    if (gap >= 0.0)
        return t;
    const double middle = (t + lo) / 2.0;
    return Gap(kind, ball, target, middle) >= 0.0 ? middle : lo;
}

double Physics::SolveCushionTime(uint32_t ball, uint32_t segment, double lo, double hi, double estimate) const {
    return Bisect(PhysicsEventKind::Cushion, ball, segment, lo, hi, estimate);
}

double Physics::SolvePocketTime(uint32_t ball, uint32_t pocket, double lo, double hi, double estimate) const {
    return Bisect(PhysicsEventKind::Pocket, ball, pocket, lo, hi, estimate);
}

double Physics::SolveJawTime(uint32_t ball, uint32_t jawPoint, double lo, double hi, double estimate) const {
    return Bisect(PhysicsEventKind::Jaw, ball, jawPoint, lo, hi, estimate);
}

// Two moving balls may pass each other within one bracket without the ends showing an overlap, so the
// search first hunts for an overlapping probe, steering towards the closest approach.
double Physics::SolveBallTime(uint32_t ball, uint32_t otherBall, double lo, double hi, double estimate) const {
    // Before any overlap is seen, a positive gap probes the quarter points. An overlap there
    // bounds the bracket; otherwise the bracket shrinks toward the side with the smaller gap,
    // keeping both sides when the centre gap is smallest. After an overlap the search bisects as
    // Bisect does.
    const auto gapAt = [&](double time) { return Gap(PhysicsEventKind::Ball, ball, otherBall, time); };
    double t = estimate;
    double previous = -1.0;
    bool overlapSeen = false;
    double gap = 0.0;
    for (;;) {
        gap = gapAt(t);
        // The exit test comes before the bracket update, so gap belongs to the last probe t.
        if (hi - lo < kTolerance || t == previous)
            break;
        if (gap < 0.0) {
            overlapSeen = true;
            hi = t;
        } else if (gap < kTolerance) {
            return t;
        } else if (overlapSeen) {
            lo = t;
        } else {
            const double t1 = (lo + t) / 2.0;
            const double t2 = (t + hi) / 2.0;
            const double gap1 = gapAt(t1);
            const double gap2 = gapAt(t2);
            if (gap1 < 0.0) {
                overlapSeen = true;
                hi = t1;
            } else if (gap2 < 0.0) {
                overlapSeen = true;
                lo = t;
                hi = t2;
            } else if (gap <= gap1 && gap <= gap2) {
                if (gap1 <= gap2) {
                    lo = (t1 + lo) / 2.0;
                    hi = t2;
                } else {
                    lo = t1;
                    hi = (t2 + hi) / 2.0;
                }
            } else if (gap <= gap1) {
                lo = (t1 + lo) / 2.0;
            } else {
                hi = (t2 + hi) / 2.0;
            }
        }
        previous = t;
        t = (lo + hi) / 2.0;
    }
    if (gap >= 0.0)
        return t;
    const double middle = (t + lo) / 2.0;
    return gapAt(middle) >= 0.0 ? middle : lo;
}

// ---- Resolution ----

void Physics::SortEvents() {
    // Insertion sort: stable, and it only swaps, so the events keep their reserved lists.
    std::vector<PhysicsEvent>& events = m_context.Events;
    // Only the first EventCount events are sorted; equal times keep the detectors' order.
    for (size_t i = 1; i < m_context.EventCount; ++i)
        for (size_t j = i; j > 0 && events[j - 1].Time > events[j].Time; --j)
            std::swap(events[j - 1], events[j]);
}

void Physics::RemoveEvent(size_t index) {
    std::vector<PhysicsEvent>& events = m_context.Events;
    // The removed event bubbles to the end by swaps, so its reserved list stays in the vector and
    // the rest keep their order.
    for (size_t k = index; k + 1 < m_context.EventCount; ++k)
        std::swap(events[k], events[k + 1]);
    --m_context.EventCount;
}

void Physics::FilterEvents() {
    std::vector<PhysicsEvent>& events = m_context.Events;
    size_t& count = m_context.EventCount;
    for (size_t i = 0; i < count; ++i) {
        if (events[i].Kind != PhysicsEventKind::Ball)
            continue;
        // Only adjacent Ball events of the same ball merge, gathering every ball it hits into one
        // event.
        while (i + 1 < count && events[i + 1].Kind == PhysicsEventKind::Ball && events[i + 1].Ball == events[i].Ball) {
            const std::vector<uint32_t>& absorbed = events[i + 1].OtherBalls;
            events[i].OtherBalls.insert(events[i].OtherBalls.end(), absorbed.begin(), absorbed.end());
            RemoveEvent(i + 1);
        }
    }
    // A ball keeps only its first cushion, jaw, pocket or stop event of the step.
    for (size_t i = 0; i < count; ++i) {
        if (events[i].Kind == PhysicsEventKind::Ball)
            continue;
        for (size_t j = i + 1; j < count;) {
            if (events[j].Ball == events[i].Ball && events[j].Kind != PhysicsEventKind::Ball)
                RemoveEvent(j);
            else
                ++j;
        }
    }
}

bool Physics::ResolveEvents(const ShotKeyframe& in, ShotKeyframe& out, ShotReport& report) {
    StepContext& c = m_context;
    if (c.EventCount == 0)
        return false;
    SortEvents();
    const double t0 = c.Events[0].Time;
    size_t kept = 1;
    // Example with t0 0.5: an event at 0.5000004 is kept, one at 0.500002 dropped.
    while (kept < c.EventCount && c.Events[kept].Time <= t0 + kEventWindow)
        ++kept;
    c.EventCount = kept;

    const size_t n = in.Balls.size();
    out.Time = t0;
    // out is rebuilt. A pocketed ball keeps only its flag, a resting ball its position and
    // orientation with zero motion, and a moving ball is advanced to t0.
    out.Balls.assign(n, BallState{});
    for (size_t i = 0; i < n; ++i) {
        const BallState& ball = in.Balls[i];
        BallState& next = out.Balls[i];
        if (ball.Pocketed) {
            next.Pocketed = 1;
        } else if (!ball.Moving) {
            next.Position = ball.Position;
            next.Orientation = ball.Orientation;
        } else {
            next = Advance(c.Motions[i], ball, t0, c.StopTimes[i]);
        }
    }
    // Filtering comes first, so only kept events mark balls as involved; the responses work on
    // working vectors, which are folded back before the report reads the positions.
    FilterEvents();
    TakeWorkingMotion(out);
    ApplyEvents(out);
    ReturnWorkingMotion(out);
    RecordEvents(report, out);
    return true;
}

void Physics::TakeWorkingMotion(ShotKeyframe& out) {
    StepContext& c = m_context;
    // Marks every ball a kept event names, as striker or as struck.
    std::fill(c.Involved.begin(), c.Involved.end(), 0);
    for (size_t e = 0; e < c.EventCount; ++e) {
        c.Involved[c.Events[e].Ball] = 1;
        for (uint32_t other : c.Events[e].OtherBalls)
            c.Involved[other] = 1;
    }
    for (size_t i = 0; i < out.Balls.size(); ++i) {
        c.WorkingVelocities[i] = {};
        c.WorkingSpins[i] = {};
        c.WorkingVerticalSpins[i] = 0.0;
        BallState& ball = out.Balls[i];
        // Uninvolved or resting balls keep their state and get zero working vectors.
        if (!c.Involved[i] || !ball.Moving)
            continue;
        const Point2D d = Normalise(ball.Velocity);
        const Point2D side = RightOf(d);
        const double wf = ball.Spin[SpinForward];
        const double ws = ball.Spin[SpinSide];
        // The working velocity includes the side drift and the spins become one plane vector; the
        // state's velocity and spins are cleared so the responses add to zero.
        c.WorkingVelocities[i] = FiniteOrZero(ball.Velocity + (m_radius * ws) * side);
        c.WorkingSpins[i] = wf * d + ws * side;
        c.WorkingVerticalSpins[i] = ball.Spin[SpinVertical];
        ball.Velocity = {};
        std::fill(std::begin(ball.Spin), std::end(ball.Spin), 0.0);
    }
}

void Physics::ApplyEvents(ShotKeyframe& out) {
    StepContext& c = m_context;
    for (size_t e = 0; e < c.EventCount; ++e) {
        const PhysicsEvent& event = c.Events[e];
        // Sound is recorded before the response, from the event ball's working velocity so far.
        RecordEventSound(event);
        BallState& ball = out.Balls[event.Ball];
        switch (event.Kind) {
            case PhysicsEventKind::Cushion:
                CushionResponse(out, event);
                break;
            case PhysicsEventKind::Jaw:
                JawResponse(out, event);
                break;
            case PhysicsEventKind::Ball:
                BallResponse(out, event);
                break;
            case PhysicsEventKind::Pocket:
                // A pocketed ball sits at the pocket centre with its spins dropped; since it no
                // longer moves, ReturnWorkingMotion leaves it out.
                ball.Moving = 0;
                ball.Pocketed = 1;
                ball.Position = m_pocketCentres[event.Pocket];
                c.WorkingSpins[event.Ball] = {};
                c.WorkingVerticalSpins[event.Ball] = 0.0;
                break;
            case PhysicsEventKind::Stop:
                ball.Moving = 0;
                c.WorkingSpins[event.Ball] = {};
                c.WorkingVerticalSpins[event.Ball] = 0.0;
                break;
        }
    }
}

void Physics::ReturnWorkingMotion(ShotKeyframe& out) {
    const StepContext& c = m_context;
    for (size_t i = 0; i < out.Balls.size(); ++i) {
        BallState& ball = out.Balls[i];
        if (!c.Involved[i] || !ball.Moving)
            continue;
        // The velocity the responses added, plus what remains of the working velocity.
        ball.Velocity = ball.Velocity + c.WorkingVelocities[i];
        // The display position and orientation are reset to the physics state.
        ball.DisplayPosition = ball.Position;
        ball.DisplayOrientation = ball.Orientation;
        if (IsZero(ball.Velocity)) {
            ball.Moving = 0;
            std::fill(std::begin(ball.Spin), std::end(ball.Spin), 0.0);
            continue;
        }
        const Point2D d = Normalise(ball.Velocity);
        const Point2D side = RightOf(d);
        // Spins are projected onto the new direction: all of the forward part, 22% of the side
        // part, plus the vertical spin.
        ball.Spin[SpinForward] += Dot(c.WorkingSpins[i], d);
        ball.Spin[SpinSide] += kSideRollShare * Dot(c.WorkingSpins[i], side);
        ball.Spin[SpinVertical] += c.WorkingVerticalSpins[i];
        ZeroNonFiniteSpin(ball);
    }
}

void Physics::RecordEventSound(const PhysicsEvent& event) const {
    uint32_t sound = 0;
    switch (event.Kind) {
        case PhysicsEventKind::Cushion:
        case PhysicsEventKind::Jaw:
            sound = kSoundBallCushion;
            break;
        case PhysicsEventKind::Ball:
            sound = kSoundBallHitBall;
            break;
        case PhysicsEventKind::Pocket:
            sound = kSoundDropIntoPocket;
            break;
        case PhysicsEventKind::Stop:
            return;
    }
    // Volume comes from the event ball's working speed: 4 m/s gives 0.5, and 10 m/s is capped at
    // 1.
    const float speed = static_cast<float>(Length(m_context.WorkingVelocities[event.Ball]));
    SoundRecorder::Instance().Record(sound, std::min(1.0f, speed * kSoundPerSpeed));
}

void Physics::RecordEvents(ShotReport& report, const ShotKeyframe& out) const {
    const StepContext& c = m_context;
    for (size_t e = 0; e < c.EventCount; ++e) {
        const PhysicsEvent& event = c.Events[e];
        const bool rail = event.Kind == PhysicsEventKind::Cushion || event.Kind == PhysicsEventKind::Jaw;
        // Report fields build up over a shot's steps, and nothing here clears them. Ball 0's rail
        // contacts count as after-hit cushions once it has hit a ball; before that, the first one
        // sets the point, at the cushion beneath the ball or at the jaw point.
        if (rail && event.Ball == 0) {
            if (!report.firstHitBalls.empty()) {
                ++report.cueCushionsAfterHit;
            } else if (!report.cushionBeforeHit) {
                report.cushionBeforeHit = true;
                report.cushionBeforeHitPoint = event.Kind == PhysicsEventKind::Cushion
                                                   ? out.Balls[0].Position - m_ballRadiusMm * m_normals[event.Segment]
                                                   : m_jawPoints[event.JawPoint];
            }
        } else if (rail) {
            // Each other ball counts once at the rails, however often it touches.
            std::vector<uint32_t>& seen = report.objectBallsAtCushion;
            if (std::find(seen.begin(), seen.end(), event.Ball) == seen.end()) {
                ++report.objectBallCushionCount;
                seen.push_back(event.Ball);
            }
        } else if (event.Kind == PhysicsEventKind::Ball && event.Ball == 0 && report.firstHitBalls.empty()) {
            report.firstHitBalls = event.OtherBalls;
            for (uint32_t other : event.OtherBalls)
                report.firstHitPositions.push_back(out.Balls[other].Position);
        } else if (event.Kind == PhysicsEventKind::Pocket) {
            report.pocketedBalls.push_back(event.Ball);
        }
    }
}

// ---- Collision responses ----

void Physics::CushionResponse(ShotKeyframe& out, const PhysicsEvent& event) {
    const StepContext& c = m_context;
    const uint32_t i = event.Ball;
    const Point2D& along = m_segmentDirections[event.Segment];
    // Velocity and spin are scaled by the rail restitution first. un and Wn are their parts across
    // the segment, and the contact normal is un's direction.
    const Point2D u = kRailRestitution * c.WorkingVelocities[i];
    const Point2D W = kRailRestitution * c.WorkingSpins[i];
    const Point2D un = u - Dot(u, along) * along;
    const Point2D Wn = W - Dot(W, along) * along;
    RailResponse(out, i, Normalise(un), u, un, W, Wn, kRailRestitution * c.WorkingVerticalSpins[i]);
}

void Physics::JawResponse(ShotKeyframe& out, const PhysicsEvent& event) {
    const StepContext& c = m_context;
    const uint32_t i = event.Ball;
    // For a jaw the normal runs from the ball centre to the jaw point.
    const Point2D normal = Normalise(m_jawPoints[event.JawPoint] - out.Balls[i].Position);
    const Point2D u = kRailRestitution * c.WorkingVelocities[i];
    const Point2D W = kRailRestitution * c.WorkingSpins[i];
    RailResponse(out, i, normal, u, Dot(u, normal) * normal, W, Dot(W, normal) * normal,
                 kRailRestitution * c.WorkingVerticalSpins[i]);
}

void Physics::RailResponse(ShotKeyframe& out, uint32_t ball, const Point2D& normal, const Point2D& u, const Point2D& un,
                           const Point2D& W, const Point2D& Wn, double wv) {
    StepContext& c = m_context;
    const Point2D ut = u - un;
    const Point2D Wt = W - Wn;
    const RailFrictionChange friction = RailFriction(u, normal, W, wv);
    // The normal part is reversed, the tangent part kept and the rail friction taken off: u (0.7,
    // -0.5) against a rail along x gives (0.7, 0.5) before friction.
    c.WorkingVelocities[ball] = (ut - un) - friction.velocity;
    // The friction's vertical spin goes straight into the state, while the working vertical spin
    // stays the scaled wv.
    out.Balls[ball].Spin[SpinVertical] += friction.verticalSpin;
    c.WorkingSpins[ball] = RailRoll(Wn, Wt, un);
    c.WorkingVerticalSpins[ball] = wv;
}

Point2D Physics::RailRoll(const Point2D& Wn, const Point2D& Wt, const Point2D& un) const {
    const double acrossRate = Length(Wn);
    // With no spin across the rail, the whole working spin is cleared, the along-rail part
    // included.
    if (acrossRate == 0.0)
        return {};
    const double normalSpeed = Length(un);
    // The kick points against un, scaled by the normal speed and the contact height.
    const Point2D kick = (0.25 * m_contactSin * normalSpeed / m_radius) * Normalise(un);
    const double grip = std::min(0.5, 0.3 + 0.05 * std::exp(0.2 * m_radius * acrossRate));
    // Grip grows with the across spin from about 0.35, capped at 0.5. The brake never exceeds R
    // times the across rate, so the across spin can fall to zero but never reverses.
    const double brake = std::min(2.0 * normalSpeed * m_contactCos * grip, m_radius * acrossRate);
    const Point2D acrossAxis = {Wn.X / acrossRate, Wn.Y / acrossRate};
    return Wt + (acrossRate - brake / m_radius) * acrossAxis - kick;
}

Physics::RailFrictionChange Physics::RailFriction(const Point2D& u, const Point2D& n, const Point2D& W,
                                                  double wv) const {
    const Point2D tangent = {-n.Y, n.X};
    const double ut = Dot(u, tangent);
    const double un = Dot(u, n);
    const double spinSpeed = m_radius * wv;
    // A is the contact's slip along the rail; B comes from the spin across it.
    const double A = ut + spinSpeed;
    const double B = m_radius * Dot(W, n);
    const double L = std::sqrt(A * A + B * B);
    if (!(L > 0.0))
        return {};
    // The coefficient grows with slip: 0.08 at zero, about 0.11 at 1 m/s, capped at 0.7.
    const double mu = std::min(0.7, 0.05 + 0.03 * std::exp(0.7 * std::fabs(A)));
    const double F = mu * un * A / L;
    double G = 0.0;
    if (std::fabs(ut) >= std::fabs(spinSpeed))
        G = 0.7 * ut + 0.1 * spinSpeed;
    else
        G = spinSpeed * ut > 0.0 ? spinSpeed : spinSpeed - ut;
    // The change keeps F's sign, with its size capped at |G|.
    const double X = std::fabs(F) <= std::fabs(G) ? F : std::copysign(std::fabs(G), F);
    return {X * tangent, -X / m_radius};
}

void Physics::BallResponse(ShotKeyframe& out, const PhysicsEvent& event) {
    StepContext& c = m_context;
    const uint32_t i = event.Ball;
    // The striker's scaled velocity, spin and vertical spin are split equally among the touched
    // balls, so with two of them each contact works with half.
    const double share = 1.0 / static_cast<double>(event.OtherBalls.size());
    const Point2D u = kBallRestitution * c.WorkingVelocities[i];
    const Point2D W = kBallRestitution * c.WorkingSpins[i];
    const double wv = kBallRestitution * c.WorkingVerticalSpins[i];
    const Point2D us = share * u;
    const Point2D Ws = share * W;
    const double wvs = share * wv;
    Point2D remaining = u;
    for (uint32_t j : event.OtherBalls) {
        BallState& other = out.Balls[j];
        // A ball that dropped into a pocket in this step is never moved again.
        if (other.Pocketed)
            continue;
        const Point2D normal = Normalise(other.Position - out.Balls[i].Position);
        // Only the share's part along the line of centres passes on; a share moving away passes
        // nothing.
        const double cn = Dot(us, normal);
        if (cn <= 0.0)
            continue;
        // Example: u = (1.8, 0) splits into two shares of (0.9, 0). With normal (1, 0) the other
        // ball gains 0.9 m/s, and the striker keeps the rest.
        remaining = remaining - cn * normal;
        other.Velocity = other.Velocity + cn * normal;
        other.Moving = 1;
        // A touched ball that runs ahead along the line of centres finds no contact of its own, so it
        // would keep that speed and gain the share on top. The two normal speeds are exchanged instead,
        // as when both balls find the contact.
        const double ahead = Dot(c.WorkingVelocities[j], normal);
        if (ahead > 0.0) {
            c.WorkingVelocities[j] = c.WorkingVelocities[j] - ahead * normal;
            remaining = remaining + ahead * normal;
        }
        // Throw comes from the sliding of the two surfaces against each other; against a moving ball
        // that is the share's speed relative to it (a ball at rest sees the share's own speed).
        const Point2D tangent = {-normal.Y, normal.X};
        const double ut = Dot(us - c.WorkingVelocities[j], tangent);
        const double A = ut + m_radius * wvs;
        const double B = m_radius * Dot(Ws, normal);
        const double L = std::sqrt(A * A + B * B);
        if (!(L > 0.0))
            continue;
        // The coefficient falls with normal speed from just under 0.095 toward 0.01.
        const double mu = std::min(0.1, 0.01 + 0.085 * std::exp(-0.7 * std::fabs(cn)));
        // Rounding can put cn a hair above the share's speed; the cut factor then stays at 0.
        const double cut = std::max(0.0, 1.0 - cn * cn / Dot(us, us));
        // cut is one minus the squared cosine between share and normal. A full-ball hit gives 0
        // and no throw; cut 0.0001 gives a factor near 0.8, and 0.01 already reaches the cap of 1.
        const double cutFactor = std::min(1.0, 2.0 * std::pow(cut, 0.1));
        double X = cutFactor * mu * cn * A / L;
        // Throw in the slip's direction is capped at 95% of the slip.
        if (ut * X > 0.0 && std::fabs(X) > std::fabs(0.95 * ut))
            X = 0.95 * ut;
        // The throw adds tangent velocity and vertical spin to the other ball, and the striker
        // loses the same tangent velocity and the opposite vertical spin.
        other.Velocity = other.Velocity + X * tangent;
        other.Spin[SpinVertical] += X / m_radius;
        remaining = remaining - X * tangent;
        out.Balls[i].Spin[SpinVertical] -= X / m_radius;
    }
    // The striker keeps what is left; its working spin and vertical spin stay as scaled, untouched
    // by the contacts.
    c.WorkingVelocities[i] = remaining;
    c.WorkingSpins[i] = W;
    c.WorkingVerticalSpins[i] = wv;
}
