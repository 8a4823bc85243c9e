/*
 * Ties one Bullet body to a scene object's transform, carrying poses both ways. Synchronize
 * compares the object's scale, mode and pose with what was last applied and changes only what
 * differs. BeforeStep calls it and then hands over the collected force; AfterSteps writes the
 * simulated pose to the transform and remembers it, so that a later difference shows a move made
 * outside. The simulated and responding flags record the Bullet body's present state, and the kept
 * velocities hold its motion while it is not simulated.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korvale::Engine
{
namespace
{

// Bullet keeps convex shapes this far inside their surface for robust contacts; thin boxes get a
// smaller margin so that their inner box never turns inside out.
constexpr float BOX_MARGIN = 0.04F;
// A share of the box's smallest half extent: 0.5 gives 0.05, so BOX_MARGIN wins, while 0.05 gives
// a margin of 0.005.
constexpr float BOX_MARGIN_SHARE = 0.1F;

bool IsFinite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void RequireFinite(Vector3 v, const char* message)
{
    if (!IsFinite(v))
    {
        throw std::invalid_argument(message);
    }
}

void RequireMass(float mass)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; infinity needs the second test.
    if (!(mass > 0.0F) || !std::isfinite(mass))
    {
        throw std::invalid_argument("The mass of a rigid body must be a positive number.");
    }
}

void RequireDrag(float drag)
{
    if (!(drag >= 0.0F) || !std::isfinite(drag))
    {
        throw std::invalid_argument("The drag of a rigid body must be zero or a positive number.");
    }
}

void RequireSettings(const RigidBodySettings& settings)
{
    RequireMass(settings.mass);
    RequireDrag(settings.linearDrag);
    RequireDrag(settings.angularDrag);
    const RigidBodyShape& shape = settings.shape;
    const bool sizeValid =
        IsFinite(shape.size) && shape.size.x >= 0.0F && shape.size.y >= 0.0F && shape.size.z >= 0.0F;
    if (!sizeValid || !(shape.radius >= 0.0F) || !std::isfinite(shape.radius))
    {
        throw std::invalid_argument("The shape of a rigid body must have sizes of zero or more.");
    }
    if (!(settings.sleepLinearSpeed >= 0.0F) || !(settings.sleepAngularSpeed >= 0.0F))
    {
        throw std::invalid_argument("The sleep speeds of a rigid body must be zero or more.");
    }
}

std::unique_ptr<btConvexInternalShape> CreateShape(RigidBodyShapeType type)
{
    if (type == RigidBodyShapeType::Sphere)
    {
        // The dimensions here only start the shape off; ResizeShape replaces them before the
        // constructor computes any inertia.
        return std::make_unique<btSphereShape>(0.5F);
    }
    return std::make_unique<btBoxShape>(btVector3(0.5F, 0.5F, 0.5F));
}

} // namespace

// The body holds a plain pointer to the shape, so the shape is declared first and therefore
// destroyed last.
struct RigidBody::Native
{
    std::unique_ptr<btConvexInternalShape> shape;
    std::unique_ptr<btRigidBody> body;
};

RigidBody::RigidBody(PhysicsWorld& physicsWorld, const RigidBodySettings& settings)
    : world(physicsWorld)
    , native(std::make_unique<Native>())
    , shape(settings.shape)
    , mass(settings.mass)
    , kinematic(settings.kinematic)
    , useGravity(settings.useGravity)
    , linearDrag(settings.linearDrag)
    , angularDrag(settings.angularDrag)
    , detectCollisions(settings.detectCollisions)
{
    // Checked before the world hears of the body, so a throw leaves nothing registered.
    RequireSettings(settings);
    native->shape = CreateShape(shape.type);
    // This is still a scale of one; the first Synchronize resizes the shape if the object's own
    // scale differs.
    ResizeShape(appliedScale);
    btVector3 inertia(0.0F, 0.0F, 0.0F);
    native->shape->calculateLocalInertia(mass, inertia);
    // No motion state is given: Synchronize and AfterSteps carry the pose in and out themselves.
    native->body = std::make_unique<btRigidBody>(mass, nullptr, native->shape.get(), inertia);
    btRigidBody& body = *native->body;
    // WakeTouchingBodies finds its way from a Bullet object back to its RigidBody through this
    // pointer.
    body.setUserPointer(this);
    body.setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
    // Bullet sorts a body into its moving bodies only when it is added while dynamic, so the body is
    // added as such and only then made kinematic when it starts so.
    world.Bullet().World().addRigidBody(&body, btBroadphaseProxy::DefaultFilter,
                                        btBroadphaseProxy::AllFilter);
    world.Add(*this);
    // Must follow addRigidBody, which gives a dynamic body the world's gravity and would overwrite
    // what is set here.
    ApplyGravity();
    ApplyDrag();
    ApplyMode(!kinematic, detectCollisions);
    world.Bullet().RefreshPairs(body);
}

RigidBody::~RigidBody()
{
    // Bullet must let go of the body while it still exists; the members are destroyed only after
    // this destructor's body has run.
    world.Bullet().World().removeRigidBody(native->body.get());
    world.Remove(*this);
}

void RigidBody::SetMass(float kilograms)
{
    RequireMass(kilograms);
    mass = kilograms;
    // On a body that is not simulated this leaves the Bullet mass at zero; the new value takes
    // effect when the body turns dynamic.
    ApplyMassProperties();
    WakeUp();
}

Vector3 RigidBody::Velocity() const
{
    return simulated ? FromBullet(native->body->getLinearVelocity()) : keptVelocity;
}

void RigidBody::SetVelocity(Vector3 velocity)
{
    RequireFinite(velocity, "The velocity of a rigid body must be finite.");
    if (!simulated)
    {
        keptVelocity = velocity;
        return;
    }
    native->body->setLinearVelocity(ToBullet(velocity));
    WakeUp();
}

Vector3 RigidBody::AngularVelocity() const
{
    return simulated ? FromBullet(native->body->getAngularVelocity()) : keptAngularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 angularVelocity)
{
    RequireFinite(angularVelocity, "The angular velocity of a rigid body must be finite.");
    if (!simulated)
    {
        keptAngularVelocity = angularVelocity;
        return;
    }
    native->body->setAngularVelocity(ToBullet(angularVelocity));
    WakeUp();
}

void RigidBody::AddForce(Vector3 force)
{
    RequireFinite(force, "A force on a rigid body must be finite.");
    // Forces add up until AfterSteps clears them, simulated or not, so a push on a kinematic body
    // is not saved for later.
    pendingForce = pendingForce + force;
}

void RigidBody::AddImpulse(Vector3 impulse)
{
    RequireFinite(impulse, "An impulse on a rigid body must be finite.");
    // An object shown since the last step still has an unsimulated body here; without this its
    // impulse would be dropped.
    Synchronize();
    if (!simulated)
    {
        return;
    }
    native->body->applyCentralImpulse(ToBullet(impulse));
    WakeUp();
}

void RigidBody::AddImpulseAtPosition(Vector3 impulse, Vector3 worldPoint)
{
    RequireFinite(impulse, "An impulse on a rigid body must be finite.");
    RequireFinite(worldPoint, "The point of an impulse on a rigid body must be finite.");
    // Also brings in a pose just set on the transform, so that the lever arm below is measured
    // from the current centre.
    Synchronize();
    if (!simulated)
    {
        return;
    }
    btRigidBody& body = *native->body;
    // Bullet wants the point relative to the centre of mass: a point at x = 3 on a body centred at
    // x = 1 gives an arm of 2.
    body.applyImpulse(ToBullet(impulse), ToBullet(worldPoint) - body.getCenterOfMassPosition());
    WakeUp();
}

void RigidBody::SetUseGravity(bool enabled)
{
    useGravity = enabled;
    ApplyGravity();
    // Bullet applies gravity to active bodies only, so a sleeping one would hang where it is.
    WakeUp();
}

void RigidBody::SetLinearDrag(float drag)
{
    RequireDrag(drag);
    linearDrag = drag;
    ApplyDrag();
}

void RigidBody::SetAngularDrag(float drag)
{
    RequireDrag(drag);
    angularDrag = drag;
    ApplyDrag();
}

void RigidBody::SetKinematic(bool enabled)
{
    kinematic = enabled;
    // Switches at once instead of at the next step; a hidden object's body stays out of the
    // simulation whatever is asked.
    Synchronize();
}

void RigidBody::SetDetectCollisions(bool enabled)
{
    detectCollisions = enabled;
    Synchronize();
}

bool RigidBody::IsSleeping() const
{
    return simulated && native->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp()
{
    // A body out of the simulation keeps the activation state that ApplyMode chose for it.
    if (simulated)
    {
        native->body->activate(true);
    }
}

// The order matters: scale first, then mode, then pose, because ApplyMode forgets the known pose
// when simulation starts or stops and the pose must then be written again. Pairs are refreshed
// last, with the body in its final place.
void RigidBody::Synchronize()
{
    const SceneObject& object = Owner();
    const bool shown = object.IsActiveInHierarchy() && !object.IsDestroyed();
    const Vector3 scale = WorldScale();
    if (scale != appliedScale)
    {
        ResizeShape(scale);
        ApplyMassProperties();
        WakeUp();
    }
    const bool modeChanged = ApplyMode(shown && !kinematic, shown && detectCollisions);

    const Transform& transform = object.GetTransform();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    btRigidBody& body = *native->body;
    // The comparison is exact, so the slightest change to the transform, or to a parent that moves
    // it, counts as a new pose.
    if (!poseKnown || position != knownPosition || rotation != knownRotation)
    {
        const btTransform pose(ToBullet(rotation), ToBullet(position));
        body.setWorldTransform(pose);
        // A kinematic body that is moved keeps its previous pose here, so Bullet gives it the velocity
        // of the move and it pushes what it meets; a dynamic body, or one placed for the first time,
        // jumps to the new pose.
        if (simulated || !poseKnown)
        {
            body.setInterpolationWorldTransform(pose);
            WakeTouchingBodies();
        }
        // Setting the transform does not turn the world-space inertia with it, so it is recomputed
        // for the new rotation.
        body.updateInertiaTensor();
        WakeUp();
        poseKnown = true;
        knownPosition = position;
        knownRotation = rotation;
    }
    if (modeChanged)
    {
        world.Bullet().RefreshPairs(body);
    }
}

void RigidBody::BeforeStep()
{
    // A kinematic body that detects no collisions can neither move nor be touched: nothing about it
    // matters to a step until it is switched, which brings it up to date at once.
    if (kinematic && !detectCollisions && !simulated && !responding)
    {
        return;
    }
    Synchronize();
    if (simulated && pendingForce != Vector3{})
    {
        native->body->applyCentralForce(ToBullet(pendingForce));
        // Bullet adds a force without waking the body, and a sleeping body would not respond to
        // it.
        WakeUp();
    }
}

void RigidBody::AfterSteps()
{
    pendingForce = {};
    if (!simulated)
    {
        return;
    }
    const btTransform& pose = native->body->getWorldTransform();
    const Vector3 position = FromBullet(pose.getOrigin());
    const Quaternion rotation = FromBullet(pose.getRotation());
    Transform& transform = Owner().GetTransform();
    transform.SetPosition(position);
    const Transform* parent = transform.Parent();
    // A world rotation is the parent's times the local one, so the parent's is taken off: about
    // one axis, a body at 50 degrees under a parent at 30 gets a local 20.
    transform.SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * rotation : rotation);
    // The pose is read back rather than kept as written: through a parent it comes back rounded, and
    // only a pose that differs from this one was set by the game.
    knownPosition = transform.Position();
    knownRotation = transform.Rotation();
    poseKnown = true;
}

// Moves the Bullet body from its present mode to the requested one, touching only the switch that
// differs. Repeating the same request returns false and costs nothing, which lets Synchronize call
// it each time.
bool RigidBody::ApplyMode(bool simulate, bool respond)
{
    btRigidBody& body = *native->body;
    if (simulate == simulated && respond == responding)
    {
        return false;
    }
    if (simulate != simulated)
    {
        // Set before ApplyMassProperties, which reads it to choose between the real mass and none.
        simulated = simulate;
        if (simulate)
        {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            ApplyMassProperties();
            body.setLinearVelocity(ToBullet(keptVelocity));
            body.setAngularVelocity(ToBullet(keptAngularVelocity));
            // Forced, because Bullet ignores an ordinary state change on a body marked
            // DISABLE_DEACTIVATION, as a kinematic one that collides is.
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0F);
        }
        else
        {
            // Saved before they are zeroed below: a body stopped at 5 units per second goes on at
            // 5 when it turns dynamic again.
            keptVelocity = FromBullet(body.getLinearVelocity());
            keptAngularVelocity = FromBullet(body.getAngularVelocity());
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            ApplyMassProperties();
            body.setLinearVelocity(btVector3(0.0F, 0.0F, 0.0F));
            body.setAngularVelocity(btVector3(0.0F, 0.0F, 0.0F));
        }
        // Either way the body starts again from wherever its transform is.
        poseKnown = false;
        WakeTouchingBodies();
    }
    if (respond != responding)
    {
        responding = respond;
        const int flags = body.getCollisionFlags();
        body.setCollisionFlags(respond ? flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE
                                       : flags | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Losing or gaining contact response can remove a support or create an overlap, so the
        // body and its neighbours must both be awake to react.
        WakeUp();
        WakeTouchingBodies();
    }
    if (!simulated)
    {
        // A body out of the simulation that nothing can touch is not even re-bounded each step.
        body.forceActivationState(responding ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    return true;
}

// Bodies resting on this one would otherwise sleep on in mid-air when it vanishes or jumps away.
void RigidBody::WakeTouchingBodies()
{
    const btRigidBody* body = native->body.get();
    btDispatcher& dispatcher = *world.Bullet().World().getDispatcher();
    // Goes through every contact manifold in the world, so the cost grows with all contacts and
    // not just this body's. Bullet may keep a manifold for bodies that are merely close, and those
    // are woken as well.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (manifold.getBody0() == body)
        {
            other = manifold.getBody1();
        }
        else if (manifold.getBody1() == body)
        {
            other = manifold.getBody0();
        }
        if (other != nullptr)
        {
            // Relies on each Bullet object met here carrying its RigidBody as user pointer;
            // another kind of object in this world would break the cast.
            static_cast<RigidBody*>(other->getUserPointer())->WakeUp();
        }
    }
}

void RigidBody::ResizeShape(Vector3 worldScale)
{
    // Recorded so that Synchronize resizes again only when the scale changes. The caller must then
    // renew the inertia, which depends on the new size.
    appliedScale = worldScale;
    if (shape.type == RigidBodyShapeType::Sphere)
    {
        // A scale of (1, 3, 2) turns a radius of 0.5 into 1.5. The components are never negative,
        // since WorldScale takes absolute values.
        const float largest = std::max({worldScale.x, worldScale.y, worldScale.z});
        static_cast<btSphereShape&>(*native->shape).setUnscaledRadius(shape.radius * largest);
        return;
    }
    // Bullet stores a box without its margin and adds it back around the outside. A size of (2, 1,
    // 0.1) at scale one has halves (1, 0.5, 0.05), a margin of 0.005 and an inner box of (0.995,
    // 0.495, 0.045).
    const Vector3 half = Vector3::Scale(shape.size, worldScale) * 0.5F;
    const float margin = std::min(BOX_MARGIN, BOX_MARGIN_SHARE * std::min({half.x, half.y, half.z}));
    btConvexInternalShape& box = *native->shape;
    // Set before the dimensions, because a Bullet box adjusts its stored dimensions whenever its
    // margin changes.
    box.setMargin(margin);
    box.setImplicitShapeDimensions(ToBullet(half) - btVector3(margin, margin, margin));
}

// A body that is not simulated is given no mass: Bullet's solver then treats it as immovable, as it
// must treat a kinematic body.
void RigidBody::ApplyMassProperties()
{
    btRigidBody& body = *native->body;
    if (simulated)
    {
        btVector3 inertia(0.0F, 0.0F, 0.0F);
        native->shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    else
    {
        body.setMassProps(0.0F, btVector3(0.0F, 0.0F, 0.0F));
    }
    body.updateInertiaTensor();
    // Bullet keeps gravity as a force, acceleration times mass, so it is set again after a change
    // of mass.
    ApplyGravity();
}

void RigidBody::ApplyGravity()
{
    btRigidBody& body = *native->body;
    const int flags = body.getFlags();
    // The flag keeps Bullet from handing the world's gravity to a body that has opted out.
    body.setFlags(useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(useGravity ? ToBullet(world.Gravity()) : btVector3(0.0F, 0.0F, 0.0F));
}

void RigidBody::ApplyDrag()
{
    // Bullet's damping is the fraction of speed lost per second, so a drag of k becomes 1 - e^-k:
    // a drag of 2 gives about 0.865 and leaves 0.135 of the speed after one second.
    native->body->setDamping(1.0F - std::exp(-linearDrag), 1.0F - std::exp(-angularDrag));
}

// Multiplies the scales up the parent chain component by component, ignoring rotations between
// them. Signs are dropped because a mirrored object still needs positive sizes: (1, -2, 1) under
// (3, 3, 3) gives (3, 6, 3).
Vector3 RigidBody::WorldScale() const
{
    Vector3 scale{1, 1, 1};
    for (const Transform* transform = &Owner().GetTransform(); transform != nullptr;
         transform = transform->Parent())
    {
        const Vector3 local = transform->LocalScale();
        scale = Vector3::Scale(scale, {std::abs(local.x), std::abs(local.y), std::abs(local.z)});
    }
    return scale;
}

} // namespace Korvale::Engine
