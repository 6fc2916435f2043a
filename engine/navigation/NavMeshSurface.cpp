/*
 * Declares the bake settings as data fields, each number with the range that its check accepts.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/physics/DataRules.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

using physics::AtLeast;
using physics::Within;

void NavMeshSurface::Reflect(TypeDecl& d) {
    d.Field("layers", &NavMeshSurface::layers);
    d.Field("agentRadius", &NavMeshSurface::agentRadius);
    d.Field("agentHeight", &NavMeshSurface::agentHeight);
    d.Field("agentClimb", &NavMeshSurface::agentClimb);
    d.Field("agentSlope", &NavMeshSurface::agentSlope);
    d.Field("cellSize", &NavMeshSurface::cellSize);
    d.Field("cellHeight", &NavMeshSurface::cellHeight);
    d.Check("agentRadius", +[](const NavMeshSurface& s) { return Within(s.agentRadius, 0, 10); });
    d.Check("agentHeight", +[](const NavMeshSurface& s) { return Within(s.agentHeight, 0.1f, 50); });
    // The upper limit is another field: with agentHeight 2, a climb of 0.4 passes and 2.5 does
    // not.
    d.Check("agentClimb", +[](const NavMeshSurface& s) { return Within(s.agentClimb, 0, s.agentHeight); });
    d.Check("agentSlope", +[](const NavMeshSurface& s) { return Within(s.agentSlope, 0, 89); });
    // The bake divides lengths by cellSize and cellHeight and sizes its grid by them, so their
    // lower limits must stay above zero.
    d.Check("cellSize", +[](const NavMeshSurface& s) { return Within(s.cellSize, 0.05f, 5); });
    d.Check("cellHeight", +[](const NavMeshSurface& s) { return Within(s.cellHeight, 0.02f, 5); });
}

} // namespace engine
