#pragma once

// Plane geometry of board outlines, in millimetres. Board geometry is not a price: it runs on
// double, which holds a board's coordinates to far below the 0.01 mm the readers promise, and
// whose sine and arc tangent the arcs need.

#include <cstddef>
#include <vector>

namespace BoardData {

struct Point
{
    double x = 0;
    double y = 0;
};

// A line (no centre) or a circular arc from start to end around centre; a full circle has equal
// ends and fullCircle set.
struct Segment
{
    Point start;
    Point end;
    bool arc = false;
    bool clockwise = false;
    bool fullCircle = false;
    Point centre;
};

struct Box
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    bool contains(const Box &other) const;
};

// The extents of a segment's own line (not of the stroke that draws it), and its length.
Box SegmentBox(const Segment &segment);
double SegmentLength(const Segment &segment);

// Closed chains one outline layer may hold (a panel of boards with their cut-outs); telling which
// lie inside which takes time by the square of their number.
inline constexpr std::size_t MaxOutlineLoops = 10'000;

struct Loop
{
    Box box;
    double length = 0;
    std::size_t segments = 0;
};

struct LoopSearch
{
    std::vector<Loop> closed; // every closed chain, cut-outs inside a board included
    std::size_t openSegments = 0; // segments that belong to no closed chain
};

// Chains the segments by their ends (within `tolerance` mm) into closed loops: a connected group is
// closed when every end meets an even number of others.
LoopSearch FindLoops(const std::vector<Segment> &segments, double tolerance = 0.001);

// The loops that lie inside no other loop: the boards; the rest are cut-outs.
std::vector<Loop> OuterLoops(const std::vector<Loop> &loops);

} // namespace BoardData
