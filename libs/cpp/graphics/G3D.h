#pragma once

#include <MTools/MMatrix.h>

namespace MGraphX {

class GraphX;

// A wire-frame model: vertices and the edges between them, rotated, scaled
// and moved, drawn with perspective on any GraphX canvas as lines (edges)
// and small circles (vertices) in one of two colours. All models share one
// projection.
class G3D
{
public:
    static constexpr int defaultProjectionFactor = 20000;
    static constexpr int defaultProjectionDistance = 19950;

    // `vertices` holds x, y, z of each of the vertexCount vertices, `edges`
    // the two vertex indices of each of the edgeCount edges; both are copied.
    // Edges naming a vertex that does not exist are left out.
    G3D(const int& vertexCount, const float* vertices, const int& edgeCount, const int* edges,
        const int& primaryColour, const int& secondaryColour, const float& centreX, const float& centreY,
        const float& depthOffset);
    // A copy would count as a second model without being created as one.
    G3D(const G3D&) = delete;
    G3D& operator=(const G3D&) = delete;

    // One projected line; nothing for an index outside the model or a vertex
    // at or behind the projection distance.
    virtual void drawEdge(GraphX* canvas, const int& from, const int& to, const int& colour);
    virtual ~G3D();
    virtual void drawEdges(GraphX* canvas, const int& colour);
    virtual void drawEdgesPrimary(GraphX* canvas);
    virtual void drawVerticesPrimary(GraphX* canvas);
    virtual void drawEdgesSecondary(GraphX* canvas);
    virtual void drawVerticesSecondary(GraphX* canvas);
    // Whole degrees, any number of turns either way; rotations accumulate.
    virtual void rotateX(const int& degrees);
    virtual void rotateY(const int& degrees);
    virtual void rotateZ(const int& degrees);
    // Shift the screen position the projection is added to.
    virtual void moveX(const float& d);
    virtual void moveY(const float& d);
    // Changes the depth offset, which the projection does not use.
    virtual void moveZ(const float& d);
    virtual void scale(const float& f);
    // The number of models alive.
    virtual const int& instanceCount() const;
    // Sets the projection of every model: screen = factor x coordinate /
    // (distance + z) + centre.
    virtual void setProjection(const int& factor, const int& distance);

    static int projectionFactor();
    static int projectionDistance();
    int vertexCount() const { return m_vertices.rows(); }
    int edgeCount() const { return m_edges.rows(); }

private:
    // Screen position of a vertex; false when it cannot be drawn.
    bool project(int vertex, int* x, int* y);
    void rotate(MMatrix<float>& rotation, int degrees, int a, int b, float sign);
    void drawVertices(GraphX* canvas, int colour);

    MMatrix<float> m_vertices;
    MMatrix<int> m_edges;
    MMatrix<float> m_rotationX;
    MMatrix<float> m_rotationY;
    MMatrix<float> m_rotationZ;
    int m_primaryColour;
    int m_secondaryColour;
    float m_centreX;
    float m_centreY;
    float m_depthOffset;

    static int s_projectionFactor;
    static int s_projectionDistance;
    static int s_instances;
};

} // namespace MGraphX
