/*
 * Keeps a wire-frame model as a vertex matrix and an edge matrix of vertex indices, and draws it
 * through a perspective division. Rotating and scaling overwrite the stored vertices, so their
 * effects add up and there is no untouched copy to return to. Moving in x or y changes only the
 * centre added after projection. Each draw call projects afresh with the shared factor and
 * distance, so a change shows at the next drawing.
 */
#include "G3D.h"

#include "GraphX.h"

#include <MTools/Math.h>

#include <cmath>

namespace MGraphX {

int G3D::s_projectionFactor = G3D::defaultProjectionFactor;
int G3D::s_projectionDistance = G3D::defaultProjectionDistance;
int G3D::s_instances = 0;

namespace {

// Projected positions beyond this are no screen position: a vertex just in
// front of the projection distance lands there, and a line to it would run
// for billions of pixels or leave the int range.
constexpr float screenLimit = float(1 << 22);

// Sizes the edge matrix, so its test must accept exactly the edges the constructor's copy loop
// accepts. If this counted fewer, that loop would write past the last row.
int validEdgeCount(int vertexCount, int edgeCount, const int* edges)
{
    int valid = 0;
    for (int k = 0; k < edgeCount; ++k) {
        const int a = edges[2 * k];
        const int b = edges[2 * k + 1];
        if (a >= 0 && a < vertexCount && b >= 0 && b < vertexCount)
            ++valid;
    }
    return valid;
}

MMatrix<float> identity3()
{
    MMatrix<float> m(3, 3, 0.0f);
    for (int i = 0; i < 3; ++i)
        m.at(i, i) = 1.0f;
    return m;
}

} // namespace

// The edge count reads m_vertices.rows(), so m_vertices must stay declared before m_edges. A null
// array or a count of zero or less gives an empty matrix.
G3D::G3D(const int& vertexCount, const float* vertices, const int& edgeCount, const int* edges,
         const int& primaryColour, const int& secondaryColour, const float& centreX, const float& centreY,
         const float& depthOffset)
    : m_vertices(vertices && vertexCount > 0 ? vertexCount : 0, 3, 0.0f)
    , m_edges(edges && edgeCount > 0 ? validEdgeCount(m_vertices.rows(), edgeCount, edges) : 0, 2, 0)
    , m_rotationX(identity3())
    , m_rotationY(identity3())
    , m_rotationZ(identity3())
    , m_primaryColour(primaryColour)
    , m_secondaryColour(secondaryColour)
    , m_centreX(centreX)
    , m_centreY(centreY)
    , m_depthOffset(depthOffset)
{
    for (int j = m_vertices.rows() - 1; j >= 0; --j) {
        for (int c = 0; c < 3; ++c)
            m_vertices.at(j, c) = vertices[3 * j + c];
    }
    // Only edges between existing vertices are kept, in their order.
    int row = 0;
    // The row check keeps a null edge array from being read when edgeCount is positive.
    for (int k = 0; m_edges.rows() > 0 && k < edgeCount; ++k) {
        const int a = edges[2 * k];
        const int b = edges[2 * k + 1];
        if (a < 0 || a >= m_vertices.rows() || b < 0 || b >= m_vertices.rows())
            continue;
        m_edges.at(row, 0) = a;
        m_edges.at(row, 1) = b;
        ++row;
    }
    ++s_instances;
}

G3D::~G3D()
{
    --s_instances;
}

// With the defaults, vertex (100, 50, 50) has denominator 19950 + 50 = 20000 and lands at centre +
// (100, 50). On false, x and y are left unset.
bool G3D::project(int vertex, int* x, int* y)
{
    if (vertex < 0 || vertex >= m_vertices.rows())
        return false;
    const float denominator = float(s_projectionDistance) + m_vertices.at(vertex, 2);
    // At or behind the projection distance there is no image.
    if (!(denominator > 0.0f))
        return false;
    const float factor = float(s_projectionFactor);
    const float sx = factor * m_vertices.at(vertex, 0) / denominator + m_centreX;
    const float sy = factor * m_vertices.at(vertex, 1) / denominator + m_centreY;
    // The negated form also rejects NaN, for which both comparisons are false.
    if (!(std::fabs(sx) < screenLimit && std::fabs(sy) < screenLimit))
        return false;
    *x = int(sx);
    *y = int(sy);
    return true;
}

// An edge with one end that cannot be projected is dropped whole, not clipped.
void G3D::drawEdge(GraphX* canvas, const int& from, const int& to, const int& colour)
{
    int x1, y1, x2, y2;
    if (!canvas || !project(from, &x1, &y1) || !project(to, &x2, &y2))
        return;
    canvas->drawLine(x1, y1, x2, y2, colour);
}

void G3D::drawEdges(GraphX* canvas, const int& colour)
{
    for (int k = 0; k < m_edges.rows(); ++k)
        drawEdge(canvas, m_edges.at(k, 0), m_edges.at(k, 1), colour);
}

void G3D::drawEdgesPrimary(GraphX* canvas)
{
    drawEdges(canvas, m_primaryColour);
}

void G3D::drawEdgesSecondary(GraphX* canvas)
{
    drawEdges(canvas, m_secondaryColour);
}

void G3D::drawVertices(GraphX* canvas, int colour)
{
    if (!canvas)
        return;
    for (int k = 0; k < m_vertices.rows(); ++k) {
        int x, y;
        if (project(k, &x, &y))
            canvas->drawCircle(x, y, 1, colour);
    }
}

void G3D::drawVerticesPrimary(GraphX* canvas)
{
    drawVertices(canvas, m_primaryColour);
}

void G3D::drawVerticesSecondary(GraphX* canvas)
{
    drawVertices(canvas, m_secondaryColour);
}

// Only four cells are rewritten, so the matrix holds the latest turn and the vertices hold the
// sum. For rotateZ(90), c = 0 and s = 1 take (1, 0, 0) to (0, 1, 0).
void G3D::rotate(MMatrix<float>& rotation, int degrees, int a, int b, float sign)
{
    // The plane of axes a and b turns; the third axis keeps its identity row.
    const float c = MTools::Math::cosDeg(degrees);
    const float s = MTools::Math::sinDeg(degrees);
    rotation.at(a, a) = c;
    rotation.at(a, b) = sign * s;
    rotation.at(b, a) = -sign * s;
    rotation.at(b, b) = c;
    // Each vertex is a row vector: (x, y, z) x R.
    m_vertices = m_vertices * rotation;
}

void G3D::rotateX(const int& degrees)
{
    rotate(m_rotationX, degrees, 1, 2, -1.0f);
}

void G3D::rotateY(const int& degrees)
{
    rotate(m_rotationY, degrees, 0, 2, 1.0f);
}

void G3D::rotateZ(const int& degrees)
{
    rotate(m_rotationZ, degrees, 0, 1, 1.0f);
}

void G3D::moveX(const float& d)
{
    m_centreX += d;
}

void G3D::moveY(const float& d)
{
    m_centreY += d;
}

void G3D::moveZ(const float& d)
{
    m_depthOffset += d;
}

// Scales about the model's origin, z included, so perspective changes too; the screen centre
// stays. A factor of 0 collapses the model for good.
void G3D::scale(const float& f)
{
    m_vertices = m_vertices * f;
}

// The reference is to the shared counter itself, so a caller that keeps it sees later changes.
const int& G3D::instanceCount() const
{
    return s_instances;
}

void G3D::setProjection(const int& factor, const int& distance)
{
    s_projectionFactor = factor;
    s_projectionDistance = distance;
}

int G3D::projectionFactor()
{
    return s_projectionFactor;
}

int G3D::projectionDistance()
{
    return s_projectionDistance;
}

} // namespace MGraphX
