#include "engine/physics/BulletWorld.h"

namespace Korvale::Engine
{
namespace
{

// Bodies that are hidden or that do not detect collisions stay in the broadphase (adding and removing
// Bullet bodies allocates), marked as having no contact response. This dispatcher skips their pairs,
// and pairs of two kinematic bodies, before any narrowphase work; Bullet's own check keeps the solver
// from using contacts such a pair had before.
class FilteringCollisionDispatcher final : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override
    {
        if (!body0->hasContactResponse() || !body1->hasContactResponse())
        {
            return false;
        }
        if (body0->isStaticOrKinematicObject() && body1->isStaticOrKinematicObject())
        {
            return false;
        }
        return btCollisionDispatcher::needsCollision(body0, body1);
    }
};

} // namespace

BulletWorld::BulletWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>())
    , dispatcher(std::make_unique<FilteringCollisionDispatcher>(configuration.get()))
    , broadphase(std::make_unique<btDbvtBroadphase>())
    , solver(std::make_unique<btSequentialImpulseConstraintSolver>())
    , world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get()))
{
}

} // namespace Korvale::Engine
