#include "board_data/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <utility>

namespace BoardData {

bool Box::contains(const Box &other) const
{
    return minX <= other.minX && minY <= other.minY && maxX >= other.maxX && maxY >= other.maxY;
}

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// How far an arc turns from start to end, in its own direction, in (0, 2π].
double sweep(const Segment &s)
{
    if (s.fullCircle)
        return TwoPi;
    const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
    const double a1 = std::atan2(s.end.y - s.centre.y, s.end.x - s.centre.x);
    double turn = s.clockwise ? a0 - a1 : a1 - a0;
    turn = std::fmod(turn + 2 * TwoPi, TwoPi);
    return turn == 0 ? TwoPi : turn;
}

void include(Box &box, Point p)
{
    box.minX = std::min(box.minX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxX = std::max(box.maxX, p.x);
    box.maxY = std::max(box.maxY, p.y);
}

} // namespace

Box SegmentBox(const Segment &s)
{
    Box box{s.start.x, s.start.y, s.start.x, s.start.y};
    include(box, s.end);
    if (!s.arc)
        return box;
    const double r = std::hypot(s.start.x - s.centre.x, s.start.y - s.centre.y);
    const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
    const double turn = sweep(s);
    // The arc reaches an axis point of its circle when the direction to it lies within the sweep.
    const Point axis[4] = {{s.centre.x + r, s.centre.y}, {s.centre.x, s.centre.y + r},
        {s.centre.x - r, s.centre.y}, {s.centre.x, s.centre.y - r}};
    for (int k = 0; k < 4; ++k) {
        const double angle = k * std::numbers::pi / 2;
        double from = s.clockwise ? a0 - angle : angle - a0;
        from = std::fmod(from + 2 * TwoPi, TwoPi);
        if (from <= turn + 1e-12)
            include(box, axis[k]);
    }
    return box;
}

double SegmentLength(const Segment &s)
{
    if (!s.arc)
        return std::hypot(s.end.x - s.start.x, s.end.y - s.start.y);
    return std::hypot(s.start.x - s.centre.x, s.start.y - s.centre.y) * sweep(s);
}

LoopSearch FindLoops(const std::vector<Segment> &segments, double tolerance)
{
    // Ends are matched on a grid of the tolerance; an end also looks in the neighbouring cells, so
    // two ends closer than the tolerance meet even across a cell border. A sorted list of cells
    // rather than a map: a large outline layer stays within a few times its own size.
    std::vector<Point> ends;
    ends.reserve(2 * segments.size());
    for (const Segment &s : segments) {
        ends.push_back(s.start);
        ends.push_back(s.end);
    }
    using Cell = std::pair<long long, long long>;
    const auto cellOf = [&](Point p) {
        return Cell{static_cast<long long>(std::floor(p.x / tolerance)),
            static_cast<long long>(std::floor(p.y / tolerance))};
    };
    std::vector<std::pair<Cell, std::size_t>> grid;
    grid.reserve(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i)
        grid.push_back({cellOf(ends[i]), i});
    std::sort(grid.begin(), grid.end());

    // Each end joins the first end it meets, which stands for the point; how many ends meet at a
    // point decides whether the chain through it closes.
    std::vector<std::size_t> point(ends.size());
    std::iota(point.begin(), point.end(), std::size_t{0});
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const Cell c = cellOf(ends[i]);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                const Cell near{c.first + dx, c.second + dy};
                for (auto it = std::lower_bound(
                         grid.begin(), grid.end(), std::pair<Cell, std::size_t>{near, 0});
                     it != grid.end() && it->first == near && it->second < i; ++it) {
                    const std::size_t j = it->second;
                    if (point[j] < point[i]
                        && std::hypot(ends[i].x - ends[j].x, ends[i].y - ends[j].y) <= tolerance)
                        point[i] = point[j];
                }
            }
    }
    std::vector<std::pair<Cell, std::size_t>>().swap(grid);

    std::vector<std::size_t> parent(ends.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto find = [&](std::size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    const auto unite = [&](std::size_t a, std::size_t b) { parent[find(a)] = find(b); };
    for (std::size_t i = 0; i < segments.size(); ++i)
        unite(2 * i, 2 * i + 1);
    for (std::size_t i = 0; i < ends.size(); ++i)
        unite(i, point[i]);

    std::vector<std::uint32_t> degree(ends.size(), 0); // by the point's first end
    for (std::size_t i = 0; i < ends.size(); ++i)
        ++degree[point[i]];
    std::vector<char> open(ends.size(), 0); // by group
    for (std::size_t i = 0; i < ends.size(); ++i)
        if (degree[point[i]] % 2 != 0)
            open[find(i)] = 1;

    LoopSearch found;
    std::vector<std::size_t> loopOf(ends.size(), SIZE_MAX); // by group
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::size_t group = find(2 * i);
        if (open[group]) {
            ++found.openSegments;
            continue;
        }
        const Box box = SegmentBox(segments[i]);
        if (loopOf[group] == SIZE_MAX) {
            loopOf[group] = found.closed.size();
            found.closed.push_back(Loop{box, 0, 0});
        }
        Loop &loop = found.closed[loopOf[group]];
        include(loop.box, {box.minX, box.minY});
        include(loop.box, {box.maxX, box.maxY});
        loop.length += SegmentLength(segments[i]);
        ++loop.segments;
    }
    // Left to right, bottom to top, so the report does not depend on the order of the drawing.
    std::sort(found.closed.begin(), found.closed.end(), [](const Loop &a, const Loop &b) {
        return std::pair(a.box.minX, a.box.minY) < std::pair(b.box.minX, b.box.minY);
    });
    return found;
}

std::vector<Loop> OuterLoops(const std::vector<Loop> &loops)
{
    std::vector<Loop> outer;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        bool inside = false;
        for (std::size_t j = 0; j < loops.size() && !inside; ++j)
            inside = j != i && loops[j].box.contains(loops[i].box)
                && !(loops[i].box.contains(loops[j].box) && j > i);
        if (!inside)
            outer.push_back(loops[i]);
    }
    return outer;
}

} // namespace BoardData
