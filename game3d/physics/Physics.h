// The event-driven shot physics: from one keyframe it finds the earliest event of any ball (cushion,
// jaw point, another ball, pocket, coming to rest), moves every ball to that moment along its
// closed-form path, resolves the event and writes the next keyframe and the shot report.
// Called step by step by the shot loop (SimulateShot) of the ball set and the computer opponent.
#pragma once

#include "common/Singleton.h"
#include "engine3d/scene/Point2D.h"
#include "engine3d/scene/Segment2D.h"
#include "game3d/physics/BallMotion.h"
#include "game3d/physics/BallState.h"
#include "game3d/physics/PhysicsEvent.h"
#include "game3d/physics/Quaternion.h"
#include "game3d/physics/ShotKeyframe.h"
#include "game3d/physics/ShotReport.h"
#include "game3d/physics/StepContext.h"

#include <cstdint>
#include <vector>

class Physics : public Singleton<Physics> {
public:
    ~Physics() override = default;

    // Reads the table geometry (after its Init and Build) into the table fields.
    void LoadTable();

    // One step from `in` into the empty `out`; false when nothing could be simulated (out stays empty).
    bool Simulate(ShotKeyframe& in, ShotKeyframe& out, ShotReport& report);

    // The motion model; non-finite spin components of the ball are set to 0 first.
    double StopTime(BallState& ball) const;
    Point2D PositionAt(BallState& ball, double t) const;
    Point2D VelocityAt(BallState& ball, double t) const;
    BallState AdvanceBall(BallState& ball, double t, double stopTime) const;

    double GetBallRadius() const { return m_radius; }

protected:
    Physics();

private:
    struct RailFrictionChange {
        Point2D velocity;
        double verticalSpin = 0.0;
    };

    BallMotion MotionOf(const BallState& ball) const;
    BallState Advance(const BallMotion& motion, const BallState& ball, double t, double stopTime) const;
    Quaternion Rotation(const BallMotion& motion, const BallState& ball, double te) const;

    bool PrepareStep(ShotKeyframe& in);
    void ReserveStep(size_t ballCount);
    bool FindEvents(const ShotKeyframe& in);
    void MoveToSubStepEnd(const ShotKeyframe& in, double tNext);
    bool ResolveEvents(const ShotKeyframe& in, ShotKeyframe& out, ShotReport& report);

    bool InWindow(double time) const;
    PhysicsEvent& AddEvent(PhysicsEventKind kind, double time, uint32_t ball);
    void FindStopEvent(uint32_t ball, double tNext);
    void FindBallEvents(const ShotKeyframe& in, uint32_t ball, double tNext, double tPrev);
    void FindCushionEvent(uint32_t ball, double tNext, double tPrev);
    void FindPocketEvent(uint32_t ball, double tNext, double tPrev);
    void FindJawEvent(uint32_t ball, double tNext, double tPrev);
    bool PathEstimate(uint32_t ball, const Point2D& centre, double radius, double tPrev, double tNext,
                      double& estimate) const;

    double Gap(PhysicsEventKind kind, uint32_t ball, uint32_t target, double t) const;
    double Bisect(PhysicsEventKind kind, uint32_t ball, uint32_t target, double lo, double hi, double estimate) const;
    double SolveCushionTime(uint32_t ball, uint32_t segment, double lo, double hi, double estimate) const;
    double SolvePocketTime(uint32_t ball, uint32_t pocket, double lo, double hi, double estimate) const;
    double SolveJawTime(uint32_t ball, uint32_t jawPoint, double lo, double hi, double estimate) const;
    double SolveBallTime(uint32_t ball, uint32_t otherBall, double lo, double hi, double estimate) const;

    void SortEvents();
    void RemoveEvent(size_t index);
    void FilterEvents();
    void TakeWorkingMotion(ShotKeyframe& out);
    void ApplyEvents(ShotKeyframe& out);
    void ReturnWorkingMotion(ShotKeyframe& out);
    void RecordEventSound(const PhysicsEvent& event) const;
    void RecordEvents(ShotReport& report, const ShotKeyframe& out) const;

    void CushionResponse(ShotKeyframe& out, const PhysicsEvent& event);
    void JawResponse(ShotKeyframe& out, const PhysicsEvent& event);
    void RailResponse(ShotKeyframe& out, uint32_t ball, const Point2D& normal, const Point2D& scaledVelocity,
                      const Point2D& across, const Point2D& scaledSpin, const Point2D& spinAcross,
                      double scaledVerticalSpin);
    void BallResponse(ShotKeyframe& out, const PhysicsEvent& event);
    RailFrictionChange RailFriction(const Point2D& u, const Point2D& n, const Point2D& W, double wv) const;
    Point2D RailRoll(const Point2D& Wn, const Point2D& Wt, const Point2D& un) const;

    // Motion constants.
    double m_gravity = 0.0;
    double m_slidingFriction = 0.0;
    double m_rollingResistance = 0.0;
    double m_slideDecel = 0.0;  // as
    double m_rollDecel = 0.0;  // ar
    double m_radius = 0.0;  // R, metres
    double m_slideSpinDecel = 0.0;  // alpha s
    double m_rollSpinDecel = 0.0;  // alpha r
    double m_verticalSpinDecel = 0.0;  // alpha v

    // Table fields.
    double m_ballRadiusMm = 0.0;
    std::vector<Segment2D> m_segments;  // offset by one ball radius: the line the ball centre touches
    std::vector<Point2D> m_normals;
    std::vector<Point2D> m_segmentDirections;
    std::vector<double> m_segmentLengths;
    std::vector<Point2D> m_jawPoints;
    Point2D m_pocketCentres[6];
    double m_pocketRadii[6] = {};
    Point2D m_freeMin;
    Point2D m_freeMax;

    // Cushion contact geometry and the ball detectors' distances, fixed by the table.
    double m_contactSin = 0.0;
    double m_contactCos = 0.0;
    double m_contactDistance = 0.0;  // Dc
    double m_contactLimit = 0.0;  // largest squared distance whose root is not above Dc
    double m_restReachLimit = 0.0;  // the same for the search reach of a ball at rest
    double m_movingReachLimit = 0.0;  // and of a moving ball

    StepContext m_context;
    size_t m_reservedBalls = 0;
};
