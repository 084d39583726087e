/*
 * Lays the part of the cue's shadow that falls on object balls. Build keeps only balls near the
 * cue's line in plan. For each one, BuildChords finds where the shadow lines cross its outline
 * circle and weights those crossings by their place between tip and butt. DrapeChords refines the
 * chords and lifts each into a polyline over the ball's top, and AppendBallStrips stitches
 * neighbouring polylines into vertex strips. The chord and polyline buffers are reused for each
 * ball, while strips only grows.
 */
#include "game3d/cue/CueShadowBalls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

Point2D Sub(const Point2D& a, const Point2D& b) { return {a.X - b.X, a.Y - b.Y}; }
Point2D Add(const Point2D& a, const Point2D& b) { return {a.X + b.X, a.Y + b.Y}; }
Point2D Scale(const Point2D& a, double s) { return {a.X * s, a.Y * s}; }
double Dot(const Point2D& a, const Point2D& b) { return a.X * b.X + a.Y * b.Y; }
double Length(const Point2D& a) { return std::hypot(a.X, a.Y); }

// Where the segment from `from` towards `to` enters the ball's circle, as a distance from `from`;
// false for a zero-length segment, a circle behind `from` or beside the line, or an entry past `to`.
bool Enter(const Point2D& from, const Point2D& to, const Point2D& ball, double radius, double& s, double& length) {
    const Point2D along = Sub(to, from);
    length = Length(along);
    if (length == 0.0)
        return false;
    const Point2D e = Scale(along, 1.0 / length);
    const Point2D toBall = Sub(ball, from);
    const double t = Dot(toBall, e);
    const double dist = Length(toBall);
    // A ball whose centre projects behind `from` is skipped unless `from` lies inside it.
    if (t < 0.0 && dist > radius)
        return false;
    const double beside2 = std::max(dist * dist - t * t, 0.0);
    if (beside2 > radius * radius)
        return false;
    const double h = std::sqrt(radius * radius - beside2);
    // Outside the circle the near crossing t - h is taken; inside it, the far one t + h. E.g. from
    // (0,0) to (10,0), ball (5,1), radius 2: t = 5, beside2 = 1, h ≈ 1.73, s ≈ 3.27.
    s = std::max(dist <= radius ? t + h : t - h, 0.0);
    return s <= length;
}

Point2D OnCircle(const Point2D& p, const Point2D& ball, double radius) {
    const Point2D out = Sub(p, ball);
    const double length = Length(out);
    return length > 0.0 ? Add(ball, Scale(out, radius / length)) : p;
}

BallChord Average(const BallChord& a, const BallChord& b) {
    return {Scale(Add(a.Start, b.Start), 0.5), (a.StartWeight + b.StartWeight) / 2.0, Scale(Add(a.End, b.End), 0.5),
            (a.EndWeight + b.EndWeight) / 2.0};
}

// A thin chord beside the shadow's edge so that it fades out over the ball instead of ending hard.
BallChord Cap(const BallChord& edge, const Point2D& ball, double radius, double weight) {
    // The points at 45% and 55% along the edge chord are pushed out to the circle, both at the
    // given faint weight.
    const Point2D along = Sub(edge.End, edge.Start);
    return {OnCircle(Add(edge.Start, Scale(along, 0.45)), ball, radius), weight,
            OnCircle(Add(edge.Start, Scale(along, 0.55)), ball, radius), weight};
}

}  // namespace

bool CueShadowBalls::BuildChords(const CueShadowLines& lines, const Point2D& ball, double axial, double radius,
                                 std::vector<BallChord>& chords, bool& touched) {
    chords.clear();
    touched = false;
    std::vector<size_t> lineOf;
    for (size_t k = 0; k < lines.Lines.size(); ++k) {
        const ShadowLine& line = lines.Lines[k];
        double s, length;
        if (!Enter(line.ButtEnd, line.TipEnd, ball, radius, s, length))
            continue;
        BallChord chord;
        // Entering from the butt gives the chord's end. Its weight 1 - s/length is its fraction of
        // the way from the tip, the same scale as the start's weight.
        chord.End = Add(line.ButtEnd, Scale(Sub(line.TipEnd, line.ButtEnd), s / length));
        chord.EndWeight = 1.0 - s / length;
        chords.push_back(chord);
        lineOf.push_back(k);
    }
    // A strip needs two neighbouring chords, so a single crossing line casts nothing on this ball.
    if (chords.size() < 2)
        return false;

    // Darkness runs from 1/TipSpread^4 at the tip to 1/ButtSpread^4 at the butt. With spreads 1
    // and 2 and a point halfway, 1 + (0.0625 - 1) × 0.5 ≈ 0.53, times the line's weight and never
    // below 0.05.
    const double f0 = 1.0 / std::pow(double(lines.TipSpread), 4.0);
    const double f1 = 1.0 / std::pow(double(lines.ButtSpread), 4.0);
    for (size_t i = 0; i < chords.size(); ++i) {
        const ShadowLine& line = lines.Lines[lineOf[i]];
        BallChord& chord = chords[i];
        // When the tip end is outside the ball, the chord starts where the line enters from the
        // tip. When it is inside, the chord starts at the tip itself and the ball counts as
        // touched.
        if (Length(Sub(line.TipEnd, ball)) >= radius) {
            double s, length;
            if (!Enter(line.TipEnd, line.ButtEnd, ball, radius, s, length))
                return false;
            chord.Start = Add(line.TipEnd, Scale(Sub(line.ButtEnd, line.TipEnd), s / length));
            chord.StartWeight = s / length;
        } else {
            chord.Start = line.TipEnd;
            chord.StartWeight = 0.0;
            touched = true;
        }
        chord.StartWeight = std::max(line.Weight * (f0 + (f1 - f0) * chord.StartWeight), 0.05);
        chord.EndWeight = std::max(line.Weight * (f0 + (f1 - f0) * chord.EndWeight), 0.05);
    }
    // Negative axial puts the ball's centre beyond the tip. Each chord is then scaled by how close
    // its tip end is to the centre; e.g. a tip end 0.75 radius away gives 0.25.
    if (touched && axial < 0.0) {
        for (size_t i = 0; i < chords.size(); ++i) {
            const double near =
                std::clamp(1.0 - Length(Sub(lines.Lines[lineOf[i]].TipEnd, ball)) / radius, 0.0001, 1.0);
            chords[i].StartWeight *= near;
            chords[i].EndWeight *= near;
        }
    }
    const BallChord first = chords.front(), last = chords.back();
    if (lineOf.front() != 0)
        chords.insert(chords.begin(), Cap(first, ball, radius, 0.001));
    if (lineOf.back() + 1 != lines.Lines.size())
        chords.push_back(Cap(last, ball, radius, 0.01));
    return true;
}

void CueShadowBalls::DrapeChords(std::vector<BallChord>& chords, const Point2D& ball, double radius, bool touched,
                                 std::vector<std::vector<ShadowPoint>>& polylines) {
    // Each pass puts a mean chord between neighbours that are more than 0.1 radius apart at either
    // end. So 3 chords become at most 5, then at most 9.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<BallChord> refined;
        for (size_t i = 0; i < chords.size(); ++i) {
            if (i > 0) {
                const BallChord& a = chords[i - 1];
                const BallChord& b = chords[i];
                if (Length(Sub(a.Start, b.Start)) > 0.1 * radius || Length(Sub(a.End, b.End)) > 0.1 * radius)
                    refined.push_back(Average(a, b));
            }
            refined.push_back(chords[i]);
        }
        chords.swap(refined);
    }
    // Averaged chord ends fall inside the circle; when the tip is not inside the ball they are
    // pushed back out to the outline.
    if (!touched) {
        for (BallChord& chord : chords) {
            chord.Start = OnCircle(chord.Start, ball, radius);
            chord.End = OnCircle(chord.End, ball, radius);
        }
    }
    polylines.clear();
    for (const BallChord& chord : chords) {
        std::vector<ShadowPoint>& line = polylines.emplace_back();
        for (int j = 0; j < DrapePoints; ++j) {
            const double f = double(j) / (DrapePoints - 1);
            const Point2D p = Add(chord.Start, Scale(Sub(chord.End, chord.Start), f));
            const double g = 2.0 * std::min(f, 1.0 - f);
            const Point2D out = Sub(p, ball);
            // h is the sphere's height above its centre at p, and 0 outside the outline. Scaling
            // (out, h) to length radius + 0.1 sets the point 0.1 mm out along the ball's normal,
            // with the centre at height radius.
            const double inside = radius * radius - Dot(out, out);
            const double h = inside > 0.0 ? std::sqrt(inside) : 0.0;
            const double length = std::sqrt(Dot(out, out) + h * h);
            const double k = length > 0.0 ? (radius + 0.1) / length : 0.0;
            line.push_back({float(ball.X + out.X * k), float(radius + h * k), float(ball.Y + out.Y * k),
                            float((g + 0.001) * (chord.StartWeight + chord.EndWeight) / 2.0)});
        }
    }
}

void CueShadowBalls::AppendBallStrips(const std::vector<std::vector<ShadowPoint>>& polylines,
                                      std::vector<std::vector<ShadowVertex>>& strips) {
    auto vertex = [](const ShadowPoint& p) {
        // 175 × Along, capped at 60, plus 2 gives an alpha of 2 to 62 in the top byte over black;
        // for example, Along 0.2 gives 37.
        const uint32_t alpha = std::min<uint32_t>(uint32_t(int64_t(175.0 * p.Along)) & 0xFF, 60) + 2;
        return ShadowVertex{p.X, p.Y, p.Z, alpha << 24, 0.0f, 0.0f};
    };
    // Neighbouring polylines are zipped point by point, so n polylines give n - 1 strips.
    for (size_t i = 0; i + 1 < polylines.size(); ++i) {
        std::vector<ShadowVertex>& strip = strips.emplace_back();
        for (size_t j = 0; j < polylines[i].size(); ++j) {
            strip.push_back(vertex(polylines[i][j]));
            strip.push_back(vertex(polylines[i + 1][j]));
        }
    }
}

void CueShadowBalls::Build(const CueShadowLines& lines, const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t,
                           const std::vector<ClearanceBall>& balls, double radius,
                           std::vector<std::vector<ShadowVertex>>& strips) {
    const Point2D back = [&] {
        const Point2D plan{-double(d.x), -double(d.z)};
        const double length = Length(plan);
        return length > 0.0 ? Scale(plan, 1.0 / length) : Point2D{};
    }();
    const Point2D tip{t.x, t.z};
    std::vector<BallChord> chords;
    std::vector<std::vector<ShadowPoint>> polylines;
    for (size_t i = 1; i < balls.size(); ++i) {
        if (balls[i].Pocketed)
            continue;
        const Point2D ball{balls[i].X, balls[i].Z};
        const Point2D q = Sub(ball, tip);
        const double p = Dot(q, back);
        // p is the centre's distance behind the tip along the cue. Balls more than 2 radii in
        // front of the tip, or more than 2 radii beside its line, are skipped; with radius 26, a
        // ball 60 mm beside the line gives 3600 > 2704. A vertical cue gives a zero back, leaving
        // only balls within 2 radii of the tip.
        if (p < -2.0 * radius || Dot(q, q) - p * p > 4.0 * radius * radius)
            continue;
        bool touched = false;
        if (!BuildChords(lines, ball, p, radius, chords, touched))
            continue;
        DrapeChords(chords, ball, radius, touched, polylines);
        AppendBallStrips(polylines, strips);
    }
}
