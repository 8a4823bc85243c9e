#include "engine/physics/BulletWorld.h"

namespace Korvale::Engine
{
namespace
{

// Whether two bodies can touch: neither may be without contact response (hidden, or not detecting
// collisions), and at least one must be moved by the simulation.
bool CanTouch(const btCollisionObject& body0, const btCollisionObject& body1)
{
    if (!body0.hasContactResponse() || !body1.hasContactResponse())
    {
        return false;
    }
    return !(body0.isStaticOrKinematicObject() && body1.isStaticOrKinematicObject());
}

// Pairs that can never touch are refused where the broadphase finds them, so a crowd of idle or
// passing bodies costs no pair bookkeeping and no island building.
class ContactPairFilter final : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const bool filtersMatch = (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                                  (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
        return filtersMatch && CanTouch(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                        *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }
};

// The same rule once more before the narrowphase, for a pair kept from before a body's flags changed;
// Bullet's own check keeps the solver from using contacts such a pair had before.
class FilteringCollisionDispatcher final : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override
    {
        return CanTouch(*body0, *body1) && btCollisionDispatcher::needsCollision(body0, body1);
    }
};

} // namespace

BulletWorld::BulletWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>())
    , dispatcher(std::make_unique<FilteringCollisionDispatcher>(configuration.get()))
    , pairFilter(std::make_unique<ContactPairFilter>())
    , broadphase(std::make_unique<btDbvtBroadphase>())
    , solver(std::make_unique<btSequentialImpulseConstraintSolver>())
    , world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get()))
{
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    // Bodies at rest or out of the simulation keep their bounds; only active ones are re-bounded.
    world->setForceUpdateAllAabbs(false);
}

void BulletWorld::RefreshPairs(btCollisionObject& body)
{
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (proxy == nullptr)
    {
        return;
    }
    broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher.get());
    world->updateSingleAabb(&body);
    broadphase->setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher.get());
}

} // namespace Korvale::Engine
