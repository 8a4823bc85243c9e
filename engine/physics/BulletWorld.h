#pragma once

// The Bullet objects behind a PhysicsWorld. Only the physics module's sources include this header, so
// no Bullet header reaches the code above the engine.

#include <btBulletDynamicsCommon.h>
#include <memory>

namespace Korvale::Engine
{

class BulletWorld
{
public:
    BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& World() { return *world; }
    int PairCount() const { return broadphase->getOverlappingPairCache()->getNumOverlappingPairs(); }
    // After a body's contact response or motion changed: drops the pairs it may no longer have and
    // looks again for those it may now have, even if nothing moved.
    void RefreshPairs(btCollisionObject& body);

private:
    // Declared in the order Bullet needs them built; they are destroyed in reverse.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

} // namespace Korvale::Engine
